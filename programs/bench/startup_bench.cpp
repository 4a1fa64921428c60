// Start-up: how long the engine program takes from launch to the end of its answer to "quit", and its
// resident memory after a short search, at the default configuration and with the smallest tables.
// The engine runs as its own process in a fresh folder, as a host starts it; the process calls are
// POSIX ones, so a Windows bench leaves this part out.
#include "bench.h"

#ifdef _WIN32
#include <cstdio>

void BenchStartUp() { std::printf("start-up: measured by the Linux bench\n"); }
#else
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "control/config.h"
#include "eval/pawnev.h"
#include "knowledge/egtb.h"
#include "search/hash.h"

namespace fs = std::filesystem;

static constexpr int StartRuns = 10;
static constexpr const char* DefaultBook = "play/book.bk";

struct EngineRun {
    double ms;     // on the wall
    double cpuMs;  // processor time, user and system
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
    run.cpuMs = 1000.0 * (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The engine's peak resident memory (VmHWM, in KB) after the search the commands ask for, read while it
// waits for the next command: a figure of the engine's own, not of the bench it was started from.
static long PeakAfterSearch(const fs::path& engine, const fs::path& folder, const std::string& commands) {
    int toEngine[2], fromEngine[2];
    if (pipe(toEngine) != 0 || pipe(fromEngine) != 0) return -1;
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        if (chdir(folder.c_str()) != 0 || dup2(toEngine[0], 0) < 0 || dup2(fromEngine[1], 1) < 0) _exit(127);
        close(toEngine[1]);
        close(fromEngine[0]);
        execl(engine.c_str(), engine.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(toEngine[0]);
    close(fromEngine[1]);
    bool written = write(toEngine[1], commands.data(), commands.size()) == static_cast<ssize_t>(commands.size());
    std::string output;
    char buffer[4096];
    for (ssize_t n;
         written && output.find("move ") == std::string::npos && (n = read(fromEngine[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(n));
    long peakKb = -1;
    std::ifstream status("/proc/" + std::to_string(child) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) peakKb = std::stol(line.substr(6));
    written = write(toEngine[1], "quit\n", 5) == 5;
    close(toEngine[1]);
    while (read(fromEngine[0], buffer, sizeof buffer) > 0) {}
    close(fromEngine[0]);
    int exitStatus = 0;
    waitpid(child, &exitStatus, 0);
    return written ? peakKb : -1;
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

// A search to depth 8 of a middlegame, out of the book.
static constexpr const char* ShortSearch =
    "xboard\nsetboard r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1\nsd 8\ngo\n";
// One bucket and one pawn-hash entry: what stays resident is the engine without its tables. The
// comment lines make the file as long as the engine asks of a configuration file.
static constexpr const char* SmallestTables =
    "HashSize=4\r\n;1 unit=32 bytes, one bucket\r\nPSize=1\r\n;1 unit=16 bytes, one entry\r\n"
    "Resign=750\r\nEGTB_path=\\\r\n; the smallest tables, for the bench\r\n";

void BenchStartUp() {
    std::error_code error;
    const fs::path engine = fs::read_symlink("/proc/self/exe", error).parent_path() / "kelvo";
    char folderName[] = "/tmp/kelvo-bench-XXXXXX", smallName[] = "/tmp/kelvo-bench-XXXXXX";
    if (error || !fs::exists(engine) || !mkdtemp(folderName) || !mkdtemp(smallName)) {
        std::printf("start-up: no engine program beside the bench\n");
        return;
    }
    const fs::path folder = folderName, small = smallName;
    if (fs::exists(DefaultBook)) fs::copy_file(DefaultBook, folder / "book.bk", error);
    std::ofstream(small / ConfigFileName, std::ios::binary) << SmallestTables;
    EngineRun run{}, best{};
    bool ok = true;
    for (int i = 0; i < StartRuns && ok; i++) {
        ok = RunEngine(engine, folder, "quit\n", run);
        if (i == 0 || run.ms < best.ms) best = run;
    }
    const long searchedKb = ok ? PeakAfterSearch(engine, folder, ShortSearch) : -1;
    const long bareKb = ok ? PeakAfterSearch(engine, small, ShortSearch) : -1;
    if (!ok || searchedKb < 0 || bareKb < 0) {
        std::printf("start-up: the engine program failed\n");
    } else {
        const double tablesMb = ConfiguredTableBytes(folder) / 1048576.0;
        std::printf("start-up, default configuration (best of %d runs)\n", StartRuns);
        std::printf("  launch to quit        %6.1f ms  (%.1f ms processor time)\n", best.ms, best.cpuMs);
        std::printf(
            "  resident after a search to depth 8: %.1f MB with %.1f MB of tables configured,"
            " %.1f MB with the smallest tables\n",
            searchedKb / 1024.0, tablesMb, bareKb / 1024.0);
    }
    fs::remove_all(folder, error);
    fs::remove_all(small, error);
}
#endif
