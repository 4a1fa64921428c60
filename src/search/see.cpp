// Static exchange evaluation: what a move wins or loses once both sides have traded on its target square.
#include "search/see.h"

#include <algorithm>

#include "board/attacks.h"
#include "board/bitboards.h"
#include "movegen/captures.h"

// A square sees at most 31 captures after the move itself; slot 0 is unused.
static constexpr int MaxGains = 34;

// The squares above a square's index, and below it.
static Bitboard SquaresAbove(Square s) { return s == 63 ? 0 : ~Bitboard{0} << (s + 1); }
static Bitboard SquaresBelow(Square s) { return (Bitboard{1} << s) - 1; }

void AddXrayAttacker(Square square, int direction, Bitboard& attackers) {
    if (direction == 0) return;
    const bool straight = StraightDirection(direction);
    const Bitboard sliders = straight ? WhiteRooksQueens | BlackRooksQueens : WhiteBishopsQueens | BlackBishopsQueens;
    // No slider of the line's kind on any such line through the square: nothing to look up.
    if (!((straight ? RookLines[square] : BishopLines[square]) & sliders)) return;
    const Bitboard line = LineAttacks(square, direction) & sliders;
    // Steps toward the h-file, rank 8 or a8 lead to higher square numbers; the others to lower ones.
    const bool upward = direction == 1 || direction == 10 || direction == 11 || direction == -9;
    attackers |= line & (upward ? SquaresAbove(square) : SquaresBelow(square));
}

// Sliders and pawns can uncover a man behind them on the line to the target; knights and kings cannot.
static bool CanUncover(int kind) {
    return kind == PawnType || kind == BishopType || kind == RookType || kind == QueenType;
}

// The least valuable attacker of side S among attackers (kind order, then lowest square); false if none.
template <Side S>
static bool LeastAttackerOf(Bitboard attackers, Square& square, int& kind) {
    const Bitboard sets[6] = {Pawns<S>(), Knights<S>(), Bishops<S>(), Rooks<S>(), Queens<S>(), King<S>()};
    for (int k = PawnType; k <= KingType; k++) {
        const Bitboard mine = attackers & sets[k - 1];
        if (mine) {
            square = LowestBit(mine);
            kind = k;
            return true;
        }
    }
    return false;
}

static bool LeastAttacker(Side side, Bitboard attackers, Square& square, int& kind) {
    return side == White ? LeastAttackerOf<White>(attackers, square, kind)
                         : LeastAttackerOf<Black>(attackers, square, kind);
}

// The exchange value of the man of either colour on s, 0 for an empty square: PieceOn without the colour.
static int ValueOn(Square s) {
    const Bitboard bit = SquareBit[s];
    if (!(Occupied & bit)) return 0;
    if ((WhitePawns | BlackPawns) & bit) return PieceValue[6 + PawnType];
    if ((WhiteKnights | BlackKnights) & bit) return PieceValue[6 + KnightType];
    if ((WhiteBishops | BlackBishops) & bit) return PieceValue[6 + BishopType];
    if ((WhiteRooks | BlackRooks) & bit) return PieceValue[6 + RookType];
    if ((WhiteQueens | BlackQueens) & bit) return PieceValue[6 + QueenType];
    return PieceValue[6 + KingType];
}

int StaticExchange(Side side, Move move) {
    const Square from = FromSquare(move);
    const Square to = ToSquare(move);
    const int promotion = PromotionKind(move);
    int gain[MaxGains];
    Bitboard attackers = AttackersOf(to);
    int onSquare = promotion ? PieceValue[promotion + 6] - MaterialValue[PawnType] : PieceValue[6 + MovingKind(move)];
    gain[1] = ValueOn(to) + (promotion ? PieceValue[promotion + 6] : 0);
    attackers &= ~SquareBit[from];
    if (CanUncover(MovingKind(move))) AddXrayAttacker(from, Direction[to][from], attackers);
    Side mover = side;
    int n = 1;
    while (attackers) {
        mover ^= 1;
        Square square;
        int kind;
        if (!LeastAttacker(mover, attackers, square, kind)) break;
        n++;
        gain[n] = onSquare - gain[n - 1];
        onSquare = PieceValue[kind + 6];
        attackers &= ~SquareBit[square];
        if (CanUncover(kind)) AddXrayAttacker(square, Direction[to][square], attackers);
    }
    // Either side may stop capturing when going on would cost it.
    for (int k = n; k >= 2; k--) gain[k - 1] = std::min(gain[k - 1], -gain[k]);
    return gain[1];
}
