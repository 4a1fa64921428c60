// Draw scaling: how far the evaluation trusts an advantage in endings that are hard to win.
#include "eval/drawscale.h"

#include "board/bitboards.h"
#include "board/diagram.h"
#include "board/init.h"
#include "eval/evalstate.h"

// Scales in 64ths.
static constexpr int ScaleDrawn = 0;
static constexpr int ScaleFortress = 4;
static constexpr int ScaleDrawish = 8;
static constexpr int ScaleHardWin = 16;

namespace {

// The men of one side besides its king.
struct Men {
    int pawns, knights, bishops, minors, rooks, queens, total;
    bool HasPieces() const { return minors + rooks + queens > 0; }
};

}  // namespace

template <Side S>
static Men CountMen() {
    Men men;
    men.pawns = PopCount(Pawns<S>());
    men.knights = PopCount(Knights<S>());
    men.bishops = PopCount(Bishops<S>());
    men.minors = men.knights + men.bishops;
    men.rooks = PopCount(Rooks<S>());
    men.queens = PopCount(Queens<S>());
    men.total = men.pawns + men.minors + men.rooks + men.queens;
    return men;
}

// The rules read for White (Black reads the board through MirrorRanks).
template <Side S>
static int OwnRank(Square s) {
    return RelativeRank<S>(RankOf[s]);
}

// Square a lies further up the board than square b, seen from side S.
template <Side S>
static bool Ahead(Square a, Square b) {
    return S == White ? a > b : a < b;
}

static Bitboard ColourOf(Square s) { return (LightSquares & SquareBit[s]) ? LightSquares : DarkSquares; }

// Side S's scale without pawns, or scale when the material leaves it unchanged.
static int PawnlessScale(const Men& own, const Men& enemy, int scale) {
    const bool holdsQueen = enemy.queens || enemy.rooks >= 2 || (enemy.rooks && enemy.minors) || enemy.minors >= 3;
    if (own.total == 0) return ScaleDrawn;
    if (own.total == 1) {
        if (own.queens) return holdsQueen ? ScaleDrawish : scale;
        if (own.rooks) return enemy.HasPieces() ? ScaleDrawish : scale;
        return ScaleDrawn;
    }
    if (own.total != 2) return scale;
    if (own.queens == 1 && own.minors == 1) return enemy.queens || enemy.rooks >= 2 ? ScaleHardWin : scale;
    if (own.rooks == 2) return holdsQueen ? ScaleHardWin : scale;
    if (own.rooks == 1 && own.minors == 1)
        return enemy.queens || enemy.rooks || enemy.minors >= 2 ? ScaleDrawish : scale;
    if (own.bishops == 2)
        return enemy.queens || enemy.rooks || enemy.bishops || enemy.minors >= 2 ? ScaleDrawish : scale;
    if (own.knights == 2) return enemy.total == 0 || enemy.HasPieces() ? ScaleDrawish : scale;
    if (own.bishops == 1 && own.knights == 1) return enemy.HasPieces() ? ScaleDrawish : scale;
    return scale;
}

// All of side S's pawns on the rook file, and the enemy king next to its promotion corner.
template <Side S>
static bool RookPawnsHeld(int file, Square enemyKing) {
    const Square corner = MirrorRanks<S>(file == 1 ? SquareOf("a8") : SquareOf("h8"));
    return !(Pawns<S>() & ~FileMask[file]) && Distance[enemyKing][corner] <= 1;
}

template <Side S>
static bool WrongBishopCorner(Square enemyKing) {
    const auto wrong = [](Square corner) { return !(Bishops<S>() & ColourOf(MirrorRanks<S>(corner))); };
    return (RookPawnsHeld<S>(1, enemyKing) && wrong(SquareOf("a8"))) ||
           (RookPawnsHeld<S>(8, enemyKing) && wrong(SquareOf("h8")));
}

// The defending king stands in front of pawns all on one file, and no bishop can drive it away.
template <Side S>
static bool KingInFrontHolds(Square enemyKing) {
    if (!Pawns<S>()) return false;  // its callers have pawns; this keeps LowestBit off an empty set
    const Square pawn = LowestBit(Pawns<S>());  // the lowest square for both colours
    const Bitboard file = FileMask[FileOf[pawn]];
    return !(Pawns<S>() & ~file) && (file & SquareBit[enemyKing]) && Ahead<S>(enemyKing, pawn) &&
           !(Bishops<S>() & ColourOf(enemyKing));
}

// A lone knight and pawn cannot drive a king from in front of the pawn.
template <Side S>
static bool KnightPawnBlockaded(Square enemyKing) {
    const Square pawn = LowestBit(Pawns<S>());
    return FileOf[enemyKing] == FileOf[pawn] && Ahead<S>(enemyKing, pawn) && OwnRank<S>(pawn) < 7;
}

template <Side S>
static bool KnightRookPawnOnSeventh(Square enemyKing) {
    const Bitboard pawns = Pawns<S>();
    return ((pawns & SquareBit[MirrorRanks<S>(SquareOf("a7"))]) &&
            Distance[enemyKing][MirrorRanks<S>(SquareOf("a8"))] <= 1) ||
           ((pawns & SquareBit[MirrorRanks<S>(SquareOf("h7"))]) &&
            Distance[enemyKing][MirrorRanks<S>(SquareOf("h8"))] <= 1);
}

template <Side S>
static bool LonePawnHoldsRook(Side side) {
    const Square pawn = LowestBit(Pawns<S>());
    const Square promotion = MirrorRanks<S>(SquareOf("a8") + FileIndex[pawn]);
    const Square king = KingSq<S>();
    if (Distance[king][pawn] > 2) return false;
    int race = Distance[king][promotion] + Distance[pawn][promotion];
    if (king == promotion) race++;
    if (king == pawn + Up<S>) {
        if (FileOf[king] == 1 || FileOf[king] == 8) return false;
        race++;
    }
    if (!(Rooks<S ^ 1>() & SquareBit[promotion])) race--;
    if (side == S) race--;
    return Distance[KingSq<S ^ 1>()][promotion] >= race;
}

bool LonePawnHoldsRookWhite(Side side) { return LonePawnHoldsRook<White>(side); }
bool LonePawnHoldsRookBlack(Side side) { return LonePawnHoldsRook<Black>(side); }

// Rook and pawn against rook: the defending king on the queening square with its rook far on the
// long side, in front of the pawn, or a rook in front of a seventh-rank pawn with the defending king
// sheltered from it and the attacking king too far away.
template <Side S>
static bool RookPawnAgainstRookHeld() {
    const Square pawn = LowestBit(Pawns<S>());
    const int file = FileOf[pawn];
    const Square promotion = MirrorRanks<S>(SquareOf("a8") + file - 1);
    const Square enemyKing = KingSq<S ^ 1>();
    const Square enemyRook = LowestBit(Rooks<S ^ 1>());
    if (enemyKing == promotion)
        return (file <= 4 && FileOf[enemyRook] - 2 > file) || (file >= 5 && FileOf[enemyRook] + 2 < file);
    if (FileOf[enemyKing] == file && Ahead<S>(enemyKing, pawn)) return true;
    if (OwnRank<S>(pawn) != 7 || !(Rooks<S>() & SquareBit[pawn + Up<S>]) || FileOf[enemyRook] != file) return false;
    const Bitboard shelter =
        file <= 4 ? SquareBit[MirrorRanks<S>(SquareOf("g7"))] | SquareBit[MirrorRanks<S>(SquareOf("h7"))]
                  : SquareBit[MirrorRanks<S>(SquareOf("a7"))] | SquareBit[MirrorRanks<S>(SquareOf("b7"))];
    if (!(shelter & SquareBit[enemyKing])) return false;
    const int kingDistance = Distance[KingSq<S>()][pawn];
    return OwnRank<S>(enemyRook) < 4 ? kingDistance > 1 : kingDistance > 2;
}

// Side S's scale by the rules in order, a later rule overwriting an earlier one.
template <Side S>
static int ScaleFor(Side side, int ply) {
    const Men own = CountMen<S>(), enemy = CountMen<S ^ 1>();
    const int ownUnits = plyState[ply].pieceUnits[S], enemyUnits = plyState[ply].pieceUnits[S ^ 1];
    const Square enemyKing = KingSq<S ^ 1>();
    int scale = NoScaling;
    if (own.pawns == 0) scale = PawnlessScale(own, enemy, scale);
    if (ownUnits == 3 && own.bishops == 1 && enemyUnits == 0 && WrongBishopCorner<S>(enemyKing)) scale = ScaleDrawn;
    if (ownUnits == 0 && enemyUnits == 0 && (RookPawnsHeld<S>(1, enemyKing) || RookPawnsHeld<S>(8, enemyKing)))
        scale = ScaleDrawn;
    if (ownUnits <= 3 && own.knights == 0 && own.pawns && enemyUnits >= 1 && KingInFrontHolds<S>(enemyKing))
        scale = ScaleDrawish;
    if (ownUnits == 3 && own.bishops == 0 && enemyUnits >= 1 && own.pawns == 1 && KnightPawnBlockaded<S>(enemyKing))
        scale = ScaleDrawish;
    if (ownUnits == 3 && own.bishops == 0 && own.pawns == 1 && enemy.total == 0 &&
        KnightRookPawnOnSeventh<S>(enemyKing))
        scale = ScaleFortress;
    // A lone rook against a lone pawn its king escorts.
    if (ownUnits == 5 && own.total == 1 && enemyUnits == 0 && enemy.pawns == 1 && LonePawnHoldsRook<S ^ 1>(side))
        scale = ScaleFortress;
    if (own.total == 2 && own.pawns == 1 && own.rooks == 1 && enemy.total == 1 && enemy.rooks == 1 &&
        RookPawnAgainstRookHeld<S>())
        scale = ScaleDrawish;
    return scale;
}

void ComputeDrawScale(Side side, int ply) {
    drawScaleWhite = ScaleFor<White>(side, ply);
    drawScaleBlack = ScaleFor<Black>(side, ply);
}
