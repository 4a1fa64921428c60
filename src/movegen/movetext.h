// Moves as text, and the legal move that answers a description of one.
#pragma once

#include <string>
#include <string_view>

#include "board/params.h"
#include "movegen/captures.h"
#include "movegen/genmoves.h"
#include "movegen/make.h"

// The move in coordinates, with a promotion's letter: "e2e4", "e7e8q".
std::string MoveText(Move move);

// A word of at most five characters beginning with a file letter and a rank digit.
bool LooksLikeMove(std::string_view word);

// The legal move of the side to move that a coordinate word names ("e2e4", "e7e8n"; a pawn reaching
// the last rank without a letter becomes a queen), or 0.
Move HostMove(std::string_view word);

// The generated moves of side in the position at ply that satisfy matches and, with legalOnly, leave
// its king safe, in generation order (captures first): how many there are, with the first of them in
// found (0 when there is none). Fills the move lists of the ply.
template <typename Matches>
int FindMoves(Side side, int ply, Matches matches, Move& found, bool legalOnly = true) {
    GenerateCaptures(side, ply);
    GenerateQuiet(side, ply);
    int count = 0;
    found = 0;
    for (const Move* list : {CaptureList[ply], QuietList[ply]})
        for (Move i = 1; i <= list[0]; i++) {
            const Move move = list[i];
            if (!matches(move)) continue;
            const bool legal = !legalOnly || MakeMove(side, move, ply);
            if (legalOnly) UnmakeMove(side, move);
            if (legal && count++ == 0) found = move;
        }
    return count;
}
