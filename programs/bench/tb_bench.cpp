// Tablebases: probes per second of the tables held in memory, as the search and the evaluation use
// them, and of the root search's read from the files on disk.
#include <cstdint>
#include <cstdio>
#include <string>

#include "bench.h"
#include "board/platform.h"
#include "control/fen.h"
#include "knowledge/egtb.h"
#include "movegen/captures.h"
#include "movegen/genmoves.h"
#include "movegen/make.h"

static constexpr const char* TablebaseFolder = "play/";
// Time spent on each position, so a slow table gets fewer probes, not a longer run.
static constexpr std::int64_t RunMs = 300;
static constexpr int RootReads = 5000;

struct TablebasePosition {
    const char* name;
    const char* fen;
};

static constexpr TablebasePosition Positions[] = {
    {"KQK", "8/8/8/4k3/8/8/8/1Q2K3 w - -"},    {"KRK", "8/8/8/4k3/8/8/8/R3K3 w - -"},
    {"KPK", "8/8/8/4k3/8/8/4P3/4K3 w - -"},    {"KRKN", "8/8/3nk3/8/8/8/8/R3K3 w - -"},
    {"KQKR", "8/8/3rk3/8/8/8/8/Q3K3 w - -"},   {"KPKR", "8/8/3rk3/8/8/8/4P3/4K3 w - -"},
    {"KPKP", "8/4p3/4k3/8/8/4K3/4P3/8 w - -"},
};

// Probes per second of the positions after each legal move (made, probed, taken back), over and over.
static double ProbesPerSecond(std::int64_t& checksum) {
    // The lists are made once and used for every pass, which works because each move is taken back
    // before the next. Element 0 of a list holds its count; the moves start at 1.
    GenerateCaptures(sideToMove, 1);
    GenerateQuiet(sideToMove, 1);
    std::int64_t probes = 0;
    const std::int64_t start = NowMs();
    // The clock is read only between passes over both lists, so a run can last somewhat longer
    // than RunMs. The rate is therefore divided by the time that really passed, which is at least
    // 300 ms and never zero.
    while (NowMs() - start < RunMs)
        for (const auto* list : {CaptureList[1], QuietList[1]})
            for (Move i = 1; i <= list[0]; i++) {
                if (MakeMove(sideToMove, list[i], 1)) {
                    // After the move the other side is to play, one ply deeper.
                    checksum += ProbeTablebase(sideToMove ^ 1, 2);
                    probes++;
                }
                // The move is taken back even when MakeMove refused it, so a refused move does not
                // stay on the board.
                UnmakeMove(sideToMove, list[i]);
            }
    return 1000.0 * static_cast<double>(probes) / static_cast<double>(NowMs() - start);
}

void BenchTablebases() {
    // The path is shared with the engine's own code, so both ways out of this function put it
    // back.
    const std::string savedPath = egtbPath;
    egtbPath = TablebaseFolder;
    if (!CheckTablebaseFiles()) {
        std::printf("tablebases: none in %s (make tablebases makes them)\n", TablebaseFolder);
        egtbPath = savedPath;
        return;
    }
    std::printf("tablebases in %s, in-memory probes after each move of the position:\n", TablebaseFolder);
    std::int64_t checksum = 0;
    for (const TablebasePosition& position : Positions) {
        SetupFromFen(position.fen);
        // Probing the position itself first shows whether its table is there; otherwise the loop
        // would time failed lookups.
        if (ProbeTablebase(sideToMove, 1) == NoScore) {
            std::printf("  %-5s no table\n", position.name);
            continue;
        }
        std::printf("  %-5s %6.1f M probes/s\n", position.name, ProbesPerSecond(checksum) / 1e6);
    }
    SetupFromFen(Positions[1].fen);
    const std::int64_t start = NowMs();
    for (int i = 0; i < RootReads; i++) checksum += ProbeTablebaseFile(sideToMove);
    const std::int64_t ms = NowMs() - start;
    std::printf("  root read from disk (KRK): %.0f reads/s  (checksum %lld)\n",
                1000.0 * RootReads / static_cast<double>(ms > 0 ? ms : 1), static_cast<long long>(checksum));
    // The tables are dropped while egtbPath still names their folder, and only then is the old
    // path restored.
    UnloadTablebases();
    egtbPath = savedPath;
}
