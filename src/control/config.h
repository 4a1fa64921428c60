// The configuration file "kelvo.cfg": table sizes, resignation, the tablebase folder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr const char* ConfigFileName = "kelvo.cfg";

extern std::int64_t hashSizeUnits;                  // 32 bytes of transposition table each
inline constexpr int DefaultResignThreshold = 750;  // centipawns
extern int resignThreshold;                         // centipawns
extern bool resignEnabled;
// Reads the file from the working folder (writing the default file first when it is missing or
// too short), then sizes and allocates the transposition tables and the pawn hash.
void ReadConfig();

// Sets egtbPath (knowledge/egtb.h) to a folder from the file or the UCI option: nothing is the working folder, and a
// folder without its closing separator ("\" or "/") gets a "\".
void SetEgtbPath(std::string_view folder);
