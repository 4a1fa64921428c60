// Position-independent tables, built once at start-up and read-only afterwards.
#pragma once

#include <array>

#include "board/params.h"

// Castling: the squares between king and rook, which must be empty.
inline constexpr Bitboard WhiteShortPath = (Bitboard{1} << 5) | (Bitboard{1} << 6);
inline constexpr Bitboard WhiteLongPath = (Bitboard{1} << 1) | (Bitboard{1} << 2) | (Bitboard{1} << 3);
inline constexpr Bitboard BlackShortPath = WhiteShortPath << 56;
inline constexpr Bitboard BlackLongPath = WhiteLongPath << 56;

// An entry, or an index, that a table does not hold.
inline constexpr int NotInTable = 1000000000;

// The initialised layout tables of the rotated occupancies: for each bit of the rotated set, its square.
extern const std::array<int, 64> Rot90Map, RotA1H8Map, RotA8H1Map;
extern const std::array<int, 64> DiagA1H8Shift, DiagA8H1Shift;
extern const std::array<int, 64> DiagA1H8Length, DiagA8H1Length;
extern const std::array<int, 64> DiagA1H8Place, DiagA8H1Place;
extern const std::array<int, 64> CastleMask;

extern Bitboard SquareBit[64], SquareClear[64];
extern Bitboard SquareBitRot90[64], SquareBitRotA1H8[64], SquareBitRotA8H1[64];

struct MailboxEntry {
    int onBoard;
    int square;
};

// FileOf and RankOf number the files and ranks 1..8 (file a, rank 1 = 1), as the evaluation's tables by
// file and by rank do (their index 0 is unused); code that compares a file or a rank uses these numbers.
// FileIndex and RankIndex count 0..7 for square arithmetic only: a square is 8 * RankIndex + FileIndex.
extern int FileOf[64], RankOf[64], FileIndex[64], RankIndex[64];
extern int SquareCode[64];
extern int BookSquareCode[89];
extern MailboxEntry Mailbox[120];

extern Bitboard FileMask[9], RankMask[9];
extern Bitboard NotFileA, NotFileH, QueenSideFiles, KingSideFiles, Ranks2And7;
extern Bitboard LightSquares, DarkSquares, LowerTriangle;

extern Bitboard KingAttacks[64], KnightAttacks[64];
extern Bitboard BlackPawnAttackers[64], WhitePawnAttackers[64];
extern Bitboard RookLines[64], BishopLines[64];
extern Bitboard Between[64][64];
extern int Direction[64][64];
extern int Distance[64][64];

// Slider attacks along one line, indexed by the occupancy of the line's inner squares only: the end
// squares block nothing beyond them, so six bits suffice and the four tables stay small enough for the
// fast caches. The shift brings those bits to the bottom of the (rotated) occupancy. A line of fewer
// than eight squares has fewer inner squares than the code has bits, and its entries are the same for
// every value of the bits beyond them, so every lookup takes the low six bits without a mask.
inline constexpr int InnerLineCodes = 64;
extern Bitboard RankAttacks[64][InnerLineCodes], FileAttacks[64][InnerLineCodes];
extern Bitboard DiagA1H8Attacks[64][InnerLineCodes], DiagA8H1Attacks[64][InnerLineCodes];
extern int RankInnerShift[64], FileInnerShift[64];
extern int DiagA1H8InnerShift[64], DiagA8H1InnerShift[64];

extern Bitboard AdjacentFiles[64], FileAbove[64], FileBelow[64];
extern Bitboard AdjacentBelow[64], AdjacentAbove[64];
extern Bitboard PassedMaskWhite[64], PassedMaskBlack[64];

extern Bitboard SquaresG1H1, SquaresA1B1, SquaresG8H8, SquaresA8B8;
extern Bitboard SquaresH2H3, SquaresA2A3, SquaresH6H7, SquaresA6A7;
extern Bitboard SquaresF2G3H2, SquaresA2B3C2, SquaresF7G6H7, SquaresA7B6C7;
extern Bitboard CrossB2, CrossG2, CrossB7, CrossG7;
extern Bitboard WhiteCornerZone[8], BlackCornerZone[8];

// Tablebase king-pair numbering; NotInTable where a pair is not counted. KingPairIndex numbers the pairs
// whose first king stands in the a1-d1-d4 triangle (with the second king in LowerTriangle when the first
// is on the a1-h8 diagonal), KingPairOrdinal every pair of kings apart.
inline constexpr Bitboard A1H8Diagonal = 0x8040201008040201ull;
inline constexpr int TriangleKingPairs = 462;
inline constexpr int LegalKingPairs = 3612;
extern int TriangleIndex[64];
extern int KingPairIndex[10][64];
extern int KingPairOrdinal[64][64];

// The pawn masks as side S sees them: the squares its pawns attack s from, the file ahead of s, the
// neighbouring files ahead of and behind s, and the squares an enemy pawn must not hold for a pawn
// of S on s to be passed.
// clang-format off
template <Side S> inline Bitboard PawnAttackers(Square s) { return (S == White ? WhitePawnAttackers : BlackPawnAttackers)[s]; }
template <Side S> inline Bitboard FileAhead(Square s) { return (S == White ? FileAbove : FileBelow)[s]; }
template <Side S> inline Bitboard AdjacentAhead(Square s) { return (S == White ? AdjacentAbove : AdjacentBelow)[s]; }
template <Side S> inline Bitboard AdjacentBehind(Square s) { return (S == White ? AdjacentBelow : AdjacentAbove)[s]; }
template <Side S> inline Bitboard PassedMask(Square s) { return (S == White ? PassedMaskWhite : PassedMaskBlack)[s]; }
// clang-format on

void InitMasks();
void InitTables();
void InitPawnMasks();
