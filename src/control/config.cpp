// The configuration file "kelvo.cfg": table sizes, resignation, the tablebase folder.
#include "control/config.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "control/tokens.h"
#include "eval/pawnev.h"
#include "knowledge/egtb.h"
#include "search/hash.h"

// Turns a text file of key=value settings into globals and allocated tables. ReadConfig resets the
// hash size and the resignation switch, rewrites an unusable file, then passes each line to
// ReadConfigLine. Most values go straight into globals, while the pawn hash size waits in a local
// ConfigValues. Both tables are allocated once, after the last line, so the order of different
// keys does not matter and a repeated key takes its last accepted value.
std::int64_t hashSizeUnits;
int resignThreshold = DefaultResignThreshold;
bool resignEnabled;

// A file this short cannot hold the settings: it is replaced by the default file.
static constexpr std::uintmax_t ShortestConfigFile = 111;

static constexpr const char* DefaultConfigLines[7] = {
    "HashSize=1048576",
    ";1 unit=32 bytes. Default=32M",
    "PSize=262144",
    ";1 unit=16 bytes. Default=4M",
    "Resign=750",
    "EGTB_path=\\",
    "; Default  (\\) - in engine folder",
};

static void WriteDefaultConfig() {
    std::ofstream file(ConfigFileName, std::ios::binary | std::ios::trunc);
    for (const char* line : DefaultConfigLines) file << line << "\r\n";
}

namespace {

struct ConfigValues {
    std::int64_t pawnHashSize = 1;
};

}  // namespace

// Keys must match exactly, including case. A line such as ";1 unit=32 bytes. Default=32M" does
// contain "=", but its key is ";1 unit", which matches nothing, so it has no effect.
static void ReadConfigLine(std::string_view line, ConfigValues& values) {
    // The file is read in binary mode, so the "\r" of each line ending is still there and would
    // otherwise become part of the tablebase folder.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return;
    const std::string_view key = line.substr(0, equals), value = line.substr(equals + 1);
    // A whole value that is a decimal integer; anything else leaves the setting as it was.
    std::int64_t number = 0;
    if (key == "HashSize" && ParseInteger(value, number)) hashSizeUnits = number;
    else if (key == "PSize" && ParseInteger(value, number)) values.pawnHashSize = number;
    else if (key == "Resign" && ParseInteger(value, number) && number >= -MateScore && number <= MateScore) {
        // Zero only switches resignation off and leaves the threshold alone; 750 switches it on
        // and becomes the threshold.
        resignEnabled = number != 0;
        if (number != 0) resignThreshold = static_cast<int>(number);
    } else if (key == "EGTB_path") {
        SetEgtbPath(value);
    }
    if (hashSizeUnits <= 0) hashSizeUnits = 1;
}

static bool ConfigFileUsable() {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(ConfigFileName, error);
    // On failure file_size returns the largest uintmax_t, which would pass the length test, so the
    // error must be checked as well. The default file comes to 153 bytes and passes.
    return !error && size >= ShortestConfigFile;
}

void SetEgtbPath(std::string_view folder) {
    egtbPath = folder.empty() ? EngineFolderPath : std::string(folder);
    if (egtbPath.back() != '\\' && egtbPath.back() != '/') egtbPath += '\\';
}

void ReadConfig() {
    ConfigValues values;
    hashSizeUnits = 1;
    resignEnabled = false;
    if (!ConfigFileUsable()) WriteDefaultConfig();
    // A folder that cannot hold the file still gets the default settings, from memory.
    if (ConfigFileUsable()) {
        std::ifstream file(ConfigFileName, std::ios::binary);
        for (std::string line; std::getline(file, line);) ReadConfigLine(line, values);
    } else {
        for (const char* line : DefaultConfigLines) ReadConfigLine(line, values);
    }
    // Four units make one bucket: 1048576 units give 262144 buckets, and a single unit divides to
    // 0 and is raised to 1. Clamping in 64 bits comes before the narrowing casts below, so a huge
    // number in the file cannot wrap to a small size.
    const std::int64_t buckets = std::clamp<std::int64_t>(hashSizeUnits / 4, 1, MaxHashBuckets);
    const std::int64_t pawnEntries = std::clamp<std::int64_t>(values.pawnHashSize, 1, MaxPawnHashEntries);
    AllocateHash(static_cast<std::uint32_t>(buckets));
    AllocatePawnHash(static_cast<std::uint64_t>(pawnEntries));
}
