// The one board and the shared global state: their definitions, the square names and the line writer.
#include "board/params.h"

#include <string>

#include "board/platform.h"

// Static storage starts every set at zero, so the board is empty until a position is set up.
Bitboard WhitePawns, BlackPawns, WhiteKnights, BlackKnights, WhiteBishops, BlackBishops;
Bitboard WhiteRooks, BlackRooks, WhiteQueens, BlackQueens, WhiteKing, BlackKing;
Bitboard WhitePieces, BlackPieces;
Bitboard WhiteRooksQueens, BlackRooksQueens, WhiteBishopsQueens, BlackBishopsQueens;
Bitboard Occupied, OccupiedRot90, OccupiedRotA1H8, OccupiedRotA8H1;

// The order must match KindRow, 2 * (kind - 1) + side: a black knight gives 2 * (2 - 1) + 1 = 3,
// the fourth entry. The entries are addresses, so a lookup sees the sets as they are now.
Bitboard* const PieceSets[12] = {&WhitePawns, &BlackPawns, &WhiteKnights, &BlackKnights, &WhiteBishops, &BlackBishops,
                                 &WhiteRooks, &BlackRooks, &WhiteQueens,  &BlackQueens,  &WhiteKing,    &BlackKing};

Side sideToMove;
PlyState plyState[PlyRows];
int fiftyCount[FiftyRows];
std::uint64_t keyHistory[KeyHistorySize];
int castleRightsPlies;
int rootFifty;

std::uint64_t PieceKeys[12][64];
std::uint64_t EpKeys[64];
std::uint32_t PawnKeysWhite[64], PawnKeysBlack[64];
std::uint64_t SideKey;

int gameMoves[GameMovesSize];
// One more than the number of moves, so 1 is a game without moves.
int gameMoveCount = 1;

bool xboardMode;
bool uciMode;
bool editMode;
bool forceMode;
bool postThinking;
bool engineToMove;
bool quitRequested;

// Zero at start-up, which is TimeModeSession.
int timeMode;
int moveTimeBudget;
int clockCheckInterval;
int halfTimeLeft;
bool extraTimeAllowed;
bool extraTimeInUse;
bool depthLimited;
int depthLimit;

// clang-format off
const std::array<std::string_view, 64> SquareNames = {
    "a1", "b1", "c1", "d1", "e1", "f1", "g1", "h1",
    "a2", "b2", "c2", "d2", "e2", "f2", "g2", "h2",
    "a3", "b3", "c3", "d3", "e3", "f3", "g3", "h3",
    "a4", "b4", "c4", "d4", "e4", "f4", "g4", "h4",
    "a5", "b5", "c5", "d5", "e5", "f5", "g5", "h5",
    "a6", "b6", "c6", "d6", "e6", "f6", "g6", "h6",
    "a7", "b7", "c7", "d7", "e7", "f7", "g7", "h7",
    "a8", "b8", "c8", "d8", "e8", "f8", "g8", "h8",
};
// clang-format on

Square SquareFromName(std::string_view name) {
    // The match is exact, so "E4", "e45" and an empty name all fall through to NoSquare. That is
    // 64, one past the end of the 64-entry square tables, so test for it before indexing.
    for (Square s = 0; s < 64; s++)
        if (SquareNames[s] == name) return s;
    return NoSquare;
}

void WriteLine(std::string_view text) {
    // Text and line feed are joined first so that one WriteOutput call carries the whole line; two
    // calls could let other output in between.
    std::string line;
    line.reserve(text.size() + 1);
    line.append(text);
    line.push_back('\n');
    WriteOutput(line);
}
