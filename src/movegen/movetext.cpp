// Moves as text.
#include "movegen/movetext.h"

#include "board/init.h"

std::string MoveText(Move move) {
    std::string text = std::string(SquareNames[FromSquare(move)]) + std::string(SquareNames[ToSquare(move)]);
    if ((move & PromotionFlag) && PromotionKind(move) >= KnightType && PromotionKind(move) <= QueenType)
        text += "  nbrq"[PromotionKind(move)];
    return text;
}
