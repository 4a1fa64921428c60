// Tablebase positions as men lists, the board symmetries, and the index of a position in a table file.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "board/init.h"
#include "board/params.h"

// The table files, as the engine reads them and kelvo-tbgen writes them. A signature lists the first
// side's men, then the second's ("KRKN"), and covers positions of at most TablebaseMaxMen men.
// Byte tables, "<signature>.ftw" with the first side to move and ".ftb" with the second, hold an entry
// a position: 1..TableLongestMate the moves to mate (the first side mating in the ".ftw" table, being
// mated in the ".ftb" one), 0 or a draw mark no win, TableMated the side to move checkmated, and
// TableNoPosition where the index holds no legal position.
// Bit tables, "<signature>.bbw" and ".bbb", hold a bit an entry, set where the first side wins; those
// of a pawn against a piece come in two halves, "AB" and "CD" after the signature (see CdIndexOffset).
inline constexpr int TablebaseMaxMen = 4;
inline constexpr int TableLongestMate = 99;
inline constexpr int TableDrawMark = 123, TableOtherDrawMark = 125;
inline constexpr int TableMated = 126;
inline constexpr int TableNoPosition = 127;
inline constexpr const char* ByteTableExtension[2] = {".ftw", ".ftb"};
inline constexpr const char* BitTableExtension[2] = {".bbw", ".bbb"};
inline constexpr const char* PawnTableHalf[2] = {"AB", "CD"};

// Entries of the four index spaces.
inline constexpr int PawnlessEntries3 = TriangleKingPairs * 64;    // king pair, one man
inline constexpr int PawnlessEntries4 = TriangleKingPairs * 4096;  // king pair, two men
inline constexpr int PawnSlotStride3 = LegalKingPairs;             // every legal king pair
inline constexpr int PawnSlotStride4 = LegalKingPairs * 64;        // every legal king pair, one more man
inline constexpr int PawnSlots = 24;
inline constexpr int PawnEntries3 = PawnSlotStride3 * PawnSlots;
inline constexpr int PawnEntries4 = PawnSlotStride4 * PawnSlots;
// The split pawn bit tables: slots 0-11 (pawn on files a, b, g, h) and 12-23 (files c, d, e, f).
inline constexpr int CdIndexOffset = 12 * PawnSlotStride4;

// A side's material as one number, the code that tells the tables apart: queens, rooks, bishops,
// knights and pawns in four bits each, by piece type (pawns lowest; the king counts nothing).
inline constexpr std::array<int, 7> MaterialWeight = {0, 1, 1 << 4, 1 << 8, 1 << 12, 1 << 16, 0};

struct Man {
    int pieceType;  // 1 pawn .. 6 king; 0 ends the list
    Square square;
};

// One side's men: the king first, then queens, rooks, bishops, knights and pawns, each kind in
// increasing square order; a man of type 0 follows the last.
using MenList = std::array<Man, 5>;
inline constexpr int MenListCapacity = 4;  // men a list holds before its end mark

// Square transforms: 0 identity, 1 a1-h8 reflection, 2 quarter turn, 3 top-bottom mirror, 4 half turn,
// 5 a8-h1 reflection, 6 quarter turn the other way, 7 left-right mirror.
inline constexpr int ReflectA1H8 = 1, MirrorTopBottom = 3, MirrorLeftRight = 7;

// For the first side's king square, the transform that brings it into the triangle a1-d1-d4.
extern const std::array<int, 64> TriangleTransform;
// A pawn on files a-d, ranks 2-7: 6 * (file - 1) + (rank - 2); -2 on files e-h; -1 on ranks 1 and 8.
extern const std::array<int, 64> PawnSlot;

// The men of the board position: one list for White, one for Black. A side with more men than a list
// holds keeps its first ones, which no table matches.
void BuildMenLists(MenList& white, MenList& black);

// The number of men in the list, the king included.
int MenCount(const MenList& list);

// Square s moved by transform t (0..7).
Square TransformSquare(Square s, int t);

// Index of a pawnless position in the table whose first side is first; NotInTable when it has none.
int PawnlessIndex(const MenList& first, const MenList& second);

// Index of a position with one pawn, or a pawn a side, in the table whose first side is first, or
// NotInTable. flip: the first side is Black on the board, so the position is mirrored top to bottom first.
int PawnIndex(const MenList& first, const MenList& second, bool flip);

// The letters of the first list followed by those of the second ("KRKN").
std::string SignatureName(const MenList& first, const MenList& second);

// Entry i of a bit table: bit i mod 8 of byte i div 8; a table of n entries takes n / 8 bytes.
inline bool TableBit(const std::uint8_t* table, int index) { return (table[index >> 3] >> (index & 7)) & 1; }
inline void SetTableBit(std::uint8_t* table, int index) {
    table[index >> 3] |= static_cast<std::uint8_t>(1 << (index & 7));
}
inline constexpr int BitTableBytes(int entries) { return entries / 8; }
