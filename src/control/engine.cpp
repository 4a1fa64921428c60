// Program start-up and the main loop.
#include "control/engine.h"

#include <iostream>

#include "board/init.h"
#include "board/platform.h"
#include "control/config.h"
#include "control/gamerecord.h"
#include "control/timectl.h"
#include "control/uci.h"
#include "control/x.h"
#include "eval/pawnev.h"
#include "knowledge/book.h"
#include "knowledge/egtb.h"
#include "movegen/make.h"
#include "movegen/movetext.h"
#include "search/hash.h"
#include "search/pv.h"
#include "search/root.h"
#include "search/search.h"
#include "search/think.h"

static std::string inputLine;
std::string lastMoveText;

void InitTablesAndKeys(std::uint32_t seed) {
    InitMasks();
    InitTables();
    InitPawnMasks();
    SeedRandom(seed);
    InitKeys();
}

// The settings every start begins with: the book on, no protocol, the default time control.
static void SetStartSettings() {
    ownBook = true;
    uciMode = false;
    xboardMode = false;
    SetTimeDefaults();
}

// The tables' sizes and the settings of the configuration file's defaults, without the file.
static void SetDefaultConfiguration() {
    AllocateHash(StartHashBuckets);
    AllocatePawnHash(DefaultPawnHashEntries);
    resignEnabled = false;
    resignThreshold = DefaultResignThreshold;
    SetEgtbPath("");
}

// Start-up in its one order; the engine proper reads its files and seeds from the clock.
static void BringUp(bool engineProper) {
    OpenOutput();
    bookLoaded = engineProper && LoadBook();
    InitTablesAndKeys(engineProper ? ClockSeed() : FixedSeed);
    if (engineProper) {
        ReadConfig();  // sizes and allocates the transposition tables and the pawn hash
    } else {
        SetDefaultConfiguration();
    }
    tablebasesPresent = engineProper && CheckTablebaseFiles();
    SetStartSettings();
    NewGame();
}

void ResetEngineState() {
    static const bool started = (BringUp(false), true);
    (void)started;
    SeedRandom(FixedSeed);
    InitKeys();
    LoadBookFile("");
    bookLoaded = false;
    SetDefaultConfiguration();
    UnloadTablebases();
    tablebasesPresent = false;
    SetStartSettings();
    editMode = forceMode = engineToMove = quitRequested = analysisRequested = false;
    depthLimited = false;
    depthLimit = 0;
    extraTimeInUse = false;
    hashAge = 0;
    lastMoveText.clear();
    ResetSearchState();
    NewGame();
}

void StartUp() { BringUp(true); }

void StartUpWithoutFiles() { BringUp(false); }

// One line of standard input without its line ending; false at the end of the input.
static bool ReadLine(std::string& line) {
    if (!std::getline(std::cin, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

bool ServeLine(const std::string& line) {
    ExecuteCommand(line);
    if (engineToMove && !forceMode) {
        if (quitRequested) return false;
        PlayEngineMove();
    }
    return true;
}

void MainLoop() {
    while (ReadLine(inputLine))
        if (!ServeLine(inputLine)) return;
}

static void PrintResultClaims() {
    if (mateFound) WriteLine(sideToMove == Black ? "1-0 {White Mates}" : "0-1 {Black Mates}");
    PrintDrawClaims();
}

// Three hopeless moves in a row resign the game, and every further one says so again.
static void ApplyResignation() {
    if (!resignEnabled) return;
    resignCount = lastScore < -resignThreshold ? resignCount + 1 : 0;
    if (resignCount > 2) WriteLine("resign");
}

// A book move as UCI interfaces are told it: announced, then on a line of depth 0 with the score by
// which the root list would rank it, so that an interface that reads or adjudicates scores has one.
static void ReportBookMove(Move move) {
    WriteLine("info string book move " + MoveText(move));
    searchStartTime = NowMs();
    nodeCount = 0;
    tablebaseHits = 0;
    rootFifty = GameKeySlot();
    const int score = RootMoveScore(sideToMove, move);
    pvTable[1][1] = move;
    pvEnd[1] = 1;
    PrintSearchInfo(0, score, 'e');
}

void PlayEngineMove() {
    const std::int64_t turnStart = NowMs();
    StartEngineTurn();
    lastScore = 0;
    mateFound = false;
    // A book move needs no time budget and no search; an analysis is always searched.
    Move move = analysisRequested ? 0 : ChooseBookMove();
    if (move != 0) {
        if (uciMode) ReportBookMove(move);
        // It is one of the time control's moves all the same.
        if (movesLeft <= 0) movesLeft = movesPerSession;
        movesLeft--;
    } else {
        extraTimeAllowed = false;
        extraTimeInUse = false;
        ComputeTimeBudget();
        hashAge = hashAge >= MaxHashAge ? 0 : hashAge + 1;
        move = Think();
    }
    if (move != 0) {
        lastMoveText = MoveText(move);
        PlayGameMove(move);
        WriteLine((xboardMode ? "move " : "bestmove ") + lastMoveText);
        EngineMoveOut(NowMs() - turnStart);
        PrintResultClaims();
        ApplyResignation();
    } else if (uciMode) {
        WriteLine("bestmove 0000");  // a UCI interface waits for an answer to every "go"
    }
    engineToMove = false;
    analysisRequested = false;
}
