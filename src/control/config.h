// The configuration file "kelvo.cfg": table sizes, resignation, the tablebase folder.
#pragma once

#include <cstdint>
#include <string>

inline constexpr const char* ConfigFileName = "kelvo.cfg";

extern std::int64_t hashSizeUnits;  // 32 bytes of transposition table each
extern int resignThreshold;         // centipawns
extern bool resignEnabled;
extern std::string egtbPath;  // ends with a separator; "\" alone is the working folder

// Reads the file from the working folder (writing the default file first when it is missing or
// too short), then sizes and allocates the transposition tables and the pawn hash.
void ReadConfig();
