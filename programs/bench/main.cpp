// kelvo bench: speed figures of move generation, evaluation and search on fixed positions.
#include "bench.h"

#include "board/init.h"
#include "board/platform.h"
#include "control/gamerecord.h"
#include "control/timectl.h"
#include "search/hash.h"

int main() {
    InitMasks();
    InitTables();
    InitPawnMasks();
    SeedRandom(20261215);  // fixed keys: the figures repeat exactly
    InitKeys();
    SetTimeDefaults();
    NewGame();
    BenchPerft();
    BenchEvaluation();
    BenchBook();
    BenchSearch();
    BenchTablebases();
    return 0;
}
