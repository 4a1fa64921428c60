// Program start-up and the main loop.
#pragma once

#include <string>

extern bool engineToMove;
extern bool quitRequested;
extern int resignCount;
extern std::string lastMoveText;  // the engine's last move in coordinates, as "e7e8q"

// Brings every subsystem up in order and sets up the start position.
void StartUp();

// Reads and interprets commands until "quit" or the end of the input.
void MainLoop();

// The engine's turn: a book move, or a search under the time budget; plays and prints the move,
// claims the results it brings and resigns a hopeless game. Without a legal move nothing is played
// (a UCI interface is still answered).
void PlayEngineMove();
