// The check of a folder's table files: every entry against the entries its moves lead to.
#pragma once

#include <string>
#include <vector>

// Checks the files of the classes in folder: each byte entry must be what the moves out of its
// position give (a win has a move into a loss one ply shorter and none shorter, a loss has no move out
// of it, a draw neither), TableNoPosition exactly where there is no legal position, and each bit entry
// must agree with the byte tables. Prints one line per signature; the program's exit status.
int VerifyFolder(const std::string& folder, const std::vector<std::string>& classes, int threads);
