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
void SetSideToMove(Side side);

void OpponentMove(std::string_view word);
