// The opening book: any bytes as "book.bk", then the engine's book moves along a few games. The probe
// must read nothing outside the book and offer only legal moves, each the very move the generator makes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "board/init.h"
#include "board/params.h"
#include "boardcheck.h"
#include "control/gamerecord.h"
#include "fuzzsupport.h"
#include "knowledge/book.h"
#include "movegen/captures.h"
#include "movegen/make.h"
#include "movegen/movetext.h"

// Games the probes follow where the book offers no move: open games, a queen's pawn, castling, and an
// en-passant capture and a promotion that a corrupt book line could also name.
static constexpr const char* Games[] = {
    "e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 e1g1 f8c5 d2d3 e8g8",
    "d2d4 d7d5 c2c4 e7e6 b1c3 g8f6 c1g5 f8e7 e2e3 e8g8",
    "e2e4 d7d5 e4e5 f7f5 e5f6 g7g6 f6f7 e8d7 f7g8q",
};

// The generated legal move with the squares of the book move (a queen for a promotion), or 0.
static Move GeneratedMove(Move bookMove) {
    for (const Move move : LegalMoves(1))
        if (FromSquare(move) == FromSquare(bookMove) && ToSquare(move) == ToSquare(bookMove) &&
            (!(move & PromotionFlag) || PromotionKind(move) == 5))
            return move;
    return 0;
}

// The book move must make the position the generated move makes.
static void CheckBookMove(Move move) {
    const Move generated = GeneratedMove(move);
    if (generated == 0) Finding("the book offers an illegal move " + std::to_string(move));
    MakeMove(sideToMove, generated, 1);
    const BoardSnapshot expected = BoardSnapshot::Take();
    const PlyState expectedRow = plyState[2];
    UnmakeMove(sideToMove, generated);
    MakeMove(sideToMove, move, 1);
    const bool same = BoardSnapshot::Take() == expected && plyState[2].hashKey == expectedRow.hashKey &&
                      plyState[2].epSquare == expectedRow.epSquare &&
                      plyState[2].castleRights == expectedRow.castleRights;
    UnmakeMove(sideToMove, move);
    if (!same)
        Finding("book move " + std::to_string(move) + " differs from the generated " + std::to_string(generated));
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool started = (FuzzStartUp(), true);
    (void)started;
    FuzzReset();
    WriteWorkFile(BookFileName, std::string_view(reinterpret_cast<const char*>(data), size));
    bookLoaded = LoadBook();
    for (const char* game : Games) {
        NewGame();
        std::string_view moves = game;
        while (!moves.empty()) {
            const std::string_view word = moves.substr(0, moves.find(' '));
            moves.remove_prefix(std::min(moves.size(), word.size() + 1));
            const int total = ProbeBook(gameMoveCount);
            for (int i = 0; i < BookCandidateSize && bookCandidates[i].bookMove != 0; i++)
                CheckBookMove(BookMoveToMove(bookCandidates[i].bookMove));
            if (total < 0) Finding("negative line count");
            Move move = ChooseBookMove();
            if (move != 0) CheckBookMove(move);
            else move = HostMove(word);
            if (move == 0) break;
            PlayGameMove(move);
            CheckGamePosition(word);
        }
    }
    return 0;
}
