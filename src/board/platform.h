// The few services the engine asks of the operating system: output handle, clock, random draws.
#pragma once

#include <cstdint>
#include <string_view>

// Remembers the process's standard-output handle; called once, first thing at start-up.
void OpenOutput();

// Writes the bytes to the standard-output handle at once, without buffering.
void WriteOutput(std::string_view bytes);

// xboard interfaces interrupt their engines with SIGINT; in xboard mode it must not end the program.
void IgnoreInterruptSignal();

// Milliseconds on a monotonic clock.
std::int64_t NowMs();

void SeedRandomFromClock();
void SeedRandom(std::uint32_t seed);

// A uniform integer in 0 .. n - 1 (n >= 1).
int RandomBelow(int n);
