// The EPD test-suite runner: positions with their best moves, searched for a fixed time each.
#pragma once

#include <string>
#include <string_view>

#include "board/params.h"

inline constexpr int MaxBestMoves = 3;
// Seconds per position when the command gives none.
inline constexpr int DefaultEpdSeconds = 10;
inline constexpr int MaxEpdSeconds = 86400;

struct EpdBestMove {
    int kind;  // pawn 1 .. king 6
    Square target;
};

// One suite line: the FEN before "bm" and up to MaxBestMoves best moves (further ones are read, not kept).
struct EpdPosition {
    std::string_view fen;
    int count = 0;
    EpdBestMove best[MaxBestMoves] = {};
};

enum class EpdLine {
    Position,       // a position with at least one best move
    EndOfSuite,     // no "bm" with moves after it: the suite ends here
    BadBestMove,    // a character no best move may hold (castling, "=", "#")
    NoBestMove,     // "bm" followed by no move
    UnknownSquare,  // a target that names no square
};

EpdLine ParseEpdLine(std::string_view line, EpdPosition& position);

// The kind (2 knight .. 6 king) a SAN piece letter names, 0 for any other character.
int SanPieceKind(char letter);

// Whether move, in the position on the board, is one of the best moves: same piece kind, same target.
bool SolvesPosition(const EpdPosition& position, Move move);

// Runs the suite in the file, seconds per position, and prints each result and the summary.
void RunEpdTest(const std::string& fileName, int seconds);

// The console command: "epdtest <file> <seconds>".
void EpdTestCommand(std::string_view line);
