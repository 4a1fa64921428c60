// The game record, the game's move list, take-back and the new game.
#include "control/gamerecord.h"

#include "board/attacks.h"
#include "board/bitboards.h"
#include "board/init.h"
#include "control/fen.h"
#include "control/timectl.h"
#include "knowledge/book.h"
#include "movegen/make.h"
#include "movegen/move.h"
#include "search/hash.h"
#include "search/pv.h"

// Keeps the game as a stack of position snapshots, with gameRecordTop as the index of the newest.
// SetupFromFen restarts the stack, PlayGameMove pushes the position after each recorded move, and
// TakeBack steps down and restores. A snapshot holds only the twelve piece sets, the side and the
// counters; RestorePosition has CompletePosition rebuild everything derived from them.
GameRecordEntry gameRecord[GameRecordSize];
int gameRecordTop = -1;
int resignCount;

GameRecordEntry SavePosition(Side side) {
    GameRecordEntry entry;
    entry.side = side;
    for (int k = 0; k < 12; k++) entry.pieces[k] = *PieceSets[k];
    entry.epSquare = plyState[1].epSquare;
    entry.castleRights = plyState[1].castleRights;
    entry.fifty = fiftyCount[0];
    entry.rootFifty = rootFifty;
    entry.castleRightsPlies = castleRightsPlies;
    entry.movesLeft = movesLeft;
    return entry;
}

void RestorePosition(const GameRecordEntry& entry) {
    for (int k = 0; k < 12; k++) *PieceSets[k] = entry.pieces[k];
    sideToMove = entry.side;
    plyState[1].castleRights = entry.castleRights;
    CompletePosition(entry.side, entry.epSquare);
    fiftyCount[0] = entry.fifty;
    rootFifty = entry.rootFifty;
    castleRightsPlies = entry.castleRightsPlies;
    movesLeft = entry.movesLeft;
}

void PushGameRecord(Side side) {
    if (gameRecordTop >= GameRecordSize - 1) return;
    gameRecord[++gameRecordTop] = SavePosition(side);
}

void TakeBack(int n) {
    // From top 5, TakeBack(2) restores entry 3 and leaves it on top, so the next recorded move
    // overwrites entry 4.
    gameRecordTop -= n;
    RestorePosition(gameRecord[gameRecordTop]);
}

void NewGame() {
    SetupFromFen(StartFen);
    ClearHash();
    postThinking = true;
    fiftyCount[0] = 0;
    forceMode = false;
    movesLeft = movesPerSession;
    // Has to come after SetupFromFen, which switches the book off for every position it sets up.
    bookEnabled = bookLoaded && ownBook;
    gameMoveCount = 1;
    resignCount = 0;
}

void PlayGameMove(Move move, bool record) {
    const int rightsBefore = plyState[1].castleRights;
    MakeMove(sideToMove, move, 1);
    // gameMoveCount is one more than the number of moves stored, so the first move goes to index
    // 0. Once the list is full, both it and the count stay as they are.
    if (gameMoveCount <= GameMovesSize) gameMoves[gameMoveCount++ - 1] = FromToKey(move);
    // MakeMove at ply 1 leaves its result in row 2 and fiftyCount[1]; copying both down makes it
    // the new root position.
    plyState[1] = plyState[2];
    fiftyCount[0] = fiftyCount[1];
    castleRightsPlies = plyState[1].castleRights == rightsBefore ? castleRightsPlies + 1 : 0;
    RecordGameKey();
    sideToMove = 1 - sideToMove;
    // The side has already been switched, so this asks whether the player who just moved attacks
    // the king of the player now to move.
    plyState[1].inCheck = IsAttacked(1 - sideToMove, plyState[1].kingSquare[sideToMove]);
    if (record) PushGameRecord(sideToMove);
}

bool MateImpossible() {
    if (WhitePawns | BlackPawns | WhiteRooks | BlackRooks | WhiteQueens | BlackQueens) return false;
    const Bitboard bishops = WhiteBishops | BlackBishops;
    const Bitboard minors = bishops | WhiteKnights | BlackKnights;
    if (PopCount(minors) <= 1) return true;
    const bool bishopEach = minors == bishops && PopCount(WhiteBishops) == 1 && PopCount(BlackBishops) == 1;
    // Bishops on c1 and f8 both stand on dark squares, so the light test finds none and the result
    // is true; with c1 and c8 both tests find one and it is false.
    return bishopEach && (!(bishops & LightSquares) || !(bishops & DarkSquares));
}

void PrintDrawClaims() {
    if (fiftyCount[0] >= FiftyMoveLimit) WriteLine("1/2-1/2 {50 Moves Rule}");
    if (GameRepetition()) WriteLine("1/2-1/2 {Repetition}");
    if (MateImpossible()) WriteLine("1/2-1/2 {Insufficient Material}");
}
