// The command interpreter: console commands and the protocol words.
#pragma once

#include <string_view>

// Interprets one input line; replies go out through WriteLine.
void ExecuteCommand(std::string_view line);
