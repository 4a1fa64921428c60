// The opening book: game lines read from "book.bk" at start-up, and the moves they offer in the game.
#include "knowledge/book.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <new>
#include <system_error>

#include "board/bitboards.h"
#include "board/init.h"
#include "board/platform.h"
#include "movegen/movebits.h"
#include "movegen/movetext.h"
#include "search/history.h"

static constexpr std::size_t BookBlock = 4096;

std::unique_ptr<std::uint8_t[]> bookData;
int bookLength;
bool bookLoaded;
bool bookEnabled;
bool ownBook = true;
BookCandidate bookCandidates[BookCandidateSize];

int BookSquareOf(unsigned code) {
    const unsigned file = code / 10, rank = code % 10;
    if (file < 1 || file > 8 || rank < 1 || rank > 8) return -1;
    return BookSquareCode[code];
}

bool LoadBook() { return LoadBookFile(BookFileName); }

// Reads up to size bytes in blocks until a block comes back short; the rest of the buffer stays zero.
static void ReadBlocks(std::FILE* file, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const std::size_t got = std::fread(&bookData[done], 1, std::min(BookBlock, size - done), file);
        done += got;
        if (got < BookBlock) return;
    }
}

bool LoadBookFile(const char* path) {
    bookData.reset();
    bookLength = 0;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > static_cast<std::uintmax_t>(MaxBookBytes)) return false;
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    const std::size_t length = static_cast<std::size_t>(size) + BookPadding;
    bookData.reset(new (std::nothrow) std::uint8_t[length + 1]());
    if (bookData) ReadBlocks(file, static_cast<std::size_t>(size));
    std::fclose(file);
    if (!bookData) return false;
    bookLength = static_cast<int>(length);
    return true;
}

// The book move whose two bytes start at pos; 0 where the line has ended or a byte is no square code.
static int BookMoveAt(int pos) {
    if (pos + 1 > bookLength) return 0;
    const int from = BookSquareOf(bookData[pos]), to = BookSquareOf(bookData[pos + 1]);
    if (from < 0 || to < 0) return 0;
    return static_cast<int>(FromTo(from, to));
}

// The offset of the zero byte that ends the line holding pos (offset bookLength is always zero).
static int EndOfLine(int pos) {
    const void* zero = std::memchr(&bookData[pos], 0, static_cast<std::size_t>(bookLength - pos));
    return zero ? static_cast<int>(static_cast<const std::uint8_t*>(zero) - bookData.get()) : bookLength;
}

// The move after the first n moves of the line at pos, when those are the game's first n moves; else 0.
static int Continuation(int pos, int n) {
    for (int j = 0; j < n; j++, pos += 2) {
        const int move = BookMoveAt(pos);
        if (move == 0 || move != gameMoves[j]) return 0;
    }
    return BookMoveAt(pos);
}

// One of the side's legal moves with the same squares (a queen for a promotion).
static bool IsLegalHere(Move move) {
    Move found = 0;
    return FindMoves(
               sideToMove, 1,
               [move](Move m) {
                   return FromToKey(m) == FromToKey(move) && (!(m & PromotionFlag) || PromotionKind(m) == QueenType);
               },
               found) > 0;
}

// The validity test of table moves does not look at a knight's or king's leap or a pawn's file, which a
// corrupt line could get wrong, so the move must also be among the legal ones.
static bool IsPlayableBookMove(Move move) { return move != 0 && IsValidMove(sideToMove, move, 1) && IsLegalHere(move); }

// One more line continues with the book move; false when the move cannot be played here.
static bool CountContinuation(int bookMove) {
    for (BookCandidate& candidate : bookCandidates) {
        if (candidate.bookMove == bookMove) {
            candidate.count++;
            return true;
        }
        if (candidate.bookMove == 0) {
            if (!IsPlayableBookMove(BookMoveToMove(bookMove))) return false;
            candidate = {bookMove, 1};
            return true;
        }
    }
    return false;
}

int ProbeBook(int moveCount) {
    std::fill(std::begin(bookCandidates), std::end(bookCandidates), BookCandidate{0, 0});
    const int n = std::clamp(moveCount - 1, 0, GameMovesSize);
    int total = 0;
    for (int pos = 1; pos < bookLength; pos = EndOfLine(pos) + 1) {
        const int next = Continuation(pos, n);
        if (next != 0 && CountContinuation(next)) total++;
    }
    return total;
}

Move BookMoveToMove(int bookMove) {
    const int from = FromSquare(bookMove), to = ToSquare(bookMove);
    if (from > 63 || to > 63 || from == to) return 0;
    const int mover = std::abs(PieceOn(from)), target = std::abs(PieceOn(to));
    const int gap = std::abs(to - from);
    Move move = MoveWord(from, to, mover) | CapturedField(target);
    if (target != 0) move |= CaptureFlag;
    if (mover == KingType && gap == 2) move |= CastleFlag;
    if (mover == PawnType && target == 0 && (gap == 7 || gap == 9)) move |= CaptureFlag | EnPassantFlag;
    if (mover == PawnType && (RankOf[to] == 8 || RankOf[to] == 1)) move |= PromotionFlag | PromotionField(QueenType);
    return move;
}

int PickBookCandidate(int draw) {
    for (const BookCandidate& candidate : bookCandidates) {
        if (candidate.bookMove == 0) return 0;
        if (draw < candidate.count) return candidate.bookMove;
        draw -= candidate.count;
    }
    return 0;
}

Move ChooseBookMove() {
    if (!bookEnabled) return 0;
    const int total = ProbeBook(gameMoveCount);
    if (total > 1) {
        const Move move = BookMoveToMove(PickBookCandidate(RandomBelow(total)));
        if (IsPlayableBookMove(move)) return move;
    }
    bookEnabled = false;
    return 0;
}
