// The xboard protocol: its commands, board editing and the opponent's moves.
#include "control/xboard.h"

#include <string>

#include "board/bitboards.h"
#include "board/init.h"
#include "board/platform.h"
#include "control/engine.h"
#include "control/fen.h"
#include "control/gamerecord.h"
#include "control/timectl.h"
#include "control/x.h"
#include "knowledge/book.h"
#include "movegen/movetext.h"

static Side editColour;

// The position before "edit", restored when editing ends in a position that cannot be played.
static GameRecordEntry beforeEdit;

void EnterXboard() {
    xboardMode = true;
    IgnoreInterruptSignal();
    WriteLine(" ");
}

void Protover() {
    WriteLine("feature setboard=1");
    WriteLine("feature ping=1");
    WriteLine("feature myname=\"Kelvo 4.13.1\"");
    WriteLine("feature done=1");
}

void Ping(std::string_view line) { WriteLine(std::string("pong ") + std::string(RestOfLine(line))); }

void XboardGo() {
    forceMode = false;
    engineToMove = true;
}

// "level MPS BASE INC": BASE in minutes or minutes:seconds, INC in whole seconds (a fraction is cut).
void Level(std::string_view line) {
    const std::size_t mpsAt = line.find(' ') + 1;
    const std::string_view mpsText = NextToken(line, mpsAt + 1);
    const std::string_view baseText = NextToken(line, mpsAt + mpsText.size() + 2);
    const std::string_view incText = NextToken(line, mpsAt + mpsText.size() + baseText.size() + 3);
    const std::size_t colon = baseText.find(':');
    const std::string_view minutesText = baseText.substr(0, colon);
    const std::string_view secondsText = colon == std::string_view::npos ? "0" : baseText.substr(colon + 1);
    int mps = 0, minutes = 0, seconds = 0, increment = 0;
    if (mpsAt == 0 || !ParseInteger(mpsText, mps) || !ParseInteger(minutesText, minutes) ||
        !ParseInteger(secondsText, seconds) || !ParseInteger(incText.substr(0, incText.find('.')), increment) ||
        mps < 0 || minutes < 0 || seconds < 0 || increment < 0 || minutes > 100000 || seconds > 100000)
        return;
    movesPerSession = mps;
    timeMode = mps != 0 ? TimeModeSession : TimeModeIncrement;
    timeLeft = (minutes * 60 + seconds) * 100;
    timeIncrement = increment;
    movesLeft = movesPerSession;
    depthLimited = false;
}

void FixedTimePerMove(std::string_view line) {
    int seconds = 0;
    if (!ParseInteger(TrimSpaces(RestOfLine(line)), seconds) || seconds < 0) return;
    timeMode = TimeModeFixed;
    fixedMoveTime = seconds;
    movesPerSession = 0;
    timeIncrement = 0;
    depthLimited = false;
}

void DepthLimit(std::string_view line) {
    int depth = 0;
    if (!ParseInteger(TrimSpaces(RestOfLine(line)), depth) || depth < 1) return;
    depthLimit = depth;
    depthLimited = true;
}

void ClockTime(std::string_view line) {
    int centiseconds = 0;
    if (ParseInteger(TrimSpaces(RestOfLine(line)), centiseconds)) timeLeft = centiseconds < 0 ? 0 : centiseconds;
}

void StartEdit() {
    editMode = true;
    editColour = White;
    bookEnabled = false;
    beforeEdit = SavePosition(sideToMove);
}

void ToggleEditColour() { editColour = 1 - editColour; }

void ClearEditBoard() {
    for (Bitboard* set : PieceSets) *set = 0;
    WhitePieces = BlackPieces = Occupied = 0;
    OccupiedRot90 = OccupiedRotA1H8 = OccupiedRotA8H1 = 0;
    WhiteRooksQueens = WhiteBishopsQueens = BlackRooksQueens = BlackBishopsQueens = 0;
}

// "Pa4": a man of the edit colour on a4; a man already there makes way.
void PlaceEditMan(std::string_view word) {
    static constexpr std::string_view Letters = "PNBRQK";
    const std::size_t kind = word.empty() ? std::string_view::npos : Letters.find(word[0]);
    const Square s = word.size() >= 3 ? SquareFromName(word.substr(1, 2)) : NoSquare;
    if (kind == std::string_view::npos || s == NoSquare) return;
    for (Bitboard* set : PieceSets) *set &= SquareClear[s];
    *PieceSets[2 * kind + editColour] |= SquareBit[s];
    WhitePieces = WhitePawns | WhiteKnights | WhiteBishops | WhiteRooks | WhiteQueens | WhiteKing;
    BlackPieces = BlackPawns | BlackKnights | BlackBishops | BlackRooks | BlackQueens | BlackKing;
    Occupied = WhitePieces | BlackPieces;
}

// Leaves edit mode with the colour last selected to move. A position that cannot be played is
// refused and the position from before "edit" comes back.
void FinishEdit() {
    editMode = false;
    if (BoardRefusal(editColour)) {
        RestorePosition(beforeEdit);
        WriteLine("tellusererror Illegal position");
        return;
    }
    sideToMove = editColour;
    fiftyCount[0] = 0;
    movesLeft = movesPerSession;
    Bitboard men[12];
    for (int k = 0; k < 12; k++) men[k] = *PieceSets[k];
    plyState[1].castleRights = RightsFromMen(men);
    CompletePosition(sideToMove, 0);
    keyHistory[0] = plyState[1].hashKey;
}

bool LooksLikeMove(std::string_view word) {
    return word.size() >= 2 && word.size() <= 5 && word[0] >= 'a' && word[0] <= 'h' && word[1] >= '1' && word[1] <= '8';
}

// The promotion kind a fifth letter names, 5 (queen) without one, 0 for any other letter.
static int PromotionLetter(std::string_view word) {
    if (word.size() < 5) return 5;
    switch (word[4]) {
    case 'q': case 'Q': return 5;
    case 'r': case 'R': return 4;
    case 'b': case 'B': return 3;
    case 'n': case 'N': return 2;
    default: return 0;
    }
}

Move HostMove(std::string_view word) {
    if (word.size() < 4) return 0;
    const Square from = SquareFromName(word.substr(0, 2)), to = SquareFromName(word.substr(2, 2));
    const int promotion = PromotionLetter(word);
    if (from == NoSquare || to == NoSquare || promotion == 0) return 0;
    Move move = 0;
    FindMoves(sideToMove, 1, [&](Move m) {
        return FromSquare(m) == from && ToSquare(m) == to && (!(m & PromotionFlag) || PromotionKind(m) == promotion);
    }, move);
    return move;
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
