// The EPD test-suite runner: positions with their best moves, searched for a fixed time each.
#include "tools/epd.h"

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "board/bitboards.h"
#include "control/fen.h"
#include "control/tokens.h"
#include "movegen/captures.h"
#include "movegen/make.h"
#include "search/search.h"
#include "search/think.h"

// Only capitals name a piece, so a lower-case 'b' stays a file letter: "Bc3" is a bishop move,
// "bxc3" a pawn move.
int SanPieceKind(char c) {
    switch (c) {
    case 'N': return KnightType;
    case 'B': return BishopType;
    case 'R': return RookType;
    case 'Q': return QueenType;
    case 'K': return KingType;
    default: return 0;
    }
}

static bool IsFileLetter(char c) { return c >= 'a' && c <= 'h'; }

// Walks the text after "bm" up to a ';' and keeps the piece kind of the move being read, a pawn
// until a piece letter says otherwise. position.fen is a view into line, so it holds only while
// the caller keeps that text unchanged.
EpdLine ParseEpdLine(std::string_view line, EpdPosition& position) {
    const std::size_t bm = line.find("bm");
    // At least two characters must follow "bm". A blank line fails here too, so it ends the suite
    // and the lines after it are not read.
    if (bm == std::string_view::npos || line.size() - (bm + 2) <= 1) return EpdLine::EndOfSuite;
    position.fen = line.substr(0, bm);
    position.count = 0;
    int kind = PawnType;
    for (std::size_t i = bm + 2; i < line.size() && line[i] != ';'; i++) {
        const char c = line[i];
        // Skipping rank digits here handles "R1e2": R sets the kind, 1 is passed over and e2 is
        // read as the target.
        if (c == ' ' || c == '+' || c == 'x' || (c >= '1' && c <= '8')) continue;
        if (const int piece = SanPieceKind(c)) {
            kind = piece;
            continue;
        }
        if (!IsFileLetter(c)) return EpdLine::BadBestMove;
        // A capture letter ("exd5") or a file telling two men apart ("Nbd7") comes before the square.
        std::size_t start = i;
        // In "exd5" the e is followed by x, so start moves two characters on, to d; in "Nbd7" the
        // b is followed by another file letter, so it moves one on.
        if (i + 1 < line.size() && line[i + 1] == 'x') start = i + 2;
        else if (i + 1 < line.size() && IsFileLetter(line[i + 1])) start = i + 1;
        const Square target = start < line.size() ? SquareFromName(line.substr(start, 2)) : NoSquare;
        if (target == NoSquare) return EpdLine::UnknownSquare;
        if (position.count < MaxBestMoves) position.best[position.count++] = {kind, target};
        // Back to a pawn for the next move, so that in "Nf3 e4" the second one is not taken for a
        // knight move. The loop's own i++ then steps past the rank digit at start + 1.
        kind = PawnType;
        i = start + 1;
    }
    return position.count > 0 ? EpdLine::Position : EpdLine::NoBestMove;
}

// The moving man is read from the board, so the searched position must still be set up. Either of
// two knights that reach the target counts, as the parser drops the letter telling them apart, and
// a promotion counts as a pawn move.
bool SolvesPosition(const EpdPosition& position, Move move) {
    if (move == 0) return false;
    const int piece = PieceOn(FromSquare(move));
    const int kind = piece < 0 ? -piece : piece;
    for (int i = 0; i < position.count; i++)
        if (position.best[i].kind == kind && position.best[i].target == ToSquare(move)) return true;
    return false;
}

namespace {

struct EpdTotals {
    int solved = 0;
    int unsolved = 0;
    std::uint64_t nodes = 0;
    std::int64_t seconds = 0;
    std::int64_t milliseconds = 0;
};

}  // namespace

// Searches one position of the suite and reports whether the engine found a best move.
static void TestPosition(const EpdPosition& position, EpdTotals& totals) {
    // A refused position counts as neither solved nor unsolved, and the suite goes on with the
    // next line.
    if (const char* refusal = SetupFromFen(position.fen)) {
        WriteLine(std::string("Illegal position: ") + refusal);
        return;
    }
    const Move move = Think();
    // Think starts nodeCount from 0 through ResetSearchState, so each search is added once.
    totals.nodes += nodeCount;
    // A search that read no clock (a single legal move) took no time.
    const std::int64_t ms = lastClockReading > searchStartTime ? lastClockReading - searchStartTime : 0;
    totals.milliseconds += ms;
    // Rounded to the nearest second for each position: 1499 ms adds 1, 1500 ms adds 2 and 400 ms
    // adds 0.
    totals.seconds += (ms + 500) / 1000;
    if (SolvesPosition(position, move)) {
        WriteLine("Solved!");
        totals.solved++;
    } else {
        WriteLine("Not Solved!");
        totals.unsolved++;
    }
    WriteLine("Solved " + std::to_string(totals.solved) + " from " + std::to_string(totals.solved + totals.unsolved));
}

// Nodes per second over the whole run; from the milliseconds when the whole seconds add up to none.
static std::uint64_t SearchSpeed(const EpdTotals& totals) {
    if (totals.seconds > 0) return totals.nodes / static_cast<std::uint64_t>(totals.seconds);
    // Three searches of 400 ms add up to 0 seconds but 1200 ms; with 600000 nodes that gives
    // 600000 * 1000 / 1200 = 500000.
    if (totals.milliseconds > 0) return totals.nodes * 1000 / static_cast<std::uint64_t>(totals.milliseconds);
    return 0;
}

void RunEpdTest(const std::string& fileName, int seconds) {
    std::error_code error;
    std::ifstream file;
    // With an error code the check does not throw; for a missing path or a directory the stream
    // stays closed and the next test reports it.
    if (std::filesystem::is_regular_file(fileName, error)) file.open(fileName);
    if (!file.is_open()) {
        WriteLine("File not found!");
        return;
    }
    // The budget is in hundredths of a second, the unit Think compares it with: 10 seconds become
    // 1000.
    moveTimeBudget = seconds * 100;
    extraTimeAllowed = false;  // the command fixes the time: no aspiration failure may raise it
    EpdTotals totals;
    for (std::string line; std::getline(file, line);) {
        // std::getline can leave the '\r' of a "\r\n" ending, which the parser would refuse as a
        // bad best move on a line without ';'.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        EpdPosition position;
        const EpdLine kind = ParseEpdLine(line, position);
        if (kind == EpdLine::EndOfSuite) break;
        if (kind == EpdLine::BadBestMove) return WriteLine("Error in BestMove tag!");
        if (kind == EpdLine::NoBestMove) return WriteLine("Not found any Bm tag!");
        if (kind == EpdLine::UnknownSquare) return;
        TestPosition(position, totals);
    }
    const int tested = totals.solved + totals.unsolved;
    WriteLine("Tested " + std::to_string(tested) + " positions. Solved " + std::to_string(totals.solved) +
              " positions. Searched " + std::to_string(totals.nodes) + " nodes on " + std::to_string(totals.seconds) +
              " seconds. Search speed- " + std::to_string(SearchSpeed(totals)) + " nps");
}

void EpdTestCommand(std::string_view line) {
    TokenReader tokens(line);
    const std::string_view fileName = tokens.Next(), secondsToken = tokens.Next();
    if (fileName.empty()) {
        WriteLine("epdtest: give the file name and the seconds per position");
        return;
    }
    int seconds = DefaultEpdSeconds;
    if (!secondsToken.empty()) {
        // The upper limit also keeps the product in RunEpdTest within an int: 86400 * 100 is
        // 8640000.
        if (!ParseInteger(secondsToken, seconds) || seconds < 0 || seconds > MaxEpdSeconds) {
            WriteLine("epdtest: the seconds per position must be a whole number from 0 to " +
                      std::to_string(MaxEpdSeconds));
            return;
        }
    }
    RunEpdTest(std::string(fileName), seconds);
}
