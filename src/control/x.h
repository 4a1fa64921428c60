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
