// What the fuzz targets share.
#include "fuzzsupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "board/fuzzcaps.h"
#include "board/platform.h"
#include "boardcheck.h"
#include "control/config.h"
#include "control/engine.h"
#include "control/fen.h"
#include "control/gamerecord.h"
#include "control/timectl.h"
#include "control/x.h"
#include "eval/pawnev.h"
#include "knowledge/book.h"
#include "knowledge/egtb.h"
#include "movegen/captures.h"
#include "movegen/genmoves.h"
#include "movegen/make.h"
#include "movegen/perft.h"
#include "search/hash.h"
#include "search/think.h"

namespace fs = std::filesystem;

std::uint64_t requestedHashBuckets;
std::uint64_t requestedPawnHashEntries;

static fs::path workFolder;
static std::vector<std::string> writtenFiles;

// The caps the engine calls in the fuzz build (board/fuzzcaps.h). A search's first clock reading, after
// FuzzSearchNodes moves made, finds its budget spent; the depth limit is left as the commands set it, and
// no extra time is granted.
void FuzzCapSearch() {
    clockCheckInterval = FuzzSearchNodes;
    moveTimeBudget = 0;
    extraTimeAllowed = false;
}

int FuzzCapPerftDepth(int depth) { return std::min(depth, 2); }

std::uint32_t FuzzCapHashBuckets(std::uint32_t buckets) {
    requestedHashBuckets = buckets;
    return std::min(buckets, FuzzHashBuckets);
}

std::uint64_t FuzzCapPawnHashEntries(std::uint64_t entries) {
    requestedPawnHashEntries = entries;
    return std::min(entries, FuzzPawnHashEntries);
}

static void RemoveWorkFolder() {
    std::error_code error;
    if (!workFolder.empty()) fs::remove_all(workFolder, error);
}

// The caps apply only where the engine calls them: a new way into the search or the allocations that
// passes them by, or a build without them (the engine's own weak definitions linked in place of these),
// would escape them silently, and the fuzzers would search and allocate at full size. So every way in that
// the targets take is tried once, and an escape ends the run.
static void CheckTableCaps(const char* way, std::uint64_t buckets, std::uint64_t pawnEntries) {
    if (requestedHashBuckets != buckets || hashBuckets > FuzzHashBuckets)
        Finding(std::string("the transposition table cap missed ") + way);
    if (requestedPawnHashEntries != pawnEntries || pawnHashEntries > FuzzPawnHashEntries)
        Finding(std::string("the pawn hash cap missed ") + way);
}

// The most nodes a capped search makes: the root moves ordered, then the moves up to the first clock
// reading. Uncapped, the searches below make hundreds of thousands in their two seconds.
static constexpr std::uint64_t MostCappedSearchNodes = 64 * FuzzSearchNodes;

static void CheckSearchCap(const char* way) {
    if (nodeCount == 0 || nodeCount > MostCappedSearchNodes)
        Finding(std::string("the search cap missed ") + way + ": " + std::to_string(nodeCount) + " nodes");
}

static void CheckCaps() {
    requestedHashBuckets = requestedPawnHashEntries = 0;
    StartUpWithoutFiles();
    CheckTableCaps("start-up", StartHashBuckets, DefaultPawnHashEntries);
    ReadConfig();
    std::remove(ConfigFileName);
    CheckTableCaps("the configuration file", StartHashBuckets, DefaultPawnHashEntries);
    ExecuteCommand("uci");
    CheckTableCaps("uci", 32768, 262144);
    ExecuteCommand("setoption name Hash value 64");
    ExecuteCommand("setoption name Phash value 8");
    CheckTableCaps("setoption", 64 << 13, 8 << 16);
    // A middlegame, to depth 20, with two seconds for the move.
    static constexpr const char* Fen = "r1bq1rk1/ppp2ppp/2np1n2/2b1p3/2B1P3/2NP1N2/PPP2PPP/R1BQ1RK1 w - -";
    ExecuteCommand(std::string("position fen ") + Fen);
    ExecuteCommand("go depth 20 movetime 2000");
    PlayEngineMove();
    CheckSearchCap("the engine's move");
    WriteWorkFile("caps.epd", std::string(Fen) + " bm Bg5;\n");
    ExecuteCommand("epdtest " + WorkFile("caps.epd") + " 2");
    CheckSearchCap("epdtest");
    SetupFromFen(Fen);
    Think();
    CheckSearchCap("a direct search");
    uciMode = false;
    NewGame();
    ExecuteCommand("perft 6");
    if (perftNodes != 400) Finding("the perft cap missed the perft command");
}

void FuzzStartUp() {
    char folder[] = "/tmp/kelvo-fuzz-XXXXXX";
    if (!mkdtemp(folder)) Finding("no temporary folder");
    workFolder = folder;
    fs::current_path(workFolder);
    std::atexit(RemoveWorkFolder);
    CheckCaps();
    FuzzReset();
}

void FuzzReset() {
    for (const std::string& file : writtenFiles) std::remove(file.c_str());
    writtenFiles.clear();
    ResetEngineState();
}

std::string WorkFile(std::string_view name) { return (workFolder / name).string(); }

void WriteWorkFile(std::string_view name, std::string_view bytes) {
    writtenFiles.push_back(WorkFile(name));
    std::ofstream(writtenFiles.back(), std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string_view> InputLines(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

void Finding(const std::string& what) {
    std::fprintf(stderr, "finding: %s\n", what.c_str());
    std::fflush(stderr);
    RemoveWorkFolder();
    std::abort();
}

void CheckGamePosition(std::string_view after) {
    const std::string faults = GamePositionFaults();
    if (!faults.empty()) Finding("after \"" + std::string(after) + "\": " + faults);
}

std::vector<std::uint32_t> LegalMoves(int ply) {
    GenerateCaptures(sideToMove, ply);
    GenerateQuiet(sideToMove, ply);
    std::vector<std::uint32_t> moves;
    for (const Move* list : {CaptureList[ply], QuietList[ply]})
        for (Move i = 1; i <= list[0]; i++) {
            if (MakeMove(sideToMove, list[i], ply)) moves.push_back(list[i]);
            UnmakeMove(sideToMove, list[i]);
        }
    return moves;
}
