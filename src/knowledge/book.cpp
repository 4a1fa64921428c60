// The opening book's state for the current game.
#include "knowledge/book.h"

bool bookLoaded;
bool bookEnabled;
