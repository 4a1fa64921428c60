// Games read from PGN text: the tags the book needs, the main line's moves and the result.
#include "pgn.h"

#include <algorithm>
#include <cctype>

// Turns a stream of PGN text into one PgnGame for each call of ReadPgnGame. Characters are
// consumed through Get, which keeps the line number and the line-start flag in the shared
// PgnReader, while Peek lets a loop stop in front of a character that belongs to the next token or
// the next game. Broken text does not stop the reading: the first error is kept in the game, and
// the scan goes on to the game's end so that the next call can begin there.
static constexpr int EndOfText = std::char_traits<char>::eof();

static int Get(PgnReader& reader) {
    const int c = reader.in.get();
    reader.atLineStart = c == '\n';
    if (c == '\n') reader.line++;
    return c;
}

static int Peek(PgnReader& reader) { return reader.in.peek(); }

static void SkipLine(PgnReader& reader) {
    for (int c = Get(reader); c != '\n' && c != EndOfText; c = Get(reader)) {}
}

static void SkipBlanks(PgnReader& reader) {
    while (Peek(reader) == ' ' || Peek(reader) == '\t') Get(reader);
}

// Letters, digits and the marks that belong to moves, results and tag names.
static bool IsSymbolChar(int c) {
    return c != EndOfText &&
           (std::isalnum(c) || c == '_' || c == '+' || c == '#' || c == '=' || c == ':' || c == '-' || c == '/');
}

// Skips a brace comment after its '{'; false when the text ends inside it.
static bool SkipComment(PgnReader& reader) {
    for (int c = Get(reader); c != '}'; c = Get(reader))
        if (c == EndOfText) return false;
    return true;
}

// Reads a tag pair after its '[' up to its ']': a name, blanks, a quoted value with \" and \\ escapes.
static bool ReadTag(PgnReader& reader, std::string& name, std::string& value) {
    SkipBlanks(reader);
    while (IsSymbolChar(Peek(reader))) name += static_cast<char>(Get(reader));
    SkipBlanks(reader);
    if (name.empty() || Peek(reader) != '"') return false;
    Get(reader);
    for (int c = Get(reader); c != '"'; c = Get(reader)) {
        // The character after a backslash is read here and skips the loop's own test, so \" adds a
        // quote to the value instead of ending it.
        if (c == '\\') c = Get(reader);
        if (c == EndOfText || c == '\n') return false;
        value += static_cast<char>(c);
    }
    SkipBlanks(reader);
    return Get(reader) == ']';
}

static void ReadTagInto(PgnReader& reader, PgnGame& game, std::string& tagResult) {
    std::string name, value;
    if (!ReadTag(reader, name, value)) {
        if (game.error.empty()) game.error = "broken tag";
        // A tag cut off by a line end has already consumed the newline; skipping again would lose
        // the whole next line.
        if (!reader.atLineStart) SkipLine(reader);
        return;
    }
    if (name == "FEN") game.fen = value;
    else if (name == "Variant") game.variant = value;
    else if (name == "Result") tagResult = value;
}

static std::string CharacterName(int c) {
    if (std::isprint(c)) return std::string("'") + static_cast<char>(c) + "'";
    return "byte " + std::to_string(c);
}

static bool IsResult(const std::string& symbol) { return symbol == "1-0" || symbol == "0-1" || symbol == "1/2-1/2"; }

static bool IsMoveNumber(const std::string& symbol) {
    return std::all_of(symbol.begin(), symbol.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

bool ReadPgnGame(PgnReader& reader, PgnGame& game) {
    game = PgnGame{};
    bool started = false, inMovetext = false;
    int depth = 0;  // open variations
    std::string tagResult;
    const auto fail = [&game](const std::string& reason) {
        if (game.error.empty()) game.error = reason;
    };
    for (;;) {
        // Get overwrites the flag, so it is saved first: a % hides the rest of its line only in
        // the first column.
        const bool lineStart = reader.atLineStart;
        const int c = Peek(reader);
        if (c == EndOfText || (c == '[' && inMovetext)) break;  // a tag after moves opens the next game
        Get(reader);
        if (std::isspace(c)) continue;
        if (c == ';' || (c == '%' && lineStart)) {
            SkipLine(reader);
            continue;
        }
        if (c == '{') {
            if (!SkipComment(reader)) fail("comment never closed");
            continue;
        }
        // Blanks and comments ahead of this point do not begin a game, so text that holds nothing
        // else returns false.
        if (!started) game.firstLine = reader.line;
        started = true;
        if (c == '[') {
            ReadTagInto(reader, game, tagResult);
            continue;
        }
        inMovetext = true;
        if (c == '(') depth++;
        else if (c == ')') {
            if (depth == 0) fail("')' without '('");
            else depth--;
        } else if (c == '$') {
            while (std::isdigit(Peek(reader))) Get(reader);
        } else if (c == '*') {
            if (depth == 0) {
                game.result = "*";
                break;
            }
        } else if (std::isalnum(c)) {
            std::string symbol(1, static_cast<char>(c));
            while (IsSymbolChar(Peek(reader))) symbol += static_cast<char>(Get(reader));
            // "1.e4" arrives as 1, a dot and e4, since a dot is no symbol character, while "1-0"
            // stays whole. Results inside a variation are dropped here as well, so they cannot end
            // the game.
            if (depth > 0 || IsMoveNumber(symbol)) continue;
            if (IsResult(symbol)) {
                game.result = symbol;
                break;
            }
            game.moves.push_back(symbol);
        } else if (c != '.' && c != '!' && c != '?') {
            fail("unexpected character " + CharacterName(c));
        }
    }
    if (depth > 0) fail("variation never closed");
    // A result among the moves wins; the tag's value counts only when the moves end without one.
    if (game.result.empty()) game.result = tagResult;
    return started;
}
