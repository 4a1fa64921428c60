// Moves in standard algebraic notation (SAN) resolved against the game position.
#include "san.h"

#include <cctype>

#include "board/init.h"
#include "movegen/movetext.h"
#include "tools/epd.h"

namespace {

// What a SAN text asks for; a from-file or from-rank of 0 is not given.
struct SanMove {
    int kind = PawnType;
    int to = 0;
    int fromFile = 0;
    int fromRank = 0;
    int promotion = 0;
    int castleFile = 0;  // 7 for a short castling, 3 for a long one
};

}  // namespace

static bool IsFile(char c) { return c >= 'a' && c <= 'h'; }
static bool IsRank(char c) { return c >= '1' && c <= '8'; }

// The squares and men of a piece or pawn move; false when the text is not one.
static bool ParseMove(std::string_view text, SanMove& san) {
    if (!text.empty() && SanPieceKind(text.front())) {
        san.kind = SanPieceKind(text.front());
        text.remove_prefix(1);
    }
    const int promotion = text.size() >= 3 ? SanPieceKind(static_cast<char>(std::toupper(text.back()))) : 0;
    if (promotion != 0 && promotion != KingType) {
        san.promotion = promotion;
        text.remove_suffix(1);
        if (text.back() == '=') text.remove_suffix(1);
    }
    if (text.size() < 2 || !IsFile(text[text.size() - 2]) || !IsRank(text.back())) return false;
    san.to = 8 * (text.back() - '1') + (text[text.size() - 2] - 'a');
    text.remove_suffix(2);
    for (char c : text) {
        if (IsFile(c) && !san.fromFile) san.fromFile = c - 'a' + 1;
        else if (IsRank(c) && !san.fromRank) san.fromRank = c - '0';
        else if (c != 'x' && c != ':' && c != '-') return false;
    }
    // A pawn that names no file of its own moves straight ahead: captures always name it.
    if (san.kind == PawnType && !san.fromFile) san.fromFile = FileOf[san.to];
    return true;
}

static bool ParseSan(std::string_view text, SanMove& san) {
    while (!text.empty() && (text.back() == '+' || text.back() == '#' || text.back() == '!' || text.back() == '?'))
        text.remove_suffix(1);
    if (text == "O-O" || text == "0-0") san.castleFile = 7;
    else if (text == "O-O-O" || text == "0-0-0") san.castleFile = 3;
    else return ParseMove(text, san);
    return true;
}

static bool Matches(Move move, const SanMove& san) {
    const int from = FromSquare(move), to = ToSquare(move);
    if (san.castleFile) return (move & CastleFlag) && FileOf[to] == san.castleFile;
    if (MovingKind(move) != san.kind || to != san.to) return false;
    if ((san.fromFile && FileOf[from] != san.fromFile) || (san.fromRank && RankOf[from] != san.fromRank)) return false;
    return (move & PromotionFlag) ? PromotionKind(move) == san.promotion : san.promotion == 0;
}

Move MoveFromSan(std::string_view text, std::string& reason) {
    SanMove san;
    if (!ParseSan(text, san)) {
        reason = "unreadable move";
        return 0;
    }
    Move found = 0;
    const int count = FindMoves(
        sideToMove, 1, [&san](Move move) { return Matches(move, san); }, found);
    if (count == 1) return found;
    reason = count == 0 ? "illegal move" : "ambiguous move";
    return 0;
}
