// The kelvo program: start up, then serve commands until "quit". The one argument read is "bench",
// which runs the search bench instead and ends; any other argument is ignored.
#include <string_view>

#include "control/engine.h"
#include "tools/searchbench.h"

int main(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == "bench") {
        BenchCommand();
        return 0;
    }
    StartUp();
    MainLoop();
    return 0;
}

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

// In a browser the engine is a Web Worker: its glue (web/engine/worker.js) starts it up without running
// main, then hands it each line the page posts. Standard input is not read there.
extern "C" {
EMSCRIPTEN_KEEPALIVE void WorkerStartUp();
// 0 once the line has ended the program.
EMSCRIPTEN_KEEPALIVE int WorkerLine(const char* line);
}

void WorkerStartUp() { StartUp(); }

int WorkerLine(const char* line) { return ServeLine(line); }
#endif
