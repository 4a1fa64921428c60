// kelvo bench: speed figures of move generation, evaluation and search on fixed positions.
#include "bench.h"

#include <cstdio>
#include <string_view>

#include "board/init.h"
#include "board/platform.h"
#include "control/gamerecord.h"
#include "control/timectl.h"
#include "search/hash.h"

// "bench signature": the search part alone, failing when its node total is not the expected one.
int main(int argc, char** argv) {
    const bool signatureOnly = argc > 1 && std::string_view(argv[1]) == "signature";
    InitMasks();
    InitTables();
    InitPawnMasks();
    SeedRandom(20261215);  // fixed keys: the figures repeat exactly
    InitKeys();
    SetTimeDefaults();
    NewGame();
    if (signatureOnly) {
        const std::uint64_t signature = BenchSearch();
        if (signature == ExpectedSignature) return 0;
        std::printf("signature %llu, expected %llu\n", static_cast<unsigned long long>(signature),
                    static_cast<unsigned long long>(ExpectedSignature));
        return 1;
    }
    BenchPerft();
    BenchEvaluation();
    BenchBook();
    BenchSearch();
    BenchTablebases();
    return 0;
}
