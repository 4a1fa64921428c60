// The UCI protocol: identification, options, positions and search limits.
#pragma once

#include <string_view>

// The last "go" asked for an analysis ("go infinite", or a depth with neither clock nor move time): it is
// searched, never answered from the book.
extern bool analysisRequested;

void EnterUci();
void IsReady();
void SetOption(std::string_view line);
void Position(std::string_view line);
void UciGo(std::string_view line);
