// The time control the engine plays under.
#pragma once

inline constexpr int TimeModeSession = 0;    // movesPerSession moves in the time left
inline constexpr int TimeModeIncrement = 1;  // the whole game on the clock
inline constexpr int TimeModeFixed = 3;      // fixed time per move

extern int timeMode;
extern int movesPerSession;
extern int movesLeft;
extern int fixedMoveTime;   // seconds
extern int timeIncrement;   // seconds

// No protocol yet: ten seconds a move.
void SetTimeDefaults();
