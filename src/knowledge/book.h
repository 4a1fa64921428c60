// The opening book: game lines read from "book.bk" at start-up, and the moves they offer in the game.
#pragma once

#include <cstdint>
#include <memory>

#include "board/params.h"

inline constexpr const char* BookFileName = "book.bk";
inline constexpr int BookCandidateSize = 256;
// Zero bytes after the file's own, so that a truncated last line still ends.
inline constexpr int BookPadding = 50;
// A larger file is not read: the probe scans the whole book before every engine move.
inline constexpr std::int64_t MaxBookBytes = std::int64_t{64} << 20;

// A move continuing the matching lines (from + 256 * to) and the number of lines that continue with it.
struct BookCandidate {
    int bookMove;
    int count;
};

// The file's bytes at their offsets (byte 0 is never read), then zero bytes up to offset bookLength,
// the file size + 50. Empty, with bookLength 0, while no book is read.
extern std::unique_ptr<std::uint8_t[]> bookData;
extern int bookLength;
// bookLoaded: a book was read at start-up; bookEnabled: the book is still followed in this game.
extern bool bookLoaded;
extern bool bookEnabled;
// The host's word on the book (UCI's OwnBook): while false, no game follows the book.
extern bool ownBook;
// The last probe's continuations in order of first appearance; a book move of 0 ends the list.
extern BookCandidate bookCandidates[BookCandidateSize];

// The square of a book byte (10 * file + rank, both 1..8), or -1 for a byte that is no square code.
int BookSquareOf(unsigned code);

// Reads "book.bk" from the working folder; false when there is none (or it cannot be held).
bool LoadBook();
bool LoadBookFile(const char* path);

// Fills bookCandidates with the moves that continue the lines matching the game's first
// moveCount - 1 moves and are playable here; the number of lines behind them.
int ProbeBook(int moveCount);

// The move word of a book move (from + 256 * to) in the current position; 0 for squares off the board
// or a move that goes nowhere.
Move BookMoveToMove(int bookMove);

// The book move of the last probe that a draw in 0 .. total - 1 falls on, weighted by the counts; 0 past them.
int PickBookCandidate(int draw);

// The book's move for the engine in the game position, or 0; a book offering fewer than two lines, or a
// drawn move that cannot be played, is switched off for the rest of the game.
Move ChooseBookMove();
