// Setting a position up from FEN text.
#include "control/fen.h"

#include "board/attacks.h"
#include "board/bitboards.h"
#include "board/preeval.h"
#include "control/gamerecord.h"
#include "control/timectl.h"
#include "knowledge/book.h"
#include "knowledge/egtb.h"
#include "search/hash.h"

namespace {

// A position read from FEN text before it goes on the board; men indexed like the key tables.
struct FenPosition {
    Bitboard men[12] = {};
    Side side = White;
    int castleRights = 0;
    // 0 stands for no en-passant square. As a square it is a1, where no en-passant capture can
    // happen.
    Square epSquare = 0;
};

}  // namespace

// The sign carries the colour and 0 means the character is no man, which lets ReadBoardField use
// the result as its condition.
static int PieceCodeOf(char c) {
    switch (c) {
    case 'P': return PawnType;
    case 'N': return KnightType;
    case 'B': return BishopType;
    case 'R': return RookType;
    case 'Q': return QueenType;
    case 'K': return KingType;
    case 'p': return -PawnType;
    case 'n': return -KnightType;
    case 'b': return -BishopType;
    case 'r': return -RookType;
    case 'q': return -QueenType;
    case 'k': return -KingType;
    default: return 0;
    }
}

// The board field: ranks from 8 down, "/" starting the next rank, digits skipping squares.
// Returns the index after the field's last character, or -1 with a reason.
static int ReadBoardField(std::string_view fen, FenPosition& pos, const char*& why) {
    // Squares count from a1 = 0 to h8 = 63, so 8 * rank is one past the end of a rank: rank 8
    // covers 56 to 63 and its limit is 64.
    int rank = 8, square = 56;
    std::size_t i = 0;
    for (; rank != 0 && i < fen.size(); i++) {
        const char c = fen[i];
        if (c == ' ') continue;
        if (c >= '1' && c <= '8') {
            square += c - '0';
            // A skip may end exactly on the limit, as "8" does on an empty rank (56 + 8 = 64). A
            // man needs a square of its own, so its test below already refuses the limit.
            if (square > 8 * rank) return why = "more than eight squares in a rank", -1;
        } else if (c == '/') {
            // A rank may be left short: its remaining squares simply stay empty. A slash after
            // rank 1 brings rank to 0, which ends the loop.
            rank--;
            square = 8 * (rank - 1);
        } else if (const int piece = PieceCodeOf(c)) {
            if (square >= 8 * rank) return why = "more than eight squares in a rank", -1;
            pos.men[KindIndex(piece)] |= SquareBit[square];
            square++;
        }
        // Rank 1 is full at square 8, but 8 is also a2, where rank 2 begins, hence the test of
        // both.
        if (square == 8 && rank == 1) return static_cast<int>(i + 1);
    }
    return static_cast<int>(i);
}

// Side to move from the two characters after the board field, then castling rights and the
// en-passant square from everything behind it; move counters are not read.
static void ReadOtherFields(std::string_view fen, std::size_t after, FenPosition& pos) {
    // Normally the first of the two characters is the blank and the second the letter. The npos
    // test in the inner loop makes the first hit final.
    std::size_t letter = std::string_view::npos;
    for (char wanted : {'w', 'b'})
        for (std::size_t i = after; i < after + 2 && i < fen.size() && letter == std::string_view::npos; i++)
            if (fen[i] == wanted) {
                letter = i;
                pos.side = wanted == 'w' ? White : Black;
            }
    // Without a side letter the defaults stand: White to move, no castling rights, no en-passant
    // square.
    if (letter == std::string_view::npos) return;
    // Starting behind the side letter keeps the "b" of Black from being taken for the file of an
    // en-passant square.
    for (std::size_t i = letter + 1; i < fen.size(); i++) {
        const char c = fen[i];
        if (c == 'K') pos.castleRights |= WhiteShortRight;
        else if (c == 'Q') pos.castleRights |= WhiteLongRight;
        else if (c == 'k') pos.castleRights |= BlackShortRight;
        else if (c == 'q') pos.castleRights |= BlackLongRight;
        else if (c >= 'a' && c <= 'h') {
            const Square s = SquareFromName(fen.substr(i, 2));
            pos.epSquare = s == NoSquare ? 0 : s;
        }
    }
}

static Bitboard AllMen(const FenPosition& pos) {
    Bitboard all = 0;
    for (Bitboard set : pos.men) all |= set;
    return all;
}

// Whether side attacks target in the read position: sliders by an empty line between.
static bool Attacks(const FenPosition& pos, Side side, Square target) {
    // Everything here is computed from pos rather than the global piece sets, so a position can be
    // judged before the board is changed.
    const Bitboard occupied = AllMen(pos);
    const auto own = [&pos, side](int kind) { return pos.men[KindRow(side, kind)]; };
    const Bitboard* pawnAttackers = side == White ? WhitePawnAttackers : BlackPawnAttackers;
    if ((pawnAttackers[target] & own(PawnType)) || (KnightAttacks[target] & own(KnightType)) ||
        (KingAttacks[target] & own(KingType)))
        return true;
    // Visits each bishop, rook and queen once; set &= set - 1 removes the square just handled.
    for (Bitboard set = own(BishopType) | own(RookType) | own(QueenType); set; set &= set - 1) {
        const Square s = LowestBit(set);
        const int d = Direction[s][target];
        if (d == 0 || (Between[s][target] & occupied)) continue;
        // The line's direction decides which men count: a rook on a diagonal or a bishop on a file
        // does not attack, while a queen does on both.
        if (((StraightDirection(d) ? own(RookType) : own(BishopType)) | own(QueenType)) & SquareBit[s]) return true;
    }
    return false;
}

int RightsFromMen(const Bitboard men[12]) {
    int rights = 0;
    for (const Castling& c : Castlings) {
        const Bitboard king = men[KindRow(c.side, KingType)], rooks = men[KindRow(c.side, RookType)];
        if ((king & SquareBit[c.kingHome]) && (rooks & SquareBit[c.rookHome])) rights |= c.right;
    }
    return rights;
}

// An en-passant square stands only behind a pawn that has just made its double step.
static void DropUnsupportedEpSquare(FenPosition& pos) {
    const Square ep = pos.epSquare;
    if (ep == 0) return;
    const Bitboard occupied = AllMen(pos);
    const bool white = pos.side == White;
    const int passedRank = white ? 6 : 3;  // the rank number of the square a double step passes
    // With White to move and the en-passant square e6 (44), the black pawn must stand on e5 (36)
    // and have come from e7 (52).
    const Square pawn = white ? ep - 8 : ep + 8, origin = white ? ep + 8 : ep - 8;
    const Bitboard movedPawns = pos.men[KindRow(1 - pos.side, PawnType)];
    // The rank test must come first: for a square on an outer rank, pawn or origin can lie off the
    // board, and the short circuit keeps them from indexing SquareBit.
    if (RankOf[ep] != passedRank || (occupied & (SquareBit[ep] | SquareBit[origin])) || !(movedPawns & SquareBit[pawn]))
        pos.epSquare = 0;
}

static const char* RefusalOf(const FenPosition& pos) {
    Bitboard seen = 0;
    for (Bitboard set : pos.men) {
        // Text cannot cause this, since ReadBoardField fills each square at most once; it matters
        // for sets handed to BoardRefusal.
        if (seen & set) return "two men on one square";
        seen |= set;
    }
    const auto men = [&pos](Side side, int kind) { return pos.men[KindRow(side, kind)]; };
    if (PopCount(men(White, KingType)) != 1) return "White must have exactly one king";
    if (PopCount(men(Black, KingType)) != 1) return "Black must have exactly one king";
    const Bitboard pawns = men(White, PawnType) | men(Black, PawnType);
    if (pawns & (RankMask[1] | RankMask[8])) return "a pawn on the first or last rank";
    Bitboard white = 0, black = 0;
    for (int kind = PawnType; kind <= KingType; kind++) {
        white |= men(White, kind);
        black |= men(Black, kind);
    }
    if (PopCount(men(White, PawnType)) > 8 || PopCount(men(Black, PawnType)) > 8)
        return "more than eight pawns of one side";
    if (PopCount(white) > 16 || PopCount(black) > 16) return "more than sixteen men of one side";
    const Side waiting = 1 - pos.side;
    // The king counts above must already have passed, because LowestBit needs a king to find. Only
    // the waiting side is tested: the side to move may be in check.
    if (Attacks(pos, pos.side, LowestBit(men(waiting, KingType)))) return "the side not to move is in check";
    return nullptr;
}

// Reads the text into pos; the reason when it gives no playable position.
static const char* ReadFen(std::string_view fen, FenPosition& pos) {
    const char* why = nullptr;
    const int after = ReadBoardField(fen, pos, why);
    if (after < 0) return why;
    ReadOtherFields(fen, static_cast<std::size_t>(after), pos);
    // Faults in the men or the side to move refuse the text, whereas unsupported castling rights
    // and en-passant squares are just dropped afterwards. "KQkq" without a rook on h1 is accepted
    // as "Qkq".
    if (const char* refusal = RefusalOf(pos)) return refusal;
    pos.castleRights &= RightsFromMen(pos.men);  // rights stand only with the king and the rook at home
    DropUnsupportedEpSquare(pos);
    return nullptr;
}

const char* BoardRefusal(const Bitboard (&men)[12], Side side) {
    FenPosition pos;
    for (int k = 0; k < 12; k++) pos.men[k] = men[k];
    // Castling rights and the en-passant square keep their defaults, as RefusalOf reads neither.
    pos.side = side;
    return RefusalOf(pos);
}

const char* BoardRefusal(Side side) {
    Bitboard men[12];
    for (int k = 0; k < 12; k++) men[k] = *PieceSets[k];
    return BoardRefusal(men, side);
}

void CompletePosition(Side side, Square epSquare) {
    // Castling rights are neither passed in nor written here: SetupFromFen and RestorePosition
    // store them in row 1 before they call.
    PlyState& row = plyState[1];
    WhitePieces = WhitePawns | WhiteKnights | WhiteBishops | WhiteRooks | WhiteQueens | WhiteKing;
    BlackPieces = BlackPawns | BlackKnights | BlackBishops | BlackRooks | BlackQueens | BlackKing;
    Occupied = WhitePieces | BlackPieces;
    WhiteRooksQueens = WhiteRooks | WhiteQueens;
    WhiteBishopsQueens = WhiteBishops | WhiteQueens;
    BlackRooksQueens = BlackRooks | BlackQueens;
    BlackBishopsQueens = BlackBishops | BlackQueens;
    row.epSquare = epSquare;
    row.pieceUnits[White] = CountPieceUnits(White);
    row.pieceUnits[Black] = CountPieceUnits(Black);
    row.materialBalance = ComputeMaterialBalance();
    row.hashKey = ComputeHashKey(side, epSquare);
    row.pawnKey = ComputePawnKey();
    // Relies on one king a side; RefusalOf ensures that for positions read from text.
    row.kingSquare[White] = LowestBit(WhiteKing);
    row.kingSquare[Black] = LowestBit(BlackKing);
    // The rotated sets are built by OR, so bits of the previous position have to be cleared first.
    OccupiedRot90 = OccupiedRotA1H8 = OccupiedRotA8H1 = 0;
    for (Bitboard set = Occupied; set; set &= set - 1) {
        const Square s = LowestBit(set);
        OccupiedRot90 |= SquareBitRot90[s];
        OccupiedRotA8H1 |= SquareBitRotA8H1[s];
        OccupiedRotA1H8 |= SquareBitRotA1H8[s];
    }
    row.inCheck = side == White ? AttackedByBlack(row.kingSquare[White]) : AttackedByWhite(row.kingSquare[Black]);
}

const char* SetupFromFen(std::string_view fen) {
    FenPosition pos;
    // This return comes before the first write to a global, which is what leaves the board intact
    // on refusal.
    if (const char* refusal = ReadFen(fen, pos)) return refusal;
    for (int k = 0; k < 12; k++) *PieceSets[k] = pos.men[k];
    sideToMove = pos.side;
    plyState[1].castleRights = pos.castleRights;
    CompletePosition(pos.side, pos.epSquare);
    fiftyCount[0] = 0;
    // Must follow CompletePosition, which computes the key.
    keyHistory[0] = plyState[1].hashKey;
    castleRightsPlies = 0;
    // Set before PushGameRecord, whose snapshot includes movesLeft.
    movesLeft = movesPerSession;
    bookEnabled = false;
    // Makes the push below land in entry 0, so that entry always holds the set-up position.
    gameRecordTop = -1;
    PushGameRecord(sideToMove);
    UnloadTablebases();
    return nullptr;
}
