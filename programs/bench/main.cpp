// kelvo bench: speed figures of move generation, evaluation, search and start-up on fixed positions.
// "bench" runs every part; "bench [--short] [part ...]" runs the parts named, the short workload with
// --short (perft, eval and search by default); "bench signature" runs the search part alone and fails
// when its node total is not the expected one.
#include "bench.h"

#include <cstdio>
#include <string_view>

#include "control/engine.h"

struct BenchPart {
    std::string_view name;
    bool inShort;
    void (*run)(BenchSize);
};

static constexpr BenchPart Parts[] = {
    {"perft", true, BenchPerft},
    {"eval", true, BenchEvaluation},
    {"book", false, [](BenchSize) { BenchBook(); }},
    {"search", true, [](BenchSize size) { BenchSearch(size); }},
    {"tablebases", false, [](BenchSize) { BenchTablebases(); }},
    {"startup", false, [](BenchSize) { BenchStartUp(); }},
};

static int Usage() {
    std::fprintf(stderr, "usage: bench [signature | [--short] [perft|eval|book|search|tablebases|startup ...]]\n");
    return 2;
}

int main(int argc, char** argv) {
    const bool signatureOnly = argc == 2 && std::string_view(argv[1]) == "signature";
    BenchSize size = BenchSize::Full;
    bool chosen[std::size(Parts)] = {};
    bool anyChosen = false;
    for (int i = 1; i < argc && !signatureOnly; i++) {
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
    StartUpWithoutFiles();  // fixed keys: the figures repeat exactly
    if (signatureOnly) {
        const std::uint64_t signature = BenchSearch(BenchSize::Full);
        if (signature == ExpectedSignature) return 0;
        std::printf("signature %llu, expected %llu\n", static_cast<unsigned long long>(signature),
                    static_cast<unsigned long long>(ExpectedSignature));
        return 1;
    }
    for (std::size_t p = 0; p < std::size(Parts); p++)
        if (anyChosen ? chosen[p] : size == BenchSize::Full || Parts[p].inShort) Parts[p].run(size);
    return 0;
}
