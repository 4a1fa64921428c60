// Retrograde analysis of one material class into distances to mate for both sides to move.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "tblayout.h"

// A solved entry, from the side to move's point of view: 0 a draw, 1 + p where p is the number of plies
// to mate (odd: the side to move mates, even: it is mated, 0: it is checkmated now).
inline constexpr std::uint8_t DrawValue = 0;
inline constexpr std::uint8_t IllegalValue = 255;
inline bool IsWin(std::uint8_t value) { return value != DrawValue && value != IllegalValue && (value - 1) % 2 == 1; }
inline bool IsLoss(std::uint8_t value) { return value != DrawValue && value != IllegalValue && (value - 1) % 2 == 0; }
inline int Plies(std::uint8_t value) { return value - 1; }

// A class solved in the index space of its own signature, every index filled, for both sides to move.
struct SolvedTable {
    Layout layout;
    std::vector<std::uint8_t> values[2];
};

// What a solve is doing, for the progress display.
struct SolveProgress {
    std::atomic<int> permille{0};  // of the first pass over the positions
    std::atomic<int> ply{-1};      // the mate distance being spread, once that pass is done
};

// The classes every table of the engine comes from, each under the signature whose files it writes
// first, in an order where every class comes after those its captures and promotions lead to.
const std::vector<std::string>& AllClasses();

// The class of a signature in either orientation ("KNKR" is "KRKN"), or "" for none.
std::string ClassOfSignature(std::string_view signature);

// The classes a class's captures and promotions lead to.
std::vector<std::string> ClassDependencies(const std::string& name);

// Solves the class; the tables of its dependencies must be given (found by name). False with a reason
// when something needed is missing or a distance goes past what a byte holds.
bool SolveClass(const std::string& name, const std::vector<const SolvedTable*>& dependencies, SolvedTable& table,
                SolveProgress& progress, std::string& error);

// The solved value of a position of at most four men in any of the given tables (either orientation);
// a position without men besides the kings is a draw. False when no table holds its material.
bool LookUpValue(const std::vector<const SolvedTable*>& tables, const TbPosition& pos, std::uint8_t& value);
