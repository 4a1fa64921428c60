// Start-up: how long the engine program takes from launch to the end of its answer to "quit", and its
// resident memory after a short search at the default configuration, beside the tables that
// configuration asks for. The engine runs as its own process in a fresh folder, as a host starts it.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench.h"
#include "control/config.h"
#include "eval/pawnev.h"
#include "search/hash.h"

namespace fs = std::filesystem;

static constexpr int StartRuns = 10;
static constexpr const char* DefaultBook = "play/book.bk";

struct EngineRun {
    double ms;
    long peakKb;
};

// Runs the engine in folder with the lines of input as its standard input and its output thrown away.
static bool RunEngine(const fs::path& engine, const fs::path& folder, const std::string& input, EngineRun& run) {
    const fs::path inputFile = folder / "input.txt";
    std::ofstream(inputFile, std::ios::binary | std::ios::trunc) << input;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        const int in = open(inputFile.c_str(), O_RDONLY), out = open("/dev/null", O_WRONLY);
        if (in < 0 || out < 0 || chdir(folder.c_str()) != 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0) _exit(127);
        execl(engine.c_str(), engine.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) return false;
    run.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    run.peakKb = usage.ru_maxrss;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Bytes of the transposition tables and the pawn hash that the configuration file in folder asks for.
static double ConfiguredTableBytes(const fs::path& folder) {
    const fs::path saved = fs::current_path();
    const std::string savedPath = egtbPath;
    fs::current_path(folder);
    ReadConfig();
    const double bytes = 2.0 * hashBuckets * sizeof(HashBucket) + 1.0 * pawnHashEntries * sizeof(PawnHashEntry);
    AllocateHash(1);
    AllocatePawnHash(1);
    egtbPath = savedPath;
    fs::current_path(saved);
    return bytes;
}

void BenchStartUp() {
    std::error_code error;
    const fs::path engine = fs::read_symlink("/proc/self/exe", error).parent_path() / "kelvo";
    char folderName[] = "/tmp/kelvo-bench-XXXXXX";
    if (error || !fs::exists(engine) || !mkdtemp(folderName)) {
        std::printf("start-up: no engine program beside the bench\n");
        return;
    }
    const fs::path folder = folderName;
    if (fs::exists(DefaultBook)) fs::copy_file(DefaultBook, folder / "book.bk", error);
    EngineRun run{}, best{};
    bool ok = true;
    for (int i = 0; i < StartRuns && ok; i++) {
        ok = RunEngine(engine, folder, "quit\n", run);
        if (i == 0 || run.ms < best.ms) best = run;
    }
    EngineRun searched{};
    ok = ok && RunEngine(engine, folder, "xboard\nsd 8\ngo\nquit\n", searched);
    if (!ok) {
        std::printf("start-up: the engine program failed\n");
    } else {
        const double tablesMb = ConfiguredTableBytes(folder) / 1048576.0;
        const double peakMb = static_cast<double>(searched.peakKb) / 1024.0;
        std::printf("start-up, default configuration (best of %d runs)\n", StartRuns);
        std::printf("  launch to quit        %6.1f ms\n", best.ms);
        std::printf("  resident after a search to depth 8: %.1f MB, %.1f MB above the %.1f MB of tables\n",
                    peakMb, peakMb - tablesMb, tablesMb);
    }
    fs::remove_all(folder, error);
}
