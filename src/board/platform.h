// The few services the engine asks of the operating system: output handle, clock, random draws, memory
// for the hash tables, and the shape of file names.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

// Remembers the process's standard-output handle; called once, first thing at start-up.
void OpenOutput();

// Writes the bytes to the standard-output handle at once, without buffering and without any line-end
// translation: a line feed goes out as the one byte 10 on every system.
void WriteOutput(std::string_view bytes);

// xboard interfaces interrupt their engines with SIGINT; in xboard mode it must not end the program.
void IgnoreInterruptSignal();

// Milliseconds on a monotonic clock.
std::int64_t NowMs();

// Milliseconds of processor time this process has used (the figures of a busy machine).
std::int64_t ProcessorMs();

// A seed taken from the time of day: different in every run.
std::uint32_t ClockSeed();
void SeedRandom(std::uint32_t seed);

// A uniform integer in 0 .. n - 1 (n >= 1). One seed gives the same draws with every compiler and
// standard library.
int RandomBelow(int n);

// The memory of one hash table, given by ZeroedTable and freed when replaced or reset.
struct FreeTable {
    void operator()(void* memory) const { std::free(memory); }
};
using TableStore = std::unique_ptr<void, FreeTable>;

// Zero-filled memory for count entries of entryBytes bytes, the first on a multiple of alignment bytes,
// held by store in place of what it held before (which is freed first); nullptr when the system has too
// little. The system hands such memory out as zero pages without touching them (in WebAssembly, the
// part of it the heap never used before): a table costs neither time nor resident memory before it is
// written to.
void* ZeroedTable(TableStore& store, std::size_t count, std::size_t entryBytes, std::size_t alignment);

// Sizes a hash table: the largest power of two not above wanted, brought into 1 .. most, halved while
// allocate(count) finds too little memory. The count allocate took, or 1 when not even two entries could
// be had: the table then falls back on the one entry built into the program.
template <class Allocate>
std::uint64_t AllocateHalving(std::uint64_t wanted, std::uint64_t most, Allocate allocate) {
    for (std::uint64_t count = std::bit_floor(std::clamp<std::uint64_t>(wanted, 1, most)); count > 1; count /= 2)
        if (allocate(count)) return count;
    return 1;
}

// The system's folder separator, and whether its file system finds a file under any letter case.
#ifdef _WIN32
inline constexpr char FolderSeparator = '\\';
inline constexpr bool FileNamesIgnoreCase = true;
#else
inline constexpr char FolderSeparator = '/';
inline constexpr bool FileNamesIgnoreCase = false;
#endif

// A folder name with either separator, "\" or "/", written with the system's own; when not empty, it
// ends with a separator, ready to have a file name appended.
std::string NativeFolder(std::string_view folder);
