// Moves as text, and the moves that coordinate words name.
#include "movegen/movetext.h"

#include "board/init.h"

std::string MoveText(Move move) {
    std::string text = std::string(SquareNames[FromSquare(move)]) + std::string(SquareNames[ToSquare(move)]);
    // The kind indexes the string directly, two blanks standing in for 0 and 1: a knight, kind 2,
    // gives 'n'.
    if ((move & PromotionFlag) && PromotionKind(move) >= KnightType && PromotionKind(move) <= QueenType)
        text += "  nbrq"[PromotionKind(move)];
    return text;
}

// Characters after the second are not examined, so "e2" passes here although HostMove rejects it.
bool LooksLikeMove(std::string_view word) {
    return word.size() >= 2 && word.size() <= 5 && word[0] >= 'a' && word[0] <= 'h' && word[1] >= '1' && word[1] <= '8';
}

// The promotion kind a fifth letter names, 5 (queen) without one, 0 for any other letter.
static int PromotionLetter(std::string_view word) {
    if (word.size() < 5) return QueenType;
    switch (word[4]) {
    case 'q':
    case 'Q': return QueenType;
    case 'r':
    case 'R': return RookType;
    case 'b':
    case 'B': return BishopType;
    case 'n':
    case 'N': return KnightType;
    default: return 0;
    }
}

Move HostMove(std::string_view word) {
    // This must precede the substr calls, which throw when the start lies past the end of the
    // word.
    if (word.size() < 4) return 0;
    const Square from = SquareFromName(word.substr(0, 2)), to = SquareFromName(word.substr(2, 2));
    const int promotion = PromotionLetter(word);
    if (from == NoSquare || to == NoSquare || promotion == 0) return 0;
    Move move = 0;
    // Row 1 must hold the current position; its move lists are overwritten.
    FindMoves(
        sideToMove, 1,
        [&](Move m) {
            // The letter counts only for promotions: "e2e4q" still finds e2e4, while "e7e8"
            // matches the queen's word alone.
            return FromSquare(m) == from && ToSquare(m) == to &&
                   (!(m & PromotionFlag) || PromotionKind(m) == promotion);
        },
        move);
    return move;
}
