/*
 * Checks which settings ReadConfig takes from its file and when it replaces that file. Each case
 * puts a text in a temporary folder, runs ReadConfig there, then compares the global hash,
 * resignation and path settings and the file left behind. A missing or very short file must turn
 * into the default text, while a longer one must stay byte for byte the same.
 */
#include "control/config.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "eval/pawnev.h"
#include "helpers.h"
#include "knowledge/egtb.h"
#include "search/hash.h"

// Runs ReadConfig in a fresh folder holding the given file text (none when null); the file afterwards.
static std::string ReadConfigWith(const char* text) {
    namespace fs = std::filesystem;
    const fs::path home = fs::current_path();
    const fs::path folder = fs::temp_directory_path() / ("kelvo-config-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    // ReadConfig is given no path, so the working directory must be the new folder before the file
    // is written and read.
    fs::current_path(folder);
    if (text) std::ofstream(ConfigFileName, std::ios::binary) << text;
    ReadConfig();
    std::stringstream written;
    written << std::ifstream(ConfigFileName, std::ios::binary).rdbuf();
    fs::current_path(home);
    fs::remove_all(folder);
    return written.str();
}

static const std::string DefaultFile =
    "HashSize=1048576\r\n;1 unit=32 bytes. Default=32M\r\nPSize=262144\r\n;1 unit=16 bytes. Default=4M\r\n"
    "Resign=750\r\nEGTB_path=\\\r\n; Default  (\\) - in engine folder\r\n";

struct Config : FreshEngine {};

TEST_F(Config, MissingOrShortFilesAreReplacedByTheDefaults) {
    for (const char* text : {static_cast<const char*>(nullptr), "HashSize=4096\r\nResign=0\r\n"}) {
        EXPECT_EQ(ReadConfigWith(text), DefaultFile);
        EXPECT_EQ(hashBuckets, 262144u);
        EXPECT_EQ(pawnHashEntries, 262144u);
        EXPECT_TRUE(resignEnabled);
        EXPECT_EQ(resignThreshold, 750);
        EXPECT_EQ(egtbPath, "\\");
    }
}

TEST_F(Config, SettingsFromTheFile) {
    const std::string padding = std::string(";").append(120, '=').append("\r\n");  // longer than a short file
    struct Case {
        std::string text;
        std::uint32_t buckets;
        std::uint32_t pawnEntries;
        bool resign;
        std::string path;
    };
    // Four HashSize units make one bucket: 4096 gives 1024, while 3 gives 0 and is raised to 1. A
    // missing Resign turns resigning off, and a path without a closing separator gains a
    // backslash.
    const Case cases[] = {
        {padding + "HashSize=4096\r\nPSize=1024\r\nResign=500\r\nEGTB_path=C:\\tb\r\n", 1024, 1024, true, "C:\\tb\\"},
        {padding + "HashSize=4096\nResign=0\nEGTB_path=/srv/tb/\n", 1024, 1, false, "/srv/tb/"},
        {padding + "HashSize=3\r\nPSize=0\r\n", 1, 1, false, "\\"},        // at least one slot each
        {padding + "HashSize=-9\r\nPSize=1000\r\n", 1, 512, false, "\\"},  // down to a power of two
        {padding + "HashSize=lots\r\nPSize=2x\r\nResign=much\r\n", 1, 1, false, "\\"},
        {padding + "hashsize=4096\r\n", 1, 1, false, "\\"},  // keys are case-sensitive
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        egtbPath.assign(1, '\\');
        EXPECT_EQ(ReadConfigWith(c.text.c_str()), c.text);  // a usable file is never rewritten
        EXPECT_EQ(hashBuckets, c.buckets);
        EXPECT_EQ(hashMask, c.buckets - 1);
        EXPECT_EQ(pawnHashEntries, c.pawnEntries);
        EXPECT_EQ(pawnHashMask, c.pawnEntries - 1);
        EXPECT_EQ(resignEnabled, c.resign);
        EXPECT_EQ(egtbPath, c.path);
    }
    // The last row leaves both tables with a single slot, so new ones are allocated before a later
    // test in this process uses them.
    AllocateHash(1024);
    AllocatePawnHash(4096);
}
