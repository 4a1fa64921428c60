// The game record, the game's move list, take-back and the new game.
#include "control/gamerecord.h"

#include "control/engine.h"
#include "control/fen.h"
#include "control/timectl.h"
#include "control/x.h"
#include "knowledge/book.h"

GameRecordEntry gameRecord[GameRecordSize];
int gameRecordTop = -1;
int gameMoves[GameMovesSize];
int gameMoveCount = 1;

// The piece sets in the record's order, which is also the key tables' kind order.
static Bitboard* const RecordedSets[12] = {&WhitePawns,   &BlackPawns,   &WhiteKnights, &BlackKnights,
                                           &WhiteBishops, &BlackBishops, &WhiteRooks,   &BlackRooks,
                                           &WhiteQueens,  &BlackQueens,  &WhiteKing,    &BlackKing};

void PushGameRecord(Side side) {
    if (gameRecordTop >= GameRecordSize - 1) return;
    GameRecordEntry& entry = gameRecord[++gameRecordTop];
    entry.side = side;
    for (int k = 0; k < 12; k++) entry.pieces[k] = *RecordedSets[k];
    entry.epSquare = plyState[1].epSquare;
    entry.castleRights = plyState[1].castleRights;
    entry.fifty = fiftyCount[0];
    entry.rootFifty = rootFifty;
    entry.movesLeft = movesLeft;
}

void TakeBack(int n) {
    gameRecordTop -= n;
    const GameRecordEntry& entry = gameRecord[gameRecordTop];
    for (int k = 0; k < 12; k++) *RecordedSets[k] = entry.pieces[k];
    plyState[1].castleRights = entry.castleRights;
    CompletePosition(entry.side, entry.epSquare);
    fiftyCount[0] = entry.fifty;
    rootFifty = entry.rootFifty;
    movesLeft = entry.movesLeft;
}

void NewGame() {
    SetupFromFen(StartFen);
    postThinking = true;
    fiftyCount[0] = 0;
    forceMode = false;
    movesLeft = movesPerSession;
    bookEnabled = bookLoaded;
    gameMoveCount = 1;
    resignCount = 0;
}
