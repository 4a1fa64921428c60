// What the fuzz targets share.
#include "fuzzsupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "board/init.h"
#include "board/platform.h"
#include "boardcheck.h"
#include "control/config.h"
#include "control/engine.h"
#include "control/gamerecord.h"
#include "control/timectl.h"
#include "control/x.h"
#include "eval/pawnev.h"
#include "knowledge/book.h"
#include "knowledge/egtb.h"
#include "movegen/captures.h"
#include "movegen/genmoves.h"
#include "movegen/make.h"
#include "search/hash.h"

namespace fs = std::filesystem;

std::uint64_t requestedHashBuckets;
std::uint64_t requestedPawnHashEntries;

static fs::path workFolder;
static std::vector<std::string> writtenFiles;

// The linker's --wrap routes the engine's calls of these through the caps below.
extern "C" {
Move __real__Z5Thinkv();
void __real__Z12AllocateHashj(std::uint32_t buckets);
std::uint32_t __real__Z16AllocatePawnHashm(std::uint64_t entries);
void __real__Z5Perftii(int side, int depth);
Move __wrap__Z5Thinkv();
void __wrap__Z12AllocateHashj(std::uint32_t buckets);
std::uint32_t __wrap__Z16AllocatePawnHashm(std::uint64_t entries);
void __wrap__Z5Perftii(int side, int depth);

// A search whose first clock reading, after FuzzSearchNodes moves made, finds the budget spent. The depth
// limit is left as the commands set it; no extra time is granted.
Move __wrap__Z5Thinkv() {
    clockCheckInterval = FuzzSearchNodes;
    moveTimeBudget = 0;
    extraTimeAllowed = false;
    return __real__Z5Thinkv();
}

void __wrap__Z12AllocateHashj(std::uint32_t buckets) {
    requestedHashBuckets = buckets;
    __real__Z12AllocateHashj(std::min(buckets, FuzzHashBuckets));
}

std::uint32_t __wrap__Z16AllocatePawnHashm(std::uint64_t entries) {
    requestedPawnHashEntries = entries;
    return __real__Z16AllocatePawnHashm(std::min(entries, FuzzPawnHashEntries));
}

void __wrap__Z5Perftii(int side, int depth) { __real__Z5Perftii(side, std::min(depth, 2)); }
}

static void RemoveWorkFolder() {
    std::error_code error;
    if (!workFolder.empty()) fs::remove_all(workFolder, error);
}

void FuzzStartUp() {
    char folder[] = "/tmp/kelvo-fuzz-XXXXXX";
    if (!mkdtemp(folder)) Finding("no temporary folder");
    workFolder = folder;
    fs::current_path(workFolder);
    std::atexit(RemoveWorkFolder);
    InitMasks();
    InitTables();
    InitPawnMasks();
    InitKeys();
    AllocateHash(FuzzHashBuckets);
    AllocatePawnHash(FuzzPawnHashEntries);
    FuzzReset();
}

void FuzzReset() {
    for (const std::string& file : writtenFiles) std::remove(file.c_str());
    writtenFiles.clear();
    SeedRandom(1);
    LoadBookFile("");
    bookLoaded = false;
    egtbPath = "\\";
    tablebasesPresent = false;
    UnloadTablebases();
    uciMode = xboardMode = editMode = forceMode = false;
    engineToMove = quitRequested = false;
    resignEnabled = false;
    SetTimeDefaults();
    depthLimited = false;
    NewGame();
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
