// The UCI protocol: identification, options, positions and search limits.
#pragma once

#include <string_view>

void EnterUci();
void IsReady();
void SetOption(std::string_view line);
void Position(std::string_view line);
void UciGo(std::string_view line);
