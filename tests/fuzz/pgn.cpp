// kelvo-book's PGN reader and SAN parser: any text read as games, each game's moves resolved and played
// from the start as the book builder does; then each word of the text resolved as SAN in the positions
// a game through them reaches. Every move resolved must be legal and every position consistent.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "control/gamerecord.h"
#include "fuzzsupport.h"
#include "lines.h"
#include "pgn.h"
#include "san.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool started = (FuzzStartUp(), true);
    (void)started;
    FuzzReset();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream in(text);
    PgnReader reader{in};
    PgnGame game;
    std::vector<BookLine> lines;
    for (int games = 0; games < 100 && ReadPgnGame(reader, game); games++) {
        if (!game.error.empty()) continue;
        BookLine line;
        std::string reason;
        if (GameLine(game, GameMovesSize, line, reason)) lines.push_back(line);
        CheckGamePosition("a game line");
    }
    KeepCommonBeginnings(lines, 2);
    BookBytes(lines, 2);
    NewGame();
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        std::string reason;
        const Move move = MoveFromSan(word, reason);
        if (move == 0) continue;
        bool legal = false;
        for (const std::uint32_t generated : LegalMoves(1)) legal = legal || generated == move;
        if (!legal) Finding("SAN \"" + word + "\" gave an illegal move");
        PlayGameMove(move);
        CheckGamePosition(word);
    }
    return 0;
}
