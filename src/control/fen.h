// Setting a position up from FEN text.
#pragma once

#include <string_view>

#include "board/params.h"

inline constexpr std::string_view StartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";

// Sets the position up and starts the game record and key history afresh with it. A text that gives
// no playable position (kings missing or doubled, an overfull rank, a pawn on its first or last rank,
// the side not to move in check, more than sixteen men a side) is refused: the board is left as it
// was and the answer is the reason. nullptr when the position was set up.
const char* SetupFromFen(std::string_view fen);

// Why the men now on the board, with side to move, give no playable position; nullptr if they do.
const char* BoardRefusal(Side side);

// The castling rights whose king and rook stand on their home squares among the twelve piece sets
// (in the key tables' order).
int RightsFromMen(const Bitboard men[12]);

// Completes row 1 and the derived sets from the twelve piece sets: unions, rotated occupancies,
// king squares, material, keys and the in-check flag of side, the side to move.
void CompletePosition(Side side, Square epSquare);
