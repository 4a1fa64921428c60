// Program start-up and the main loop.
#pragma once

#include <cstdint>
#include <string>

// The seed of the programs and tests that must draw the same keys, and so search the same trees, in
// every run. The engine itself seeds from the clock.
inline constexpr std::uint32_t FixedSeed = 20261215;

extern std::string lastMoveText;  // the engine's last move in coordinates, as "e7e8q"

// The first steps of every start-up, in order: the precomputed tables, the random generator seeded,
// the key tables.
void InitTablesAndKeys(std::uint32_t seed);

// Brings every subsystem up in order and sets up the start position: the book, keys from the clock,
// the configuration file (written when missing) and the tablebase check.
void StartUp();

// The same start-up reading and writing no file, for runs that must repeat exactly: no book, keys from
// FixedSeed, the default configuration's table sizes without resignation, no tablebases.
void StartUpWithoutFiles();

// The state the start-up without files leaves, whatever ran since: the keys and random draws of
// FixedSeed, no book, the default tables (cleared), no tablebases, no protocol, the default time
// control and depth, no resignation, cleared history and killers, and the start position. Each test
// that touches the engine's globals starts from it.
void ResetEngineState();

// One line of input: the command interpreted, then the engine's move if the command asked for one.
// False when the line ends the program ("quit"). The console's loop and the Web Worker both feed it.
bool ServeLine(const std::string& line);

// Reads lines of standard input and serves each until "quit" or the end of the input.
void MainLoop();

// The engine's turn: a book move, or a search under the time budget; plays and prints the move,
// claims the results it brings and resigns a hopeless game. Without a legal move nothing is played
// (a UCI interface is still answered).
void PlayEngineMove();
