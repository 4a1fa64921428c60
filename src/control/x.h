// The command interpreter: console commands and the protocol words.
#pragma once

#include <string_view>

extern bool xboardMode;
extern bool uciMode;
extern bool editMode;
extern bool forceMode;
extern bool postThinking;

// Interprets one input line; replies go out through WriteLine.
void ExecuteCommand(std::string_view line);

// The text from position start (1 = first character) up to the next space or the end of the line.
std::string_view NextToken(std::string_view line, std::size_t start);

// Everything after the first space, cut to 100 characters.
std::string_view RestOfLine(std::string_view line);

// A plain decimal integer filling the whole text.
bool ParseInteger(std::string_view text, int& value);

std::string_view TrimSpaces(std::string_view text);
