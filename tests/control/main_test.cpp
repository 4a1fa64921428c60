// The engine program's command line: "bench" and nothing else.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "helpers.h"
#include "tools/searchbench.h"

struct CommandLine : FreshEngine {};

// "kelvo bench" runs the search bench from a folder it leaves as it found it, with no input, and ends
// with the line a tester reads: the signature's node count and a speed.
TEST_F(CommandLine, BenchPrintsTheSignatureAndTouchesNoFile) {
    namespace fs = std::filesystem;
    const fs::path base = fs::temp_directory_path() / ("kelvo-bench-" + std::to_string(getpid()));
    const fs::path folder = base / "work";
    fs::remove_all(base);
    fs::create_directories(folder);
    // Input and output beside the folder, by paths that both sh and cmd read.
    std::ofstream(base / "input.txt").close();
    EXPECT_EQ(RunInFolder(folder, KelvoBinary, "bench < ../input.txt > ../output.txt"), 0);
    EXPECT_TRUE(fs::is_empty(folder));
    std::string text;
    {
        std::ifstream file(base / "output.txt");
        std::stringstream content;
        content << file.rdbuf();
        text = content.str();
    }
    fs::remove_all(base);
    ASSERT_TRUE(text.ends_with("\n")) << text;
    const std::string lastLine = text.substr(text.rfind('\n', text.size() - 2) + 1);
    std::istringstream words(lastLine);
    unsigned long long nodes = 0, nodesPerSecond = 0;
    std::string nodesWord, npsWord, rest;
    words >> nodes >> nodesWord >> nodesPerSecond >> npsWord;
    EXPECT_TRUE(words && !(words >> rest)) << lastLine;
    EXPECT_EQ(nodesWord, "nodes");
    EXPECT_EQ(npsWord, "nps");
    EXPECT_EQ(nodes, ExpectedSignature);
    EXPECT_GT(nodesPerSecond, 0u);
}

// Any other argument is not read: the engine answers its input as it does without one.
TEST_F(CommandLine, OtherArgumentsAreIgnored) {
    const std::string input = "uci\nisready\nposition startpos moves e2e4\nsetoption name Hash value 2\nquit\n";
    const std::string plain = RunEngine(input);
    EXPECT_NE(plain.find("uciok\nreadyok\n"), std::string::npos) << plain;
    for (const char* arguments : {"Bench", "--bench", "signature bench", "-h"}) {
        SCOPED_TRACE(arguments);
        EXPECT_EQ(RunEngine(input, {}, arguments), plain);
    }
}
