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
