// The configuration file "kelvo.cfg": any bytes, then the settings read from it must lie in their ranges.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "control/config.h"
#include "eval/pawnev.h"
#include "fuzzsupport.h"
#include "knowledge/egtb.h"
#include "search/hash.h"

// Each input replaces the configuration file, ReadConfig turns it into global settings, and the
// first one out of range ends the run through Finding.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool started = (FuzzStartUp(), true);
    (void)started;
    // Must come before the write, since it deletes the files recorded in writtenFiles.
    FuzzReset();
    WriteWorkFile(ConfigFileName, std::string_view(reinterpret_cast<const char*>(data), size));
    ReadConfig();
    // The requested counts are recorded before the fuzz caps shrink them, so an oversized setting
    // still shows here.
    if (requestedHashBuckets < 1 || requestedHashBuckets > MaxHashBuckets) Finding("transposition table size");
    if (requestedPawnHashEntries < 1 || requestedPawnHashEntries > MaxPawnHashEntries) Finding("pawn hash size");
    if (hashSizeUnits < 1) Finding("hash size units");
    if (resignEnabled && (resignThreshold < -32700 || resignThreshold > 32700)) Finding("resignation threshold");
    // Testing empty() first matters: back() on an empty string is undefined.
    if (egtbPath.empty() || (egtbPath.back() != '\\' && egtbPath.back() != '/')) Finding("tablebase folder");
    return 0;
}
