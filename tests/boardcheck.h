// A board consistency check shared by the unit tests and the fuzz targets (no test framework needed).
#pragma once

#include <string>

#include "board/params.h"

// Every derived set, row summary and key of row ply recomputed from the piece sets and compared; "" if all agree.
std::string BoardFaults(int ply, Side side);

// The game position (row 1, side to move) as set-up would accept it: the board consistent, no reason
// to refuse its men, the check flag, castling rights and en-passant square matching the men; "" if so.
std::string GamePositionFaults();

// A board snapshot for comparing before and after.
struct BoardSnapshot {
    Bitboard sets[22];
    static BoardSnapshot Take();
    bool operator==(const BoardSnapshot&) const = default;
};
