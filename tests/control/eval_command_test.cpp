#include "helpers.h"

struct ConsoleEval : FreshEngine {};

TEST_F(ConsoleEval, PrintsWhitesView) {
    const std::string output = RunEngine(
        "eval\n"
        "setboard rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq -\n"
        "eval\n"
        "setboard 8/8/8/4k3/8/8/8/R3K3 b - -\n"
        "eval\n"
        "quit\n");
    // The evaluation is asked for White to move whoever is to move, so White also gets the tempo.
    EXPECT_EQ(output, "Evaluation  20\nEvaluation  20\nEvaluation  1793\n");
}
