// Caps that the fuzz targets put on the work one input can cause: the searches, perft and the sizes of
// the hash tables. Only the fuzz build (KELVO_FUZZ) has them; in every other build each cap is the
// identity and compiles to nothing.
#pragma once

#include <cstdint>

#ifdef KELVO_FUZZ
// Called as a search begins: may shrink its time budget and the nodes between its clock readings.
void FuzzCapSearch();
// The depth, buckets or entries actually used for the ones asked for.
int FuzzCapPerftDepth(int depth);
std::uint32_t FuzzCapHashBuckets(std::uint32_t buckets);
std::uint64_t FuzzCapPawnHashEntries(std::uint64_t entries);
#else
inline void FuzzCapSearch() {}
constexpr int FuzzCapPerftDepth(int depth) { return depth; }
constexpr std::uint32_t FuzzCapHashBuckets(std::uint32_t buckets) { return buckets; }
constexpr std::uint64_t FuzzCapPawnHashEntries(std::uint64_t entries) { return entries; }
#endif
