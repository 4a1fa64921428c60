// Endgame tablebases of up to four men.
#include "knowledge/egtb.h"

bool tablebasesPresent = false;

// No tablebase file is read yet, so no position has an answer.
int ProbeTablebase(Side, int) { return NoTablebaseScore; }
