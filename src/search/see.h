// Static exchange evaluation: what a move wins or loses once both sides have traded on its target square.
#pragma once

#include <array>

#include "board/params.h"
#include "board/score.h"
#include "movegen/move.h"

// Exchange values by piece code + 6 (black king .. white king): the material values, and the king worth
// the mate score, so that a line in which a king is recaptured is never the one chosen.
inline constexpr std::array<int, 13> PieceValue = [] {
    std::array<int, 13> value{};
    for (int kind = PawnType; kind <= QueenType; kind++) value[6 + kind] = value[6 - kind] = MaterialValue[kind];
    value[6 + KingType] = value[6 - KingType] = MateScore;
    return value;
}();

// Material the side playing move gains (0 or more: the move loses nothing), in PieceValue units.
// Works for quiet moves too. Reads the board and changes nothing.
int StaticExchange(Side side, Move move);

// Whether move loses material in the exchange on its target square: StaticExchange below 0. A plain
// capture of a man worth at least the capturer never does, since the opponent can at most take the
// capturer back; only the other moves go through the exchange.
inline bool ExchangeLoses(Side side, Move move) {
    if ((move & (CaptureFlag | PromotionFlag | EnPassantFlag)) == CaptureFlag &&
        PieceValue[6 + CapturedKind(move)] >= PieceValue[6 + MovingKind(move)])
        return false;
    return StaticExchange(side, move) < 0;
}

// Adds to attackers the rook-like or bishop-like man that stood hidden behind the man just gone from
// square, looking away from the target along direction (the mailbox step from the target to square).
void AddXrayAttacker(Square square, int direction, Bitboard& attackers);
