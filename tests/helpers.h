// Shared test fixtures: positions, the fresh engine of every test, a board consistency check, engine
// runs, standard output captured.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "board/params.h"
#include "boardcheck.h"
#include "control/engine.h"
#include "control/fen.h"
#include "paths.h"

// The engine's own start position, as the text the case tables hold.
inline constexpr const char* StartPosition = StartFen.data();
inline constexpr const char* Kiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -";
// En passant that would uncover a rook's check on the own king along the fifth rank.
inline constexpr const char* EpUncoversCheck = "8/8/8/KPp4r/8/8/8/4k3 w - c6";
// 218 legal moves, more than a row of 127.
inline constexpr const char* MostMoves = "R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - -";

// The fixture of the unit tests: each starts from the engine's state at a fresh start without files,
// whatever the tests before it left.
class FreshEngine : public testing::Test {
protected:
    void SetUp() override { ResetEngineState(); }
};

// Sets the position up and fails the test if it is refused.
void LoadPosition(std::string_view fen);

// Runs the program in the folder through the system's shell, with the tail of the command line after
// the program's name (arguments, redirections); its exit status, or -1 when it did not exit.
int RunInFolder(const std::filesystem::path& folder, const std::filesystem::path& program, const std::string& tail);

// Runs the engine binary in a fresh temporary folder, holding copies of the given files, with the given
// standard input and command-line arguments; its output.
std::string RunEngine(const std::string& input, std::initializer_list<std::string> files = {},
                      const std::string& arguments = "");

// Finds a move of the side to move by its coordinates ("e2e4", "e7e8n") among the generated moves.
Move FindMove(std::string_view text, int ply = 1);

// Standard output sent to a file of its own until the capture ends, which gives what was written:
// the engine's own lines and the run-time's buffered text alike.
void StartOutputCapture();
std::string EndOutputCapture();

// What the engine writes to standard output while run() runs.
template <class Run>
std::string OutputOf(Run run) {
    StartOutputCapture();
    run();
    return EndOutputCapture();
}
