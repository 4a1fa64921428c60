// The time control the engine plays under.
#include "control/timectl.h"

int timeMode;
int movesPerSession;
int movesLeft;
int fixedMoveTime;
int timeIncrement;

void SetTimeDefaults() {
    timeMode = TimeModeFixed;
    movesPerSession = 0;
    fixedMoveTime = 10;
    timeIncrement = 0;
}
