// Book lines: a game's first plies as book bytes, the cut of rare lines, writing and reading a book.
#include "lines.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <unordered_map>

#include "board/init.h"
#include "control/gamerecord.h"
#include "knowledge/book.h"
#include "movegen/captures.h"
#include "san.h"

// Replays the game on the engine's own board, since a move in SAN can only be read against the
// position it is played in. Any game in progress there is lost.
bool GameLine(const PgnGame& game, int plies, BookLine& line, std::string& reason) {
    NewGame();
    line.clear();
    const int count = std::min(plies, static_cast<int>(game.moves.size()));
    for (int ply = 0; ply < count; ply++) {
        const Move move = MoveFromSan(game.moves[ply], reason);
        if (move == 0) {
            reason += " " + game.moves[ply] + " at ply " + std::to_string(ply + 1);
            return false;
        }
        // The cut is no failure: the plies gathered so far are kept and the game counts as read.
        if ((move & PromotionFlag) && PromotionKind(move) != QueenType) break;
        line += static_cast<char>(SquareCode[FromSquare(move)]);
        line += static_cast<char>(SquareCode[ToSquare(move)]);
        PlayGameMove(move, false);
    }
    return true;
}

void KeepCommonBeginnings(std::vector<BookLine>& lines, int minGames) {
    if (minGames <= 1) return;
    std::unordered_map<std::string, int> shared;  // games by beginning
    // Every beginning of whole moves is counted, two bytes at a time: a line of three plies adds
    // one to its beginnings of 2, 4 and 6 bytes.
    for (const BookLine& line : lines)
        for (std::size_t end = 2; end <= line.size(); end += 2) shared[line.substr(0, end)]++;
    // With minGames 2, the lines "e2e4 e7e5" and "e2e4 c7c5" are both cut to "e2e4", and both stay
    // as duplicates. A longer beginning is never shared by more lines than a shorter one, so the
    // first rare one ends the search.
    for (BookLine& line : lines) {
        std::size_t keep = 0;
        while (keep + 2 <= line.size() && shared[line.substr(0, keep + 2)] >= minGames) keep += 2;
        line.resize(keep);
    }
    std::erase_if(lines, [](const BookLine& line) { return line.empty(); });
}

// Two lines of 4 bytes with 2 copies give 1 + 2 * 2 * 5 = 21 bytes.
std::string BookBytes(const std::vector<BookLine>& lines, int copies) {
    std::string bytes(1, '\0');
    for (const BookLine& line : lines)
        for (int copy = 0; copy < copies; copy++) {
            bytes += line;
            bytes += '\0';
        }
    return bytes;
}

bool WriteWhole(const std::string& path, const std::string& bytes, std::string& reason) {
    const std::string part = path + ".part";
    std::FILE* file = std::fopen(part.c_str(), "wb");
    if (!file) {
        reason = "cannot write " + part;
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    std::error_code error;
    // Closing flushes the last buffered bytes and can fail too, so its result is checked before
    // the rename. It stands first so that the file is closed even after a short write.
    if (std::fclose(file) == 0 && written) {
        std::filesystem::rename(part, path, error);
        if (!error) return true;
    }
    reason = "cannot write " + path;
    std::filesystem::remove(part, error);
    return false;
}

void DumpLoadedBook(std::ostream& out) {
    const int end = bookLength - BookPadding;  // the file's own bytes
    for (int pos = 1; pos < end; pos++) {
        std::string text;
        for (; pos < end && bookData[pos] != 0; pos += 2) {
            const int from = BookSquareOf(bookData[pos]);
            const int to = pos + 1 < end ? BookSquareOf(bookData[pos + 1]) : -1;
            if (!text.empty()) text += ' ';
            if (from < 0 || to < 0) {
                text += "??";
                break;
            }
            text += SquareNames[from];
            text += SquareNames[to];
        }
        while (pos < end && bookData[pos] != 0) pos++;
        if (!text.empty()) out << text << '\n';
    }
}
