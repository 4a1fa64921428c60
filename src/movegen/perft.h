// Perft: counting the leaves of the legal move tree.
#pragma once

#include "board/params.h"

// Depths the recursion's rows allow.
inline constexpr int MinPerftDepth = 1;
inline constexpr int MaxPerftDepth = MaxPly;

extern std::uint64_t perftNodes;

// Counts the leaves to depth from the current position and prints the count, time and speed.
void Perft(Side side, int depth);

// Adds the leaves below PlyState row ply to perftNodes.
void PerftCount(Side side, int depth, int ply);
