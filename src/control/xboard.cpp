// The xboard protocol: its commands, board editing and the opponent's moves.
#include "control/xboard.h"

#include <string>

#include "board/bitboards.h"
#include "board/init.h"
#include "board/platform.h"
#include "control/fen.h"
#include "control/gamerecord.h"
#include "control/timectl.h"
#include "control/tokens.h"
#include "control/version.h"
#include "knowledge/book.h"
#include "movegen/movetext.h"
#include "search/pv.h"

static Side editColour;

// The men placed while editing. The game position stays as it was until "." accepts them, so that
// nothing searches, evaluates or plays on a board that is still being built.
static Bitboard editMen[12];

void EnterXboard() {
    xboardMode = true;
    IgnoreInterruptSignal();
    WriteLine(" ");
}

void Protover() {
    WriteLine("feature setboard=1");
    WriteLine("feature ping=1");
    WriteLine(std::string("feature myname=\"") + EngineName + "\"");
    WriteLine("feature done=1");
}

void Ping(std::string_view line) { WriteLine(std::string("pong ") + std::string(RestOfLine(line))); }

void XboardGo() {
    forceMode = false;
    engineToMove = true;
}

// "level MPS BASE INC": BASE in minutes or minutes:seconds, INC in whole seconds (a fraction is cut).
void Level(std::string_view line) {
    TokenReader tokens(line);
    const std::string_view mpsText = tokens.Next(), baseText = tokens.Next(), incText = tokens.Next();
    const std::size_t colon = baseText.find(':');
    const std::string_view minutesText = baseText.substr(0, colon);
    const std::string_view secondsText = colon == std::string_view::npos ? "0" : baseText.substr(colon + 1);
    int mps = 0, minutes = 0, seconds = 0, increment = 0;
    if (!ParseInteger(mpsText, mps) || !ParseInteger(minutesText, minutes) || !ParseInteger(secondsText, seconds) ||
        !ParseInteger(incText.substr(0, incText.find('.')), increment) || mps < 0 || minutes < 0 || seconds < 0 ||
        increment < 0 || minutes > 100000 || seconds > 100000)
        return;
    movesPerSession = mps;
    timeMode = mps != 0 ? TimeModeSession : TimeModeIncrement;
    timeLeft = (minutes * 60 + seconds) * 100;
    timeIncrement = increment;
    movesLeft = movesPerSession;
    depthLimited = false;
}

// Seconds as a decimal number ("1", "1.0", "0.5", ".25"), in hundredths: further digits are cut.
static bool ParseHundredths(std::string_view text, int& hundredths) {
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? "" : text.substr(point + 1);
    int seconds = 0;
    if ((!whole.empty() && !ParseInteger(whole, seconds)) || (whole.empty() && fraction.empty()) || seconds < 0 ||
        seconds > MaxFixedSeconds)
        return false;
    int cut = 0;
    for (std::size_t i = 0; i < fraction.size(); i++) {
        if (fraction[i] < '0' || fraction[i] > '9') return false;
        if (i < 2) cut += (fraction[i] - '0') * (i == 0 ? 10 : 1);
    }
    hundredths = seconds * 100 + cut;
    return true;
}

void FixedTimePerMove(std::string_view line) {
    int hundredths = 0;
    if (!ParseHundredths(TrimSpaces(RestOfLine(line)), hundredths)) return;
    timeMode = TimeModeFixed;
    fixedMoveTime = hundredths;
    movesPerSession = 0;
    timeIncrement = 0;
    depthLimited = false;
}

void DepthLimit(std::string_view line) {
    int depth = 0;
    if (!IntegerArgument(line, depth) || depth < 1) return;
    depthLimit = depth;
    depthLimited = true;
}

void ClockTime(std::string_view line) {
    int centiseconds = 0;
    if (!IntegerArgument(line, centiseconds)) return;
    timeLeft = centiseconds < 0 ? 0 : centiseconds;
    ClockTold(timeLeft * 10LL, timeIncrement * 1000LL);
}

// A second "edit" while editing goes on with the men placed so far.
void StartEdit() {
    if (!editMode)
        for (int k = 0; k < 12; k++) editMen[k] = *PieceSets[k];
    editMode = true;
    editColour = White;
    bookEnabled = false;
}

void ToggleEditColour() { editColour = 1 - editColour; }

void ClearEditBoard() {
    for (Bitboard& set : editMen) set = 0;
}

// "Pa4": a man of the edit colour on a4; a man already there makes way.
void PlaceEditMan(std::string_view word) {
    static constexpr std::string_view Letters = "PNBRQK";
    const std::size_t kind = word.empty() ? std::string_view::npos : Letters.find(word[0]);
    const Square s = word.size() >= 3 ? SquareFromName(word.substr(1, 2)) : NoSquare;
    if (kind == std::string_view::npos || s == NoSquare) return;
    for (Bitboard& set : editMen) set &= SquareClear[s];
    editMen[2 * kind + editColour] |= SquareBit[s];
}

// Leaves edit mode with the colour last selected to move. A position that cannot be played is
// refused and the game position stays as it was.
void FinishEdit() {
    editMode = false;
    if (BoardRefusal(editMen, editColour)) {
        WriteLine("tellusererror Illegal position");
        return;
    }
    for (int k = 0; k < 12; k++) *PieceSets[k] = editMen[k];
    sideToMove = editColour;
    fiftyCount[0] = 0;
    movesLeft = movesPerSession;
    plyState[1].castleRights = RightsFromMen(editMen);
    CompletePosition(sideToMove, 0);
    keyHistory[0] = plyState[1].hashKey;
    castleRightsPlies = 0;
}

// "white" and "black" hand the move to that side, unless the other side's king then stands in check.
void SetSideToMove(Side side) {
    if (side == sideToMove) return;
    if (BoardRefusal(side)) {
        WriteLine("tellusererror Illegal position");
        return;
    }
    sideToMove = side;
    CompletePosition(side, 0);
    keyHistory[GameKeySlot()] = plyState[1].hashKey;
}

void OpponentMove(std::string_view word) {
    const Move move = HostMove(word);
    if (move == 0) {
        WriteLine(std::string("Illegal move: ") + std::string(word));
        return;
    }
    PlayGameMove(move);
    PrintDrawClaims();
    if (!forceMode) engineToMove = true;
}
