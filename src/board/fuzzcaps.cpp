// The fuzz build's caps for the programs that are not fuzz targets: none. The fuzz targets define their
// own, which take the place of these weak ones.
#include "board/fuzzcaps.h"

#ifdef KELVO_FUZZ
[[gnu::weak]] void FuzzCapSearch() {}
[[gnu::weak]] int FuzzCapPerftDepth(int depth) { return depth; }
[[gnu::weak]] std::uint32_t FuzzCapHashBuckets(std::uint32_t buckets) { return buckets; }
[[gnu::weak]] std::uint64_t FuzzCapPawnHashEntries(std::uint64_t entries) { return entries; }
#endif
