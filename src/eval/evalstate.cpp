// The evaluator's working state: its definitions.
#include "eval/evalstate.h"

int mgScore, egScore;
Square whiteKingSq, blackKingSq;
Bitboard allPawns;
int drawScaleWhite, drawScaleBlack;
