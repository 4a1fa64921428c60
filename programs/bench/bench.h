// The benchmark program: each part measures one subsystem and prints its figures.
#pragma once

#include <cstdint>

#include "tools/searchbench.h"

// The size of a run: the full figures, or the short fixed workload that the profile-guided build
// trains on and that instruction-count profiles measure.
enum class BenchSize { Full, Short };

// Leaves per second of perft without bulk counting, best of three runs.
void BenchPerft(BenchSize size);
// Full evaluations per second over fixed positions, with the pawn hash warm and cold.
void BenchEvaluation(BenchSize size);
// The default book's size and lines, and microseconds per probe from the start position and deeper.
void BenchBook();
// The engine's search bench, at its own depth for the full size; returns the total node count, the
// signature of search and evaluation at the full size.
std::uint64_t BenchSearch(BenchSize size);
// In-memory tablebase probes per second on the tables of play/, and root reads from disk per second.
void BenchTablebases();
// The engine program's start-up time and its resident memory beside the tables it is configured for.
void BenchStartUp();
