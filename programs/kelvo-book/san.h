// Moves in standard algebraic notation (SAN) resolved against the game position.
#pragma once

#include <string>
#include <string_view>

#include "board/params.h"

// The legal move of the side to move that the text names ("Nbd7", "exd6", "e8=Q", "O-O", "0-0-0",
// "Ng1f3", checks and marks after it), or 0 with the reason in reason.
Move MoveFromSan(std::string_view san, std::string& reason);
