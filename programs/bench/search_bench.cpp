// Search speed and signature: the engine's search bench, with the time the processor spent on it.
#include <cstdio>

#include "bench.h"
#include "board/platform.h"

static constexpr int ShortDepth = 7;

std::uint64_t BenchSearch(BenchSize size) {
    const int depth = size == BenchSize::Full ? BenchDepth : ShortDepth;
    std::printf("search to depth %d through setboard and go, tables emptied before each position\n", depth);
    std::fflush(stdout);  // the engine's own lines are written unbuffered
    // Processor time as well: on a busy machine the clock on the wall runs ahead of the search.
    const std::int64_t cpuStart = ProcessorMs();
    const BenchTotals totals = SearchBench(depth);
    const double cpuSeconds = static_cast<double>(ProcessorMs() - cpuStart) / 1000.0;
    std::printf("  %s %llu nodes, %lld ms, %.2f M nodes/s (%.2f M per processor second)\n",
                size == BenchSize::Full ? "signature" : "total", static_cast<unsigned long long>(totals.nodes),
                static_cast<long long>(totals.ms),
                totals.ms > 0 ? static_cast<double>(totals.nodes) / static_cast<double>(totals.ms) / 1000.0 : 0.0,
                cpuSeconds > 0 ? static_cast<double>(totals.nodes) / cpuSeconds / 1e6 : 0.0);
    return totals.nodes;
}
