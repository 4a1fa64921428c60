// The move word: its fields, flags and builders, the from-to key, and the four castling words.
#pragma once

#include "board/params.h"

// Bits 0-7 the from-square, 8-15 the to-square (squares 0..63: bits 6-7 and 14-15 stay 0), 16-19 the
// moving kind, 20-23 the captured kind (0: none), 24-27 the promotion kind (0: none), 28-31 the flags.
// Kinds are colourless; the side to move gives the colour. The word 0 is no move.
inline constexpr int ToShift = 8, MovingShift = 16, CapturedShift = 20, PromotionShift = 24;
inline constexpr Move SquareField = 0xFF, KindField = 0xF;
inline constexpr Move MovingKindMask = KindField << MovingShift;
inline constexpr Move CapturedKindMask = KindField << CapturedShift;
inline constexpr Move PromotionKindMask = KindField << PromotionShift;

// A capture that promotes carries both flags and both kinds. En passant always comes with the capture
// flag, and its captured kind depends on who wrote the word: the capture generator writes a pawn, the
// evasion generator and the book leave it 0. Making the move never reads it, and the validity test
// tells en passant by its flag. A double pawn push has no flag: make sees its
// distance of two ranks.
inline constexpr Move CaptureFlag = 0x10000000;
inline constexpr Move PromotionFlag = 0x20000000;
inline constexpr Move CastleFlag = 0x40000000;
inline constexpr Move EnPassantFlag = 0x80000000;
inline constexpr Move TacticalMask = CaptureFlag | PromotionFlag;

// The low 14 bits, from + 256 * to: the history counters' index, the game's move list and the book's
// two-byte moves. The moving man does not enter.
inline constexpr Move FromToMask = 0x3FFF;
inline constexpr int FromToKeys = FromToMask + 1;

inline constexpr Move FromTo(int from, int to) { return static_cast<Move>(from) | static_cast<Move>(to) << ToShift; }
inline constexpr Move MovingField(int kind) { return static_cast<Move>(kind) << MovingShift; }
inline constexpr Move MoveWord(int from, int to, int kind) { return FromTo(from, to) | MovingField(kind); }
inline constexpr Move CapturedField(int kind) { return static_cast<Move>(kind) << CapturedShift; }
inline constexpr Move PromotionField(int kind) { return static_cast<Move>(kind) << PromotionShift; }

inline constexpr int FromSquare(Move move) { return move & SquareField; }
inline constexpr int ToSquare(Move move) { return (move >> ToShift) & SquareField; }
inline constexpr int FromToKey(Move move) { return static_cast<int>(move & FromToMask); }
inline constexpr int MovingKind(Move move) { return (move >> MovingShift) & KindField; }
inline constexpr int CapturedKind(Move move) { return (move >> CapturedShift) & KindField; }
inline constexpr int PromotionKind(Move move) { return (move >> PromotionShift) & KindField; }

// The four castling words: the king's two-square step with the castling flag.
inline constexpr Move WhiteShortCastle = CastleFlag | MoveWord(WhiteKingHome, WhiteKingHome + 2, KingType);
inline constexpr Move WhiteLongCastle = CastleFlag | MoveWord(WhiteKingHome, WhiteKingHome - 2, KingType);
inline constexpr Move BlackShortCastle = CastleFlag | MoveWord(BlackKingHome, BlackKingHome + 2, KingType);
inline constexpr Move BlackLongCastle = CastleFlag | MoveWord(BlackKingHome, BlackKingHome - 2, KingType);
