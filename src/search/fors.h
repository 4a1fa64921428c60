// The quiescence search and the quiet checking moves it tries.
#pragma once

#include "board/params.h"

// Appends side's quiet checking moves after the first start entries of CaptureList row ply and sets the
// row's count. A man that uncovers a check by moving gets all its moves, captures included.
void GenerateChecks(Side side, int ply, int start);

// Captures, and quiet checks at plies up to checksPly, until the position is quiet; every evasion in check.
// inCheck of the ply's row must be set.
int Quiesce(Side side, int alpha, int beta, int ply, int checksPly);
