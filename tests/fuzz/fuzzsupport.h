// What the fuzz targets share: a private working folder, the engine brought up once and reset for each
// input, tiny searches, and the consistency checks that end the run when they fail.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Searches of the fuzz targets stop after about this many moves made; the search itself is unchanged,
// only its budget is set small (by the caps of board/fuzzcaps.h, which the engine calls).
inline constexpr int FuzzSearchNodes = 256;
// Transposition and pawn tables stay this small whatever size is asked for.
inline constexpr std::uint32_t FuzzHashBuckets = 64;
inline constexpr std::uint64_t FuzzPawnHashEntries = 64;

// The last sizes the engine asked for, before the cap.
extern std::uint64_t requestedHashBuckets;
extern std::uint64_t requestedPawnHashEntries;

// Once per process: a fresh temporary working folder (removed at exit) and the engine's tables.
void FuzzStartUp();

// The engine's state before each input: a fresh start's (no book, no tablebases, no protocol, the
// default time control and tables, the start position), and the files the last input wrote removed.
void FuzzReset();

// The path of a file in the working folder, and writing bytes to one (removed at the next reset).
std::string WorkFile(std::string_view name);
void WriteWorkFile(std::string_view name, std::string_view bytes);

// The input's lines, split at "\n" with a "\r" before it dropped, as the main loop reads them.
std::vector<std::string_view> InputLines(const std::uint8_t* data, std::size_t size);

// Ends the run with a report when the game position is not one that set-up accepts.
void CheckGamePosition(std::string_view after);

// Ends the run with the report: a finding.
[[noreturn]] void Finding(const std::string& what);

// Every legal move of the side to move in row ply.
std::vector<std::uint32_t> LegalMoves(int ply);

// The entry point libFuzzer calls with each input; every target defines it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
