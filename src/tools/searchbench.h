// The search bench: fixed positions searched to a fixed depth through the commands a host sends. Its
// node total is the signature of search and evaluation, the same in every run and on every system.
#pragma once

#include <cstdint>

// The signature every commit keeps; a commit that changes it ends its message with "Bench: N".
inline constexpr std::uint64_t ExpectedSignature = 14904175;

// The depth of the signature.
inline constexpr int BenchDepth = 9;

struct BenchTotals {
    std::uint64_t nodes;
    std::int64_t ms;  // on the wall clock
};

// Sets each position up and searches it to the depth in xboard mode, from tables of the default sizes
// emptied before each position, with a line for each (move, score, nodes, milliseconds).
BenchTotals SearchBench(int depth);

// "kelvo bench": start-up without files, then the signature's search; the last line is
// "<nodes> nodes <nodes per second> nps".
void BenchCommand();
