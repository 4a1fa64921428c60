// Games read from PGN text: the tags the book needs, the main line's moves and the result.
#pragma once

#include <istream>
#include <string>
#include <vector>

struct PgnGame {
    int firstLine = 0;               // line of the text where the game begins
    std::vector<std::string> moves;  // the main line in SAN; comments, variations, NAGs, move numbers left out
    std::string result;              // "1-0", "0-1", "1/2-1/2", "*", or "" when the game gives none
    std::string fen;                 // the FEN tag: a game from a set-up position
    std::string variant;             // the Variant tag
    std::string error;               // why the game's text cannot be read; empty when it can
};

struct PgnReader {
    std::istream& in;
    int line = 1;
    bool atLineStart = true;
};

// Reads the next game; false at the end of the text. A game whose text is broken comes back with its
// error set, and reading goes on with the game after it.
bool ReadPgnGame(PgnReader& reader, PgnGame& game);
