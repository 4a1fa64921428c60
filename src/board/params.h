// The one board and the global state the floors above share: shared types, the board bitboards, the per-ply
// records, the key tables, the protocol flags, the search limits and the line writer.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

using Bitboard = std::uint64_t;
using Square = int;
using Side = int;
using Move = std::uint32_t;

inline constexpr Side White = 0;
inline constexpr Side Black = 1;
inline constexpr Square NoSquare = 64;

// Kinds of men: a piece code is the kind, negated for a black man; 0 is an empty square.
inline constexpr int PawnType = 1, KnightType = 2, BishopType = 3, RookType = 4, QueenType = 5, KingType = 6;

// Material by kind (pawn = 100), and the non-pawn units of the piece counts (knight 3 .. queen 9).
inline constexpr int MaterialValue[7] = {0, 100, 400, 400, 600, 1200, 0};
inline constexpr int PieceUnitsOf[7] = {0, 0, 3, 3, 5, 9, 0};

// Castling-right bits of PlyState::castleRights, and the home squares of the kings and the rooks.
inline constexpr int WhiteShortRight = 1, WhiteLongRight = 2, BlackShortRight = 4, BlackLongRight = 8;
inline constexpr Square WhiteKingHome = 4, BlackKingHome = 60;
inline constexpr Square WhiteShortRookHome = 7, WhiteLongRookHome = 0;
inline constexpr Square BlackShortRookHome = 63, BlackLongRookHome = 56;
inline constexpr int WhiteRights = WhiteShortRight | WhiteLongRight, BlackRights = BlackShortRight | BlackLongRight;

// The four castlings: the right, the side, and the home squares of its king and rook.
struct Castling {
    int right;
    Side side;
    Square kingHome, rookHome;
};
inline constexpr Castling Castlings[4] = {{WhiteShortRight, White, WhiteKingHome, WhiteShortRookHome},
                                          {WhiteLongRight, White, WhiteKingHome, WhiteLongRookHome},
                                          {BlackShortRight, Black, BlackKingHome, BlackShortRookHome},
                                          {BlackLongRight, Black, BlackKingHome, BlackLongRookHome}};

// Plies without a capture or a pawn move that draw the game.
inline constexpr int FiftyMoveLimit = 100;

// The deepest ply the search reaches. Rows of the per-ply records: row 1 is the game position, row
// p + 1 the position after the move at ply p, and the ply after the deepest reads one row more.
inline constexpr int MaxPly = 49;
inline constexpr int PlyRows = MaxPly + 3;
inline constexpr int FiftyRows = MaxPly + 1;
// Game keys of the reversible stretch before the root, then one a ply of the search.
inline constexpr int KeyHistorySize = FiftyMoveLimit + PlyRows;

struct PlyState {
    int epSquare;      // 0 = none: a1 is never an en-passant square
    int castleRights;  // WhiteShortRight | WhiteLongRight | BlackShortRight | BlackLongRight
    int kingSquare[2];
    int materialBalance;  // White minus Black, pawn = 100
    int pieceUnits[2];    // non-pawn material: knight 3, bishop 3, rook 5, queen 9
    std::uint64_t hashKey;
    std::uint32_t pawnKey;
    std::uint8_t inCheck;
    Move hashMove;
    int hashBound;
    // The move picker's progress at this ply (search/next.h).
    int pickStage;
    int pickCount;  // capture evasions, moved to the front of the evasion list
    int pickLeft;   // quiet moves not yet returned
    int pickNext;   // the next slot of the capture or evasion list to look at
    int pickQuiet;  // the slot of the quiet list last returned in generation order
    Move bestMove;
    Move currentMove;
    std::uint8_t reducedSearch;
    std::uint8_t recaptureExtended;
};

extern Bitboard WhitePawns, BlackPawns, WhiteKnights, BlackKnights, WhiteBishops, BlackBishops;
extern Bitboard WhiteRooks, BlackRooks, WhiteQueens, BlackQueens, WhiteKing, BlackKing;
extern Bitboard WhitePieces, BlackPieces;
extern Bitboard WhiteRooksQueens, BlackRooksQueens, WhiteBishopsQueens, BlackBishopsQueens;
extern Bitboard Occupied, OccupiedRot90, OccupiedRotA1H8, OccupiedRotA8H1;

// The twelve piece sets in the key tables' kind order: white pawns, black pawns, white knights ... black king.
extern Bitboard* const PieceSets[12];

// The row of side's men of a kind in that order.
inline constexpr int KindRow(Side side, int kind) { return 2 * (kind - 1) + side; }

extern Side sideToMove;
extern PlyState plyState[PlyRows];
extern int fiftyCount[FiftyRows];
extern std::uint64_t keyHistory[KeyHistorySize];
// Game plies played since the castling rights last changed. The keys leave the rights out, so an earlier
// position with the same key but other rights is another position to the arbiter of a repetition claim.
extern int castleRightsPlies;
extern int rootFifty;

// The key tables, filled at start-up by InitKeys (search/hash.h) and read-only after: a key for each man
// on each square, in PieceSets' order, for each en-passant square and for Black to move; the pawn keys of
// the pawn hash.
extern std::uint64_t PieceKeys[12][64];
extern std::uint64_t EpKeys[64];
extern std::uint32_t PawnKeysWhite[64], PawnKeysBlack[64];
extern std::uint64_t SideKey;

// The row of a man given by its signed piece code (white pawn 0 .. black king 11).
inline constexpr int KindIndex(int pieceCode) {
    return pieceCode > 0 ? KindRow(White, pieceCode) : KindRow(Black, -pieceCode);
}

// The game's moves, kept by the game record (control/gamerecord.h): move i of the game (from 1) at index
// i - 1 as its from-to key; gameMoveCount is 1 + their number.
inline constexpr int GameMovesSize = 800;
extern int gameMoves[GameMovesSize];
extern int gameMoveCount;

// The protocol the host speaks and the modes it sets, written by the command interpreter (control/x.h).
extern bool xboardMode;
extern bool uciMode;
extern bool editMode;
extern bool forceMode;
extern bool postThinking;
// A command asked the engine to move; "quit" asked the main loop (control/engine.h) to end.
extern bool engineToMove;
extern bool quitRequested;

// The limits of the next search, set by the time control (control/timectl.h) and the protocol commands.
inline constexpr int TimeModeSession = 0;    // movesPerSession moves in the time left
inline constexpr int TimeModeIncrement = 1;  // the whole game on the clock
inline constexpr int TimeModeFixed = 3;      // fixed time per move
// A fixed time a move is the time from the command to the move line, so the search keeps some of it back:
// for noticing that the time is up, this many intervals between two clock readings (each as long as the one
// just searched), and milliseconds for the answer once it is (unwinding, playing the move and the pipe take
// well under one; the rest is for the scheduler, and for an interface that reads its clock late, as
// xboard does by a few tens of milliseconds). On two cores busy with other work, 50 were once 5 short.
inline constexpr int FixedIntervalMargin = 2;
inline constexpr int AnswerReserveMs = 100;
extern int timeMode;
extern int moveTimeBudget;      // centiseconds for the move being searched
extern int clockCheckInterval;  // nodes
extern int halfTimeLeft;        // centiseconds
extern bool extraTimeAllowed;   // the search may raise its budget to halfTimeLeft on an aspiration failure
extern bool extraTimeInUse;
extern bool depthLimited;  // set with depthLimit by a depth command; caps the iterations
extern int depthLimit;

extern const std::array<std::string_view, 64> SquareNames;

// The square named exactly by name ("e4"), or NoSquare.
Square SquareFromName(std::string_view name);

// Writes text and one line feed to standard output in a single unbuffered write.
void WriteLine(std::string_view text);

// Side templates: one body for both colours, the sets picked at compile time.
// clang-format off
template <Side S> inline Bitboard& Pawns() { if constexpr (S == White) return WhitePawns; else return BlackPawns; }
template <Side S> inline Bitboard& Knights() { if constexpr (S == White) return WhiteKnights; else return BlackKnights; }
template <Side S> inline Bitboard& Bishops() { if constexpr (S == White) return WhiteBishops; else return BlackBishops; }
template <Side S> inline Bitboard& Rooks() { if constexpr (S == White) return WhiteRooks; else return BlackRooks; }
template <Side S> inline Bitboard& Queens() { if constexpr (S == White) return WhiteQueens; else return BlackQueens; }
template <Side S> inline Bitboard& King() { if constexpr (S == White) return WhiteKing; else return BlackKing; }
template <Side S> inline Bitboard& Pieces() { if constexpr (S == White) return WhitePieces; else return BlackPieces; }
template <Side S> inline Bitboard& RooksQueens() { if constexpr (S == White) return WhiteRooksQueens; else return BlackRooksQueens; }
template <Side S> inline Bitboard& BishopsQueens() { if constexpr (S == White) return WhiteBishopsQueens; else return BlackBishopsQueens; }
// clang-format on

// The sign of side S's piece codes, and the square step of its pawns' push.
template <Side S>
inline constexpr int Sign = S == White ? 1 : -1;
template <Side S>
inline constexpr int Up = 8 * Sign<S>;
