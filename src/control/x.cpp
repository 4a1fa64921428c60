// The command interpreter: the command word is tested against a fixed chain, in order.
#include "control/x.h"

#include <string>

#include "control/fen.h"
#include "control/gamerecord.h"
#include "control/tokens.h"
#include "control/uci.h"
#include "control/xboard.h"
#include "eval/eval.h"
#include "movegen/movetext.h"
#include "movegen/perft.h"
#include "search/hash.h"
#include "tools/epd.h"

// The game position lives in row 1; the score is White's view whichever side is to move.
static void EvalCommand() { WriteLine("Evaluation  " + std::to_string(Evaluate(White, 1, -MateScore, MateScore))); }

// This list is kept by hand apart from the chain in ExecuteCommand, so a new console word has to
// be added in both places.
static void Help() {
    WriteLine("          help                                  - this screen");
    WriteLine("          xboard                                - xboard mode");
    WriteLine("          setboard <FEN>                        - set pieses on board");
    WriteLine("          perft <N>                             - calculate perfomance");
    WriteLine("          epdtest <filename.epd> <time on move> - Run test suite");
}

// A refused position keeps the board as it was and says why.
static void SetBoard(std::string_view line) {
    // RestOfLine hands over at most 100 characters, so the tail of a longer line never reaches the
    // FEN parser. A null result means the position was accepted.
    const char* refusal = SetupFromFen(RestOfLine(line));
    if (!refusal) return;
    if (xboardMode) WriteLine("tellusererror Illegal position");
    else WriteLine(std::string("Illegal position: ") + refusal);
}

static void PerftCommand(std::string_view line) {
    int depth = 0;
    // A missing number and one with trailing text, such as "perft 3x", both fail in
    // IntegerArgument, so they get the same answer as a depth out of range.
    if (!IntegerArgument(line, depth) || depth < MinPerftDepth || depth > MaxPerftDepth) {
        WriteLine("perft: the depth must be a whole number from " + std::to_string(MinPerftDepth) + " to " +
                  std::to_string(MaxPerftDepth));
        return;
    }
    Perft(sideToMove, depth);
}

// Take back n half-moves when the record holds that many.
static void Undo(int n) {
    // All or nothing: with one half-move on record, "remove" (n = 2) leaves the game untouched
    // instead of taking back one.
    if (gameRecordTop < n) return;
    TakeBack(n);
}

static void Quit() {
    engineToMove = true;
    forceMode = false;
    quitRequested = true;
}

// While forceMode is set, OpponentMove plays the moves it receives without handing the turn to the
// engine; XboardGo clears it again.
static void Force() {
    forceMode = true;
    engineToMove = false;
}

// "go" makes the engine move in either protocol; at the console it does nothing.
static void Go(std::string_view line) {
    // EnterXboard leaves uciMode as it was, so both flags can be set; xboard is tested first and
    // wins.
    if (xboardMode) XboardGo();
    else if (uciMode) UciGo(line);
}

// Only the first word is compared, so "result 1-0" is swallowed with its argument and draws no
// "Unknown command" reply.
static bool IsIgnored(std::string_view word) {
    for (std::string_view ignored : {"random", "otim", "?", "draw", "result", "accepted", "easy", "hard", "stop"})
        if (word == ignored) return true;
    return false;
}

// A word whose mode guard fails falls through to the later tests. In edit mode whatever is still
// unmatched goes to PlaceEditMan, so a new command word must be tested above that branch.
void ExecuteCommand(std::string_view line) {
    if (line.empty()) return;
    // Any non-empty line, even an ignored or unknown word, first withdraws the engine's turn;
    // "go", "quit" and a legal opponent's move outside force mode set it again further down.
    engineToMove = false;
    const std::string_view word = line.substr(0, line.find(' '));
    if (word == "epdtest" && !xboardMode) EpdTestCommand(line);
    else if (word == "eval") EvalCommand();
    else if (word == "help" && !xboardMode) Help();
    else if (word == "setboard") SetBoard(line);
    else if (word == "perft" && !xboardMode) PerftCommand(line);
    else if (word == "xboard" && !xboardMode) EnterXboard();
    else if (word == "uci" || word == "Uci" || word == "UCI") EnterUci();
    else if (word == "isready" && uciMode) IsReady();
    else if (word == "setoption" && uciMode) SetOption(line);
    else if (word == "position" && uciMode) Position(line);
    else if (word == "protover" && xboardMode) Protover();
    else if (word == "ping" && xboardMode) Ping(line);
    else if (word == "new" && xboardMode) NewGame();
    else if (word == "edit" && xboardMode) StartEdit();
    else if (word == "undo") Undo(1);
    else if (word == "remove") Undo(2);
    else if (word == "quit") Quit();
    else if (IsIgnored(word)) return;
    else if (word == "force" && xboardMode) Force();
    else if (word == "go") Go(line);
    else if ((word == "white" || word == "black") && xboardMode) SetSideToMove(word == "white" ? White : Black);
    else if (word == "level" && xboardMode) Level(line);
    else if (word == "st" && xboardMode) FixedTimePerMove(line);
    else if (word == "sd" && xboardMode) DepthLimit(line);
    else if (word == "time" && xboardMode) ClockTime(line);
    else if ((word == "post" || word == "nopost") && xboardMode) postThinking = word == "post";
    else if (word == "c" && editMode) ToggleEditColour();
    else if (word == "#" && editMode) ClearEditBoard();
    else if (word == "." && editMode) FinishEdit();
    else if (editMode) PlaceEditMan(word);
    else if (xboardMode && LooksLikeMove(word)) OpponentMove(word);
    else WriteLine(std::string("Unknown command,") + std::string(word));
}
