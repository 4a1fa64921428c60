// The EPD runner: any bytes as a suite file, each line parsed on its own and the whole file run through
// the "epdtest" command with tiny searches. The positions searched must be ones set-up accepts.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "board/init.h"
#include "control/x.h"
#include "fuzzsupport.h"
#include "tools/epd.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool started = (FuzzStartUp(), true);
    (void)started;
    FuzzReset();
    for (std::string_view line : InputLines(data, size)) {
        EpdPosition position;
        if (ParseEpdLine(line, position) != EpdLine::Position) continue;
        if (position.count < 1 || position.count > MaxBestMoves) Finding("best-move count");
        for (int i = 0; i < position.count; i++)
            if (position.best[i].kind < 1 || position.best[i].kind > 6 || position.best[i].target < 0 ||
                position.best[i].target > 63)
                Finding("best move out of range");
        if (position.fen.data() < line.data() || position.fen.data() + position.fen.size() > line.data() + line.size())
            Finding("the position text lies outside the line");
    }
    WriteWorkFile("suite.epd", std::string_view(reinterpret_cast<const char*>(data), size));
    ExecuteCommand("epdtest " + WorkFile("suite.epd") + " 0");
    CheckGamePosition("epdtest");
    return 0;
}
