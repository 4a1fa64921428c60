// Program start-up and the main loop.
#include "control/engine.h"

#include <iostream>

#include "board/init.h"
#include "board/platform.h"
#include "control/config.h"
#include "control/gamerecord.h"
#include "control/timectl.h"
#include "control/x.h"
#include "knowledge/book.h"
#include "search/hash.h"

bool engineToMove;
bool quitRequested;
int resignCount;
std::string inputLine;

void StartUp() {
    OpenOutput();
    bookLoaded = LoadBook();
    InitMasks();
    InitTables();
    InitPawnMasks();
    SeedRandomFromClock();
    InitKeys();
    ReadConfig();  // sizes and allocates the transposition tables and the pawn hash
    uciMode = false;
    xboardMode = false;
    SetTimeDefaults();
    NewGame();
}

// One line of standard input without its line ending; false at the end of the input.
static bool ReadLine(std::string& line) {
    if (!std::getline(std::cin, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

void MainLoop() {
    for (;;) {
        if (!engineToMove || forceMode) {
            if (!ReadLine(inputLine)) return;
            ExecuteCommand(inputLine);
            continue;
        }
        if (quitRequested) return;
        engineToMove = false;
    }
}
