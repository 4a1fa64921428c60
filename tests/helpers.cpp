// Shared test fixtures: positions, a board consistency check, engine runs, standard output captured.
#include "helpers.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

#include "board/bitboards.h"
#include "board/preeval.h"
#include "control/engine.h"
#include "control/fen.h"
#include "control/gamerecord.h"
#include "movegen/captures.h"
#include "movegen/genmoves.h"
#include "movegen/movetext.h"

void LoadPosition(std::string_view fen) {
    const char* refusal = SetupFromFen(fen);
    ASSERT_EQ(refusal, nullptr) << fen << ": " << refusal;
}

int RunInFolder(const std::filesystem::path& folder, const std::filesystem::path& program, const std::string& tail) {
    const std::string path = std::filesystem::absolute(program).string();
#ifdef _WIN32
    return std::system(("cd /d \"" + folder.string() + "\" && \"" + path + "\" " + tail).c_str());
#else
    const int status = std::system(("cd '" + folder.string() + "' && '" + path + "' " + tail).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

std::string RunEngine(const std::string& input, std::initializer_list<std::string> files,
                      const std::string& arguments) {
    namespace fs = std::filesystem;
    static int runs = 0;
    const fs::path folder =
        fs::temp_directory_path() / ("kelvo-test-" + std::to_string(getpid()) + "-" + std::to_string(++runs));
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const std::string& file : files) fs::copy_file(file, folder / fs::path(file).filename());
    std::ofstream(folder / "input.txt") << input;
    const int status = RunInFolder(folder, KelvoBinary, arguments + " < input.txt > output.txt 2> errors.txt");
    std::stringstream output;
    {
        // Read as text: the perft and diagnostic lines end in the system's own line ending. Closed
        // before the folder goes, which Windows refuses while a file in it is open.
        std::ifstream file(folder / "output.txt");
        output << file.rdbuf();
    }
    fs::remove_all(folder);
    EXPECT_EQ(status, 0) << "engine exit status for input:\n" << input;
    return output.str();
}

Move FindMove(std::string_view text, int ply) {
    Move move = 0;
    if (FindMoves(
            sideToMove, ply, [text](Move m) { return MoveText(m) == text; }, move, false) == 0)
        ADD_FAILURE() << "no move " << text;
    return move;
}

// The descriptor standard output had before the capture, and the capture's file.
static int savedOutput = -1;
static std::filesystem::path captureFile;

void StartOutputCapture() {
    std::cout.flush();
    std::fflush(stdout);
    captureFile = std::filesystem::temp_directory_path() / ("kelvo-output-" + std::to_string(getpid()));
    const int file = open(captureFile.string().c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
    ASSERT_GE(file, 0) << captureFile;
    savedOutput = dup(fileno(stdout));
    dup2(file, fileno(stdout));
    close(file);
}

std::string EndOutputCapture() {
    std::cout.flush();
    std::fflush(stdout);
    dup2(savedOutput, fileno(stdout));
    close(savedOutput);
    std::stringstream output;
    {
        // Read as text, as the system's line endings of the run-time's output come back as line feeds.
        std::ifstream file(captureFile);
        output << file.rdbuf();
    }
    std::filesystem::remove(captureFile);
    return output.str();
}
