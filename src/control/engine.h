// Program start-up and the main loop.
#pragma once

#include <string>

extern bool engineToMove;
extern bool quitRequested;
extern int resignCount;
extern std::string inputLine;

// Brings every subsystem up in order and sets up the start position.
void StartUp();

// Reads and interprets commands until "quit" or the end of the input.
void MainLoop();
