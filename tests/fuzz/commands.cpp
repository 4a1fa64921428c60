// The command interpreter: a sequence of lines through the entry the main loop uses, in console, xboard
// or UCI mode (the first byte chooses), with the engine's moves played as the main loop plays them.
// After every line and every engine move the game position must be one that set-up accepts.
#include <cstddef>
#include <cstdint>

#include "board/params.h"
#include "control/engine.h"
#include "control/x.h"
#include "fuzzsupport.h"

// Inputs longer than this many lines are cut: each may start a search.
static constexpr std::size_t MaxLines = 64;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool started = (FuzzStartUp(), true);
    (void)started;
    if (size == 0) return 0;
    FuzzReset();
    static constexpr const char* ModeLines[3] = {"", "xboard", "uci"};
    ExecuteCommand(ModeLines[data[0] % 3]);
    std::size_t count = 0;
    for (std::string_view line : InputLines(data + 1, size - 1)) {
        if (++count > MaxLines) break;
        ExecuteCommand(line);
        CheckGamePosition(line);
        while (engineToMove && !forceMode) {
            if (quitRequested) return 0;
            PlayEngineMove();
            CheckGamePosition("the engine's move");
        }
    }
    return 0;
}
