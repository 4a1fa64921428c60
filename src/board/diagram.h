// Board-shaped tables written as diagrams, and the mirrors through which Black reads them.
#pragma once

#include <array>

#include "board/params.h"

using SquareTable = std::array<int, 64>;

// The diagram lists rank 8 first, files a..h left to right; the table is indexed by square (a1 = 0).
consteval SquareTable FromDiagram(const SquareTable& diagram) {
    SquareTable table{};
    for (int i = 0; i < 64; i++) table[(7 - i / 8) * 8 + i % 8] = diagram[i];
    return table;
}

// The table mirrored left to right: a square reads the entry of its rank at file 9 - file.
consteval SquareTable MirrorFiles(const SquareTable& table) {
    SquareTable mirrored{};
    for (int s = 0; s < 64; s++) mirrored[s] = table[(s & 56) + 7 - (s & 7)];
    return mirrored;
}

// A square by its name, "a1" .. "h8".
consteval Square SquareOf(const char* name) { return (name[1] - '1') * 8 + (name[0] - 'a'); }

// Tables are written for White; Black reads a square table at 63 - square (ranks and files mirrored)
// and a by-rank table at 9 - rank. A square named for White is Black's with the ranks alone mirrored.
template <Side S>
constexpr Square MirrorRanksAndFiles(Square s) {
    return S == White ? s : 63 - s;
}
template <Side S>
constexpr Square MirrorRanks(Square s) {
    return S == White ? s : s ^ 56;
}
template <Side S>
constexpr int RelativeRank(int rank) {
    return S == White ? rank : 9 - rank;
}
