// The root of the search: the ordered list of legal moves, one iteration over them, and the search lines.
#include "search/root.h"

#include <string>

#include "board/attacks.h"
#include "board/bitboards.h"
#include "knowledge/egtb.h"
#include "movegen/captures.h"
#include "movegen/genmoves.h"
#include "movegen/make.h"
#include "movegen/movetext.h"
#include "search/fors.h"
#include "search/hash.h"
#include "search/history.h"
#include "search/next.h"
#include "search/pv.h"
#include "search/search.h"

int windowLow, windowHigh;
int iterationDepth;
bool tablebaseWin;
bool tablebaseQuietRoot;

// UCI lines naming the root move being searched come above this iteration depth.
static constexpr int CurrentMoveDepth = 7;
// Elapsed times above this many centiseconds are shown as 0.
static constexpr std::int64_t ShownTimeLimit = 1000000;
// Below this many centiseconds no speed is shown.
static constexpr std::int64_t SpeedTimeFloor = 25;

int RootMoveScore(Side side, Move move) {
    int score = -MateScore - 1;
    if (MakeMove(side, move, 1)) {
        plyState[2].inCheck = IsAttacked(side, plyState[1].kingSquare[1 - side]);
        pvEnd[2] = 1;
        score = -Quiesce(1 - side, -MateScore, MateScore, 2, 2);
    }
    UnmakeMove(side, move);
    return score;
}

void BuildRootList(Side side) {
    GenerateCaptures(side, 1);
    GenerateQuiet(side, 1);
    Move* list = QuietList[1];
    int* score = CaptureScore[1];
    const Move quiet = list[0];
    for (Move i = 1; i <= CaptureList[1][0]; i++) list[quiet + i] = CaptureList[1][i];
    const int n = static_cast<int>(quiet + CaptureList[1][0]);
    list[0] = n;
    rootFifty = GameKeySlot();
    for (int i = 1; i <= n; i++) score[i] = RootMoveScore(side, list[i]);
    SortByScore(list, score);
    int legal = 0;
    while (legal < n && score[legal + 1] > -MateScore) legal++;
    list[0] = legal;
}

void MoveToFront(Move move) {
    Move* list = QuietList[1];
    for (Move i = 1; i <= list[0]; i++)
        if (list[i] == move) {
            for (Move j = i; j > 1; j--) list[j] = list[j - 1];
            list[1] = move;
            return;
        }
}

// The UCI line naming the root move about to be searched, from the deeper iterations on.
static void PrintCurrentMove(Move move, int number) {
    if (!uciMode || iterationDepth <= CurrentMoveDepth) return;
    WriteLine("info currmove " + MoveText(move) + " currmovenumber " + std::to_string(number));
}

// An en-passant capture is open after the move: the tables know nothing of it.
static bool EnPassantOpen(Side side) {
    const Square ep = plyState[2].epSquare;
    if (ep == 0 || !WhitePawns || !BlackPawns) return false;
    return side == White ? (BlackPawnAttackers[ep] & BlackPawns) : (WhitePawnAttackers[ep] & WhitePawns);
}

// The exact score of a root move (on the board) into a tablebase position; false when the tables don't know.
static bool RootTablebaseScore(Side side, Move move, int& score) {
    if (!tablebasesPresent || PopCount(Occupied) > TablebaseMaxMen || EnPassantOpen(side)) return false;
    tablebaseHits++;
    const int result = ProbeTablebaseFile(1 - side);  // moves to mate for the opponent, now to move
    if (result == TablebaseNoInformation) return false;
    if (!(move & CaptureFlag)) tablebaseQuietRoot = true;
    if (result < 0) tablebaseWin = true;
    // A mate on the board is the opponent mated at ply 2; other distances count from the root's own ply.
    score = result == -TableMated ? -MatedAt(2) : -TablebaseMateScore(result, 1);
    return true;
}

// No legal move at the root: the result of the game.
static int PrintRootResult(Side side) {
    if (!plyState[1].inCheck) WriteLine("1/2-1/2 {StaleMate}");
    else if (side == White) WriteLine("0-1 {Black Mates}");
    else WriteLine("1-0 {White Mates}");
    return -MateScore;
}

// A root move (on the board): a null window once a best move stands, and the full window for the first
// move or one that beats alpha, announced in UCI by its current-move line.
static int SearchRootMove(Side side, Move move, int number, int alpha, int beta, int depth, bool anyBest) {
    if (anyBest) {
        const int score = -Search(1 - side, -alpha - 1, -alpha, 2, depth, true);
        // A probe cut short by the clock proves nothing: no announcement and no re-search.
        if (score <= alpha || searchAborted) return score;
        pvEnd[2] = 1;
    }
    PrintCurrentMove(move, number);
    return -Search(1 - side, -beta, -alpha, 2, depth, true);
}

int RootSearch(Side side, int alpha, int beta, int depth) {
    const Move* list = QuietList[1];
    if (list[0] == 0) return PrintRootResult(side);
    PlyState& root = plyState[1];
    bool anyBest = false;
    const Square king = root.kingSquare[1 - side];
    plyState[0].currentMove = 0;
    root.bestMove = 0;
    // The root was reached by no move, reduced or recapturing.
    root.reducedSearch = false;
    root.recaptureExtended = false;
    pvEnd[1] = 1;
    for (Move n = 1; n <= list[0]; n++) {
        const Move move = list[n];
        MakeMove(side, move, 1);
        const bool givesCheck = IsAttacked(side, king);
        plyState[2].inCheck = givesCheck;
        root.currentMove = move;
        const int newDepth = depth + (givesCheck ? 1 : 0) - 1;
        pvEnd[2] = 1;
        int score;
        if (!RootTablebaseScore(side, move, score)) {
            score = SearchRootMove(side, move, static_cast<int>(n), alpha, beta, newDepth, anyBest);
            // The first move failing low fails the whole window.
            if (!anyBest && score <= alpha) {
                UnmakeMove(side, move);
                return score;
            }
        }
        UnmakeMove(side, move);
        if (searchAborted) return alpha;
        if (score <= alpha) continue;
        anyBest = true;
        root.bestMove = move;
        pvTable[1][1] = move;
        UpdatePV(1, move);
        if (score >= beta) {
            UpdateHistory(side, move, 1, depth);
            return score;
        }
        alpha = score;
        if (iterationDepth >= ReportDepth) PrintSearchInfo(iterationDepth, score, 'e');
    }
    return alpha;
}

// Centiseconds since the search started, as shown; 0 when out of range.
static std::int64_t ShownTime() {
    const std::int64_t t = ElapsedCentiseconds();
    return t < 0 || t > ShownTimeLimit ? 0 : t;
}

static int ShownScore(int score) {
    if (score > MateZone) return score + MateShowShift;
    if (score < -MateZone) return score - MateShowShift;
    return score;
}

// "pv" piece of a UCI line: a mate count, or centipawns with the bound word.
static std::string ScoreText(int shown, char boundMark) {
    if (shown > ShownMateZone) return "score mate " + std::to_string((ShownMate - shown) / 2) + " ";
    if (shown < -ShownMateZone) return "score mate " + std::to_string(-((shown + ShownMate - 1) / 2)) + " ";
    std::string text = "score cp " + std::to_string(shown) + " ";
    if (boundMark == 'l') text += "upperbound ";
    else if (boundMark == 'h') text += "lowerbound ";
    return text;
}

static std::string PvText() {
    std::string text;
    for (int i = 1; i <= pvEnd[1]; i++) text += MoveText(pvTable[1][i]) + " ";
    return text;
}

void PrintSearchInfo(int depth, int score, char boundMark) {
    if (!postThinking) return;
    const std::int64_t t = ShownTime();
    const int shown = ShownScore(score);
    const std::string nodes = std::to_string(nodeCount);
    if (xboardMode) {
        WriteLine(std::to_string(depth) + " " + std::to_string(shown) + " " + std::to_string(t) + " " + nodes + " " +
                  PvText());
        return;
    }
    std::string line =
        "info depth " + std::to_string(depth) + " time " + std::to_string(t * 10) + " nodes " + nodes + " ";
    if (t > SpeedTimeFloor) line += "nps " + std::to_string(nodeCount * 100 / static_cast<std::uint64_t>(t)) + " ";
    line += ScoreText(shown, boundMark);
    if (tablebaseHits > 0) line += "tbhits " + std::to_string(tablebaseHits) + " ";
    WriteLine(line + "pv " + PvText());
}

void PrintSearchSummary(Move move) {
    if (!uciMode || !postThinking) return;
    WriteLine("info time " + std::to_string(ShownTime() * 10) + " nodes " + std::to_string(nodeCount) + " pv " +
              MoveText(move));
}
