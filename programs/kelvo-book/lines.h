// Book lines: a game's first plies as book bytes, the cut of rare lines, writing and reading a book.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "pgn.h"

// Two square codes a move (10 * file + rank), without the zero byte that ends the line in the file.
using BookLine = std::string;

// The game's first plies as a book line, from the start position; false with the reason when a move
// cannot be read or played. An under-promotion ends the line before it: a book plays only queens.
bool GameLine(const PgnGame& game, int plies, BookLine& line, std::string& reason);

// Cuts each line to its longest beginning that at least minGames lines share; drops lines left empty.
void KeepCommonBeginnings(std::vector<BookLine>& lines, int minGames);

// The book's bytes: the unread first byte, then each line copies times, each with its zero byte.
std::string BookBytes(const std::vector<BookLine>& lines, int copies);

// Writes the bytes to a temporary file beside path and renames it to path, so that path holds either
// the old file or the whole new one; false with the reason.
bool WriteWhole(const std::string& path, const std::string& bytes, std::string& reason);

// Each line of the loaded book as moves in coordinates ("e2e4 e7e5"); "??" stands for bytes that are
// no square codes, after which the line is not read further.
void DumpLoadedBook(std::ostream& out);
