#include "board/platform.h"

#include <gtest/gtest.h>

#include "control/engine.h"
#include "helpers.h"

struct Random : FreshEngine {};

// The draws behind the key tables, and so behind every search, are the same with every compiler and
// standard library: those that GCC's library makes from the same generator. The widest range draws
// again for most of its words.
TEST_F(Random, DrawsAreThoseOfGccsLibraryEverywhere) {
    struct Case {
        int n;
        int draws[8];
    };
    const Case cases[] = {
        {65536, {805, 38301, 52334, 5847, 55699, 30886, 4102, 50529}},
        {3, {0, 1, 2, 0, 2, 1, 0, 2}},
        {1500000000, {876651276, 133835251, 1274852729, 93891705, 1156538811, 256132759, 1201783702, 1315517658}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        SeedRandom(FixedSeed);
        for (int expected : c.draws) EXPECT_EQ(RandomBelow(c.n), expected);
    }
}
