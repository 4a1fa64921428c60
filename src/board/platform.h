// The few services the engine asks of the operating system: output handle, clock, random draws, and
// the shape of file names.
#pragma once

#include <cstdint>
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
