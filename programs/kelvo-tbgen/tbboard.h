// A board of at most four men for the tablebase generator: moves, moves taken back, legality.
#pragma once

#include <string>

#include "board/params.h"
#include "knowledge/egtbindex.h"

inline constexpr int MaxMen = 4;

// Side 0 is a table's first side and plays up the board (as White), side 1 plays down.
struct TbMan {
    int kind;  // PawnType .. KingType
    int side;
    Square square;
};

struct TbPosition {
    int count;
    TbMan men[MaxMen];
    int toMove;
};

// What a move led to: the child position, and whether it left the table (a capture or a promotion).
struct TbMove {
    TbPosition child;
    bool converts;
    bool doubleStep;
};

// Men on distinct squares, pawns off the first and last ranks, the side not to move out of check.
bool IsLegalPosition(const TbPosition& pos);

bool InCheck(const TbPosition& pos, int side);

// The legal moves of the side to move; returns their number (at most 64 for four men).
inline constexpr int MaxTbMoves = 96;
int GenerateTbMoves(const TbPosition& pos, TbMove* moves);

// The legal positions from which a move of the side not to move that neither captures nor promotes
// leads here; returns their number.
inline constexpr int MaxTbUnmoves = 96;
int GenerateTbUnmoves(const TbPosition& pos, TbPosition* parents, bool* doubleSteps);

// An en-passant capture open to the side to move right after the other side's double step to here:
// the capture's result (which always leaves the table). False when there is none.
bool EnPassantCapture(const TbPosition& pos, TbPosition& result);

// The men of one side as the engine's list: king first, then queens .. pawns by increasing square.
MenList ToMenList(const TbPosition& pos, int side);

// The position with the sides exchanged and the board mirrored top to bottom.
TbPosition SwapSides(const TbPosition& pos);

// FEN of the position with side 0 as White, for messages.
std::string TbFen(const TbPosition& pos);

// The material code of one side (MaterialWeight).
int SideMaterial(const TbPosition& pos, int side);
