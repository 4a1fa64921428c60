// Position keys: the random key tables and the keys computed from scratch.
#include "search/hash.h"

#include <cstdio>

#include "board/bitboards.h"
#include "board/init.h"
#include "board/platform.h"

std::uint64_t PieceKeys[12][64];
std::uint64_t EpKeys[64];
std::uint32_t PawnKeysWhite[64], PawnKeysBlack[64];
std::uint64_t SideKey;

static std::uint32_t Random16() { return static_cast<std::uint32_t>(RandomBelow(65536)); }

std::uint64_t Random64() {
    const std::uint32_t d1 = Random16(), d2 = Random16(), d3 = Random16(), d4 = Random16();
    const std::uint64_t high = d1 * 65536u + d4, low = d3 * 65536u + d2;
    return high << 32 | low;
}

std::uint32_t Random32() {
    const std::uint32_t a = Random16();
    return a * 65536u + Random16();
}

void InitKeys() {
    for (int s = 0; s < 64; s++) {
        for (auto& kind : PieceKeys) kind[s] = Random64();
        EpKeys[s] = Random64();
        PawnKeysWhite[s] = Random32();
        PawnKeysBlack[s] = Random32();
    }
    SideKey = Random64();
}

// An occupied square that no piece set holds: the board is inconsistent.
static void ReportBoardError() {
    std::fputs("Error in BitBoards!\n", stdout);
    std::fflush(stdout);
}

std::uint64_t ComputeHashKey(Side side, Square epSquare) {
    std::uint64_t key = 0;
    for (Bitboard set = Occupied; set; set &= SquareClear[LowestBit(set)]) {
        const Square s = LowestBit(set);
        const int piece = PieceOn(s);
        if (piece == 0) ReportBoardError();
        else key ^= PieceKeys[KindIndex(piece)][s];
    }
    if (epSquare != 0) key ^= EpKeys[epSquare];
    if (side == Black) key ^= SideKey;
    return key;
}

std::uint32_t ComputePawnKey() {
    std::uint32_t key = 0;
    for (Bitboard set = WhitePawns | BlackPawns; set; set &= SquareClear[LowestBit(set)]) {
        const Square s = LowestBit(set);
        const int piece = PieceOn(s);
        if (piece == 1) key ^= PawnKeysWhite[s];
        else if (piece == -1) key ^= PawnKeysBlack[s];
        else if (piece == 0) ReportBoardError();
    }
    return key;
}
