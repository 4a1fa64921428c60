// The engine's table files written from a solved class, and the summary of a class.
#pragma once

#include <string>
#include <vector>

#include "tbsolve.h"

// The byte-table signatures of a class: its own and, where the engine reads one, the reverse one.
std::vector<std::string> ByteSignatures(const std::string& className);

// The bit-table files of a class ("KRKN.bbw", "KPKNAB.bbb" ...).
std::vector<std::string> BitFileNames(const std::string& className);

// Writes every file of the class into folder (ending with a separator, or empty); false with a reason.
bool WriteClassFiles(const SolvedTable& table, const std::string& folder, std::string& error);

// One line: wins, draws and losses for each side to move, and the longest mate.
std::string ClassSummary(const SolvedTable& table);

// A byte-table entry for the signature's first side (the format is egtbindex.h's): the moves it mates
// in, TableMated where the second side to move is checkmated, 0 no win for it, TableNoPosition no
// position. firstToMove picks the ".ftw" table.
int ByteEntry(std::uint8_t value, bool firstToMove);

// A bit-table entry: the signature's first side wins.
bool BitEntry(std::uint8_t value, bool firstToMove);

// The solved value of an entry of another orientation's signature (side 0 of its own first side).
std::uint8_t OrientedValue(const SolvedTable& table, const Layout& layout, int index, int toMove);
