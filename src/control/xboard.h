// The xboard protocol: its commands, board editing and the opponent's moves.
#pragma once

#include <string_view>

#include "board/params.h"

void EnterXboard();
void Protover();
void Ping(std::string_view line);
void XboardGo();
void Level(std::string_view line);
void FixedTimePerMove(std::string_view line);
void DepthLimit(std::string_view line);
void ClockTime(std::string_view line);

void StartEdit();
void ToggleEditColour();
void ClearEditBoard();
void PlaceEditMan(std::string_view word);
void FinishEdit();

// A word of at most five characters beginning with a file letter and a rank digit.
bool LooksLikeMove(std::string_view word);

// The legal move of the side to move that a coordinate word names ("e2e4", "e7e8n"; a pawn reaching
// the last rank without a letter becomes a queen), or 0.
Move HostMove(std::string_view word);

void OpponentMove(std::string_view word);
