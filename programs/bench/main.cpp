// kelvo bench: speed figures of move generation, evaluation, search and start-up on fixed positions.
// "bench" runs every part; "bench [--short] [part ...]" runs the parts named, the short workload with
// --short (perft, eval and search by default).
#include <cstdio>
#include <string_view>

#include "bench.h"
#include "board/init.h"
#include "board/platform.h"
#include "control/gamerecord.h"
#include "control/timectl.h"
#include "search/hash.h"

struct BenchPart {
    std::string_view name;
    bool inShort;
    void (*run)(BenchSize);
};

static constexpr BenchPart Parts[] = {
    {"perft", true, BenchPerft},
    {"eval", true, BenchEvaluation},
    {"book", false, [](BenchSize) { BenchBook(); }},
    {"search", true, BenchSearch},
    {"tablebases", false, [](BenchSize) { BenchTablebases(); }},
    {"startup", false, [](BenchSize) { BenchStartUp(); }},
};

static int Usage() {
    std::fprintf(stderr, "usage: bench [--short] [perft|eval|book|search|tablebases|startup ...]\n");
    return 2;
}

int main(int argc, char** argv) {
    BenchSize size = BenchSize::Full;
    bool chosen[std::size(Parts)] = {};
    bool anyChosen = false;
    for (int i = 1; i < argc; i++) {
        const std::string_view arg = argv[i];
        if (arg == "--short") {
            size = BenchSize::Short;
            continue;
        }
        bool known = false;
        for (std::size_t p = 0; p < std::size(Parts); p++)
            if (Parts[p].name == arg) chosen[p] = known = anyChosen = true;
        if (!known) return Usage();
    }
    InitMasks();
    InitTables();
    InitPawnMasks();
    SeedRandom(20261215);  // fixed keys: the figures repeat exactly
    InitKeys();
    SetTimeDefaults();
    NewGame();
    for (std::size_t p = 0; p < std::size(Parts); p++)
        if (anyChosen ? chosen[p] : size == BenchSize::Full || Parts[p].inShort) Parts[p].run(size);
    return 0;
}
