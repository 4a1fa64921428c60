// A board of at most four men for the tablebase generator: moves, moves taken back, legality.
#include "tbboard.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "board/init.h"

// Generates moves, reversed moves and en passant captures for positions kept as a short list of
// men, and converts such positions to other forms. Every candidate is built as a full copy of the
// position and then judged by InCheck, so pins, checks and adjacent kings need no rules of their
// own. Squares run from 0 to 63 as rank * 8 + file, and bitboards of the occupied squares are
// rebuilt from the list when needed. The output arrays belong to the caller and are filled without
// a bounds check.
static constexpr int RookSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
static constexpr int BishopSteps[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

// The rank number (1..8) of s counted from the side's own first rank; side 0 plays up the board.
static int OwnRank(int side, Square s) { return side == 0 ? RankOf[s] : 9 - RankOf[s]; }

static Bitboard Occupancy(const TbPosition& pos) {
    Bitboard occupied = 0;
    for (int i = 0; i < pos.count; i++) occupied |= SquareBit[pos.men[i].square];
    return occupied;
}

// Calls visit for every square a slider on from reaches along the steps, the first occupied one included.
template <class Visit>
static void SlideFrom(Square from, const int (&steps)[4][2], Bitboard occupied, Visit visit) {
    for (const auto& step : steps) {
        int file = FileIndex[from] + step[0], rank = RankIndex[from] + step[1];
        // File and rank are tested apart, so a step off the h-file ends the ray instead of
        // wrapping to the next rank.
        for (; file >= 0 && file < 8 && rank >= 0 && rank < 8; file += step[0], rank += step[1]) {
            const Square s = rank * 8 + file;
            visit(s);
            if (occupied & SquareBit[s]) break;
        }
    }
}

// lines holds what the man would reach on an empty board. Between must leave out both ends,
// because the man and the king it may attack are both in occupied.
static bool SlidesTo(Bitboard lines, Square from, Square target, Bitboard occupied) {
    return from != target && (lines & SquareBit[target]) && !(Between[from][target] & occupied);
}

static bool Attacks(const TbMan& man, Square target, Bitboard occupied) {
    const Square s = man.square;
    switch (man.kind) {
    case KingType: return KingAttacks[s] & SquareBit[target];
    case KnightType: return KnightAttacks[s] & SquareBit[target];
    // The tables are indexed by the attacked square: for d5, WhitePawnAttackers holds c4 and e4,
    // so a white pawn on e4 attacks d5.
    case PawnType: return (man.side == 0 ? WhitePawnAttackers[target] : BlackPawnAttackers[target]) & SquareBit[s];
    case BishopType: return SlidesTo(BishopLines[s], s, target, occupied);
    case RookType: return SlidesTo(RookLines[s], s, target, occupied);
    default: return SlidesTo(BishopLines[s], s, target, occupied) || SlidesTo(RookLines[s], s, target, occupied);
    }
}

// The side must have its king among the men; without one the test would be made for square 0.
// Enemy kings count as attackers, which rules out kings on neighbouring squares.
bool InCheck(const TbPosition& pos, int side) {
    Square king = 0;
    for (int i = 0; i < pos.count; i++)
        if (pos.men[i].kind == KingType && pos.men[i].side == side) king = pos.men[i].square;
    const Bitboard occupied = Occupancy(pos);
    for (int i = 0; i < pos.count; i++)
        if (pos.men[i].side != side && Attacks(pos.men[i], king, occupied)) return true;
    return false;
}

bool IsLegalPosition(const TbPosition& pos) {
    Bitboard seen = 0;
    for (int i = 0; i < pos.count; i++) {
        const TbMan& man = pos.men[i];
        if (seen & SquareBit[man.square]) return false;
        seen |= SquareBit[man.square];
        if (man.kind == PawnType && (man.square < 8 || man.square >= 56)) return false;
    }
    // Only the side that has just moved may not stand in check; the side to move may.
    return !InCheck(pos, pos.toMove ^ 1);
}

// Later men shift down by one, which keeps their order but makes any index above i stale.
static void RemoveMan(TbPosition& pos, int i) {
    for (int j = i; j + 1 < pos.count; j++) pos.men[j] = pos.men[j + 1];
    pos.count--;
}

// Man i of the side to move goes to target (taking what stands there) and becomes kind; kept if legal.
static void AddMove(const TbPosition& pos, int i, Square target, int kind, bool doubleStep, TbMove* moves, int& count) {
    // The slot is filled before legality is known and reused if the move fails, so the array needs
    // room for one entry beyond the legal moves.
    TbMove& move = moves[count];
    move.child = pos;
    // Set for promotions here and for captures below: both change the material, so the child
    // belongs to another class.
    move.converts = kind != pos.men[i].kind;
    move.doubleStep = doubleStep;
    TbPosition& child = move.child;
    child.men[i].square = target;
    child.men[i].kind = kind;
    for (int j = 0; j < child.count; j++)
        if (j != i && child.men[j].square == target) {
            move.converts = true;
            RemoveMan(child, j);
            break;
        }
    child.toMove ^= 1;
    // Tested after the captured man is gone, so taking the checking man counts as an answer to the
    // check.
    if (!InCheck(child, pos.toMove)) count++;
}

static void AddPawnMoves(const TbPosition& pos, int i, Bitboard own, Bitboard enemy, TbMove* moves, int& count) {
    const TbMan& pawn = pos.men[i];
    const int step = pawn.side == 0 ? 8 : -8;
    const Bitboard occupied = own | enemy;
    const auto addWithPromotions = [&](Square target) {
        // A black pawn on e2 (12) steps to e1 (4), whose own rank is 9 - 1 = 8, so four promotions
        // are added in place of one pawn move.
        if (OwnRank(pawn.side, target) != 8) return AddMove(pos, i, target, PawnType, false, moves, count);
        for (int kind : {QueenType, RookType, BishopType, KnightType})
            AddMove(pos, i, target, kind, false, moves, count);
    };
    const Square one = pawn.square + step;
    if (!(occupied & SquareBit[one])) {
        addWithPromotions(one);
        const Square two = one + step;
        // Nested in the test of the first square, since a double step needs both squares empty.
        if (OwnRank(pawn.side, pawn.square) == 2 && !(occupied & SquareBit[two]))
            AddMove(pos, i, two, PawnType, true, moves, count);
    }
    // The squares a white pawn attacks are those from which a black pawn would attack it, hence
    // the crossed tables: for e4 they are d5 and f5.
    Bitboard captures = (pawn.side == 0 ? BlackPawnAttackers : WhitePawnAttackers)[pawn.square] & enemy;
    for (; captures; captures &= captures - 1) addWithPromotions(std::countr_zero(captures));
}

// Returns the number of legal moves; 0 means mate or stalemate, which InCheck tells apart. En
// passant is left to EnPassantCapture, as a position does not record the last move.
int GenerateTbMoves(const TbPosition& pos, TbMove* moves) {
    Bitboard own = 0, enemy = 0, enemyKing = 0;
    for (int i = 0; i < pos.count; i++) {
        const TbMan& man = pos.men[i];
        (man.side == pos.toMove ? own : enemy) |= SquareBit[man.square];
        if (man.side != pos.toMove && man.kind == KingType) enemyKing = SquareBit[man.square];
    }
    int count = 0;
    for (int i = 0; i < pos.count; i++) {
        const TbMan& man = pos.men[i];
        if (man.side != pos.toMove) continue;
        if (man.kind == PawnType) {
            AddPawnMoves(pos, i, own, enemy, moves, count);
            continue;
        }
        Bitboard targets = 0;
        if (man.kind == KingType) targets = KingAttacks[man.square];
        else if (man.kind == KnightType) targets = KnightAttacks[man.square];
        const auto collect = [&targets](Square s) { targets |= SquareBit[s]; };
        if (man.kind == BishopType || man.kind == QueenType) SlideFrom(man.square, BishopSteps, own | enemy, collect);
        if (man.kind == RookType || man.kind == QueenType) SlideFrom(man.square, RookSteps, own | enemy, collect);
        for (targets &= ~own & ~enemyKing; targets; targets &= targets - 1)
            AddMove(pos, i, std::countr_zero(targets), man.kind, false, moves, count);
    }
    return count;
}

// Finds the positions from which the side not to move could have reached pos by a move that
// neither captures nor promotes, as the men and their kinds stay the same. Parents in which the
// side now to move would already stand in check are left out, as it could not have left its king
// so.
int GenerateTbUnmoves(const TbPosition& pos, TbPosition* parents, bool* doubleSteps) {
    const Bitboard occupied = Occupancy(pos);
    const int mover = pos.toMove ^ 1;
    int count = 0;
    const auto add = [&](int i, Square from, bool doubleStep) {
        TbPosition& parent = parents[count];
        parent = pos;
        parent.men[i].square = from;
        parent.toMove = mover;
        if (InCheck(parent, pos.toMove)) return;
        doubleSteps[count++] = doubleStep;
    };
    for (int i = 0; i < pos.count; i++) {
        const TbMan& man = pos.men[i];
        if (man.side != mover) continue;
        const Square s = man.square;
        if (man.kind == PawnType) {
            const int back = man.side == 0 ? -8 : 8;
            const int rank = OwnRank(man.side, s);
            // A pawn on its own second rank has not moved yet. A white pawn on e4 (28) goes back
            // to e3 (20) and, if that and e2 (12) are empty, to e2 as a double step.
            if (rank < 3 || (occupied & SquareBit[s + back])) continue;
            add(i, s + back, false);
            if (rank == 4 && !(occupied & SquareBit[s + 2 * back])) add(i, s + 2 * back, true);
            continue;
        }
        Bitboard origins = 0;
        if (man.kind == KingType) origins = KingAttacks[s];
        else if (man.kind == KnightType) origins = KnightAttacks[s];
        const auto collect = [&origins](Square t) { origins |= SquareBit[t]; };
        if (man.kind == BishopType || man.kind == QueenType) SlideFrom(s, BishopSteps, occupied, collect);
        if (man.kind == RookType || man.kind == QueenType) SlideFrom(s, RookSteps, occupied, collect);
        // An origin must be empty now, because the man has just left it.
        for (origins &= ~occupied; origins; origins &= origins - 1) add(i, std::countr_zero(origins), false);
    }
    return count;
}

// Gives the position after an en passant capture, assuming that the last move was a double step;
// the board only shows whether it could have been. With two kings among at most four men there is
// one pawn pair at most, so the first legal capture is the only one. result may be overwritten
// even when the answer is false.
bool EnPassantCapture(const TbPosition& pos, TbPosition& result) {
    const int mover = pos.toMove ^ 1;
    const int back = mover == 0 ? -8 : 8;
    const Bitboard occupied = Occupancy(pos);
    for (int i = 0; i < pos.count; i++) {
        const TbMan& pawn = pos.men[i];
        if (pawn.kind != PawnType || pawn.side != mover || OwnRank(mover, pawn.square) != 4) continue;
        const Square passed = pawn.square + back;
        // The double step crossed one of these squares and began on the other, so a man on either
        // rules it out.
        if (occupied & (SquareBit[passed] | SquareBit[passed + back])) continue;
        for (int j = 0; j < pos.count; j++) {
            const TbMan& taker = pos.men[j];
            if (taker.kind != PawnType || taker.side == mover || RankOf[taker.square] != RankOf[pawn.square]) continue;
            if (std::abs(FileOf[taker.square] - FileOf[pawn.square]) != 1) continue;
            result = pos;
            // The taker is moved before the removal, since RemoveMan shifts index j when i is
            // lower.
            result.men[j].square = passed;
            RemoveMan(result, i);
            result.toMove = mover;
            if (!InCheck(result, pos.toMove)) return true;
        }
    }
    return false;
}

MenList ToMenList(const TbPosition& pos, int side) {
    MenList list{};
    int count = 0;
    for (int i = 0; i < pos.count; i++)
        if (pos.men[i].side == side) list[count++] = {pos.men[i].kind, pos.men[i].square};
    // Sorts the king first, then the higher piece types: a queen (5) gets 2 and a pawn (1) gets 6.
    // Equal men go by square, so the order in pos does not matter; slots past count stay zeroed.
    const auto order = [](const Man& man) { return man.pieceType == KingType ? 0 : 7 - man.pieceType; };
    std::stable_sort(list.begin(), list.begin() + count, [&](const Man& a, const Man& b) {
        return order(a) != order(b) ? order(a) < order(b) : a.square < b.square;
    });
    return list;
}

TbPosition SwapSides(const TbPosition& pos) {
    TbPosition swapped = pos;
    for (int i = 0; i < pos.count; i++) {
        swapped.men[i].side ^= 1;
        // Flips the rank and keeps the file: e2 (12) becomes e7 (52). With colours and turn
        // swapped too, the play is the same, and a second call restores the position.
        swapped.men[i].square ^= 56;
    }
    swapped.toMove ^= 1;
    return swapped;
}

std::string TbFen(const TbPosition& pos) {
    static constexpr char Letters[7] = {'?', 'p', 'n', 'b', 'r', 'q', 'k'};
    char board[64];
    std::fill(board, board + 64, ' ');
    for (int i = 0; i < pos.count; i++) {
        const char letter = Letters[pos.men[i].kind];
        board[pos.men[i].square] = pos.men[i].side == 0 ? static_cast<char>(letter - 'a' + 'A') : letter;
    }
    std::string fen;
    for (int rank = 7; rank >= 0; rank--) {
        int empty = 0;
        for (int file = 0; file < 8; file++) {
            const char c = board[rank * 8 + file];
            if (c == ' ') {
                empty++;
                continue;
            }
            // A run of empty squares is written as one digit before the next man or at the rank's
            // end: a lone black king on the e-file gives 4k3.
            if (empty) fen += static_cast<char>('0' + empty);
            empty = 0;
            fen += c;
        }
        if (empty) fen += static_cast<char>('0' + empty);
        if (rank) fen += '/';
    }
    // Castling and en passant are written as dashes, so a possible en passant capture does not
    // show in the text.
    return fen + (pos.toMove == 0 ? " w - -" : " b - -");
}

int SideMaterial(const TbPosition& pos, int side) {
    int material = 0;
    for (int i = 0; i < pos.count; i++)
        if (pos.men[i].side == side) material += MaterialWeight[pos.men[i].kind];
    return material;
}
