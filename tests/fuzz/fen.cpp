// FEN set-up: every position accepted passes the consistency check and evaluates, and making and
// taking back each of its legal moves leaves consistent boards, ones set-up would accept, and restores
// the position exactly.
#include <cstddef>
#include <cstdint>
#include <string>

#include "board/params.h"
#include "boardcheck.h"
#include "control/fen.h"
#include "eval/eval.h"
#include "fuzzsupport.h"
#include "movegen/make.h"
#include "search/hash.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool started = (FuzzStartUp(), true);
    (void)started;
    const std::string_view fen(reinterpret_cast<const char*>(data), size);
    if (SetupFromFen(fen)) return 0;
    CheckGamePosition(fen);
    const Side side = sideToMove;
    Evaluate(side, 1, -MateScore, MateScore);
    const BoardSnapshot before = BoardSnapshot::Take();
    const PlyState row = plyState[1];
    for (const Move move : LegalMoves(1)) {
        MakeMove(side, move, 1);
        const std::string faults = BoardFaults(2, 1 - side);
        if (!faults.empty()) Finding("after move " + std::to_string(move) + ": " + faults);
        if (const char* refusal = BoardRefusal(1 - side))
            Finding("a move leads to a refused position: " + std::string(refusal));
        UnmakeMove(side, move);
        if (!(BoardSnapshot::Take() == before) || plyState[1].hashKey != row.hashKey ||
            plyState[1].pawnKey != row.pawnKey)
            Finding("move " + std::to_string(move) + " not taken back exactly");
    }
    return 0;
}
