// The opening book's state for the current game.
#pragma once

// bookLoaded: a book was read at start-up; bookEnabled: the book is still followed in this game.
extern bool bookLoaded;
extern bool bookEnabled;
