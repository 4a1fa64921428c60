// Opening book: the default book's size and lines, and the time of one probe, which scans the whole
// book before every engine move while the book is on.
#include <cstdint>
#include <cstdio>
#include <initializer_list>

#include "bench.h"
#include "board/platform.h"
#include "control/gamerecord.h"
#include "knowledge/book.h"
#include "movegen/movetext.h"

static constexpr const char* DefaultBook = "play/book.bk";
static constexpr int ProbeRuns = 20000;

static int LinesInBook() {
    int lines = 0;
    for (int pos = 2; pos < bookLength - BookPadding; pos++)
        if (bookData[pos] == 0 && bookData[pos - 1] != 0) lines++;
    return lines;
}

// Microseconds of one probe after the moves, best of three runs.
static double ProbeMicroseconds(std::initializer_list<const char*> moves, int& total) {
    NewGame();
    for (const char* text : moves) PlayGameMove(HostMove(text));
    std::int64_t best = 0;
    for (int run = 0; run < 3; run++) {
        const std::int64_t start = NowMs();
        for (int i = 0; i < ProbeRuns; i++) total = ProbeBook(gameMoveCount);
        const std::int64_t ms = NowMs() - start;
        if (run == 0 || ms < best) best = ms;
    }
    return 1000.0 * static_cast<double>(best) / ProbeRuns;
}

void BenchBook() {
    if (!LoadBookFile(DefaultBook)) {
        std::printf("book: no %s (make bench builds it)\n", DefaultBook);
        return;
    }
    std::printf("book %s: %d bytes, %d lines\n", DefaultBook, bookLength - BookPadding, LinesInBook());
    int total = 0;
    const double start = ProbeMicroseconds({}, total);
    std::printf("  probe, start position               %6.2f us  (%d lines)\n", start, total);
    const double deeper = ProbeMicroseconds({"e2e4", "e7e5", "g1f3", "b8c6"}, total);
    std::printf("  probe, after 1. e4 e5 2. Nf3 Nc6    %6.2f us  (%d lines)\n", deeper, total);
    LoadBookFile("");
}
