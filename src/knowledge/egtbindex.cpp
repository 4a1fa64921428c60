// Tablebase positions as men lists, the board symmetries, and the index of a position in a table file.
#include "knowledge/egtbindex.h"

#include "board/bitboards.h"
#include "board/diagram.h"
#include "board/init.h"

// clang-format off
const std::array<int, 64> TriangleTransform = FromDiagram({
    2, 3, 3, 3, 4, 4, 4, 4,
    2, 2, 3, 3, 4, 4, 4, 5,
    2, 2, 2, 3, 4, 4, 5, 5,
    2, 2, 2, 2, 4, 5, 5, 5,
    1, 1, 1, 0, 6, 6, 6, 6,
    1, 1, 0, 0, 7, 6, 6, 6,
    1, 0, 0, 0, 7, 7, 6, 6,
    0, 0, 0, 0, 7, 7, 7, 6,
});
// clang-format on

const std::array<int, 64> PawnSlot = [] {
    // Squares run along the ranks from a1, so c4 is 26: file 26 % 8 + 1 = 3, rank 26 / 8 + 1 = 4,
    // slot 6 * 2 + 2 = 14.
    std::array<int, 64> slots{};
    for (int s = 0; s < 64; s++) {
        const int file = s % 8 + 1, rank = s / 8 + 1;
        if (rank == 1 || rank == 8) slots[s] = -1;
        else if (file > 4) slots[s] = -2;
        else slots[s] = 6 * (file - 1) + (rank - 2);
    }
    return slots;
}();

// Stops at MenListCapacity, one short of the array, so that the last entry stays free for the end
// mark.
static void AddMen(MenList& list, int& count, Bitboard set, int pieceType) {
    for (; set && count < MenListCapacity; set &= set - 1) list[count++] = {pieceType, LowestBit(set)};
}

template <Side S>
static void BuildMenList(MenList& list) {
    // Type 0 everywhere first: what AddMen leaves unfilled is the end mark. The order of the calls
    // matters too, since the index functions read entry 0 as the king.
    list.fill({0, 0});
    int count = 0;
    AddMen(list, count, King<S>(), KingType);
    AddMen(list, count, Queens<S>(), QueenType);
    AddMen(list, count, Rooks<S>(), RookType);
    AddMen(list, count, Bishops<S>(), BishopType);
    AddMen(list, count, Knights<S>(), KnightType);
    AddMen(list, count, Pawns<S>(), PawnType);
}

void BuildMenLists(MenList& white, MenList& black) {
    BuildMenList<White>(white);
    BuildMenList<Black>(black);
}

int MenCount(const MenList& list) {
    int count = 0;
    while (count < static_cast<int>(list.size()) && list[count].pieceType != 0) count++;
    return count;
}

// Files and ranks count from 1, so 9 - x mirrors a coordinate. Transform 2 takes b3 (2, 3) to f2
// (6, 2), and transform 6 takes it back.
Square TransformSquare(Square s, int t) {
    const int code = SquareCode[s];
    const int file = code / 10, rank = code % 10;
    int newFile = file, newRank = rank;
    switch (t) {
    case 1: newFile = rank, newRank = file; break;
    case 2: newFile = 9 - rank, newRank = file; break;
    case 3: newRank = 9 - rank; break;
    case 4: newFile = 9 - file, newRank = 9 - rank; break;
    case 5: newFile = 9 - rank, newRank = 9 - file; break;
    case 6: newFile = rank, newRank = 9 - file; break;
    case 7: newFile = 9 - file; break;
    default: break;
    }
    return Mailbox[10 * newFile + newRank + 10].square;
}

// Without pawns the board may be turned and mirrored freely, so the first king alone picks the
// transform and the other men follow it. A king on b3 gets transform 1 and lands on c2.
int PawnlessIndex(const MenList& first, const MenList& second) {
    const int t = TriangleTransform[first[0].square];
    const Square firstKing = TransformSquare(first[0].square, t);
    Square secondKing = TransformSquare(second[0].square, t);
    // With the first king on the diagonal, the reflection in it puts the second king below it as well.
    const bool reflect = (A1H8Diagonal & SquareBit[firstKing]) && !(LowerTriangle & SquareBit[secondKing]);
    // The first king needs no such step: the reflection leaves diagonal squares in place.
    if (reflect) secondKing = TransformSquare(secondKing, ReflectA1H8);
    if (first[1].pieceType == 0) return NotInTable;
    const auto place = [t, reflect](Square s) {
        s = TransformSquare(s, t);
        return reflect ? TransformSquare(s, ReflectA1H8) : s;
    };
    const int x = place(first[1].square);
    // Stays -1 with three men, which selects the shorter formula at the end. Two like men keep
    // their list order, so after a mirror x may be the higher square.
    int y = -1;
    if (first[2].pieceType != 0) y = place(first[2].square);
    if (second[1].pieceType != 0) y = place(second[1].square);
    const int kp = KingPairIndex[TriangleIndex[firstKing]][secondKing];
    if (kp == NotInTable) return NotInTable;
    // King pairs count from 1. With kp 3, x 10 and y 5 the index is 2 * 4096 + 10 * 64 + 5 = 8837;
    // without y it is 2 * 64 + 10 = 138.
    return y < 0 ? (kp - 1) * 64 + x : (kp - 1) * 4096 + x * 64 + y;
}

int PawnIndex(const MenList& first, const MenList& second, bool flip) {
    const int firstCount = MenCount(first), secondCount = MenCount(second);
    if (firstCount != 2 || secondCount > 2) return NotInTable;
    Square pawn, other = 0;
    // With a pawn a side, the first side's pawn sets the slot and the second's is indexed by its
    // plain square.
    if (first[1].pieceType == PawnType) {
        pawn = first[1].square;
        if (secondCount == 2) other = second[1].square;
    } else if (secondCount == 2 && second[1].pieceType == PawnType) {
        pawn = second[1].square;
        other = first[1].square;
    } else {
        return NotInTable;
    }
    Square firstKing = first[0].square, secondKing = second[0].square;
    const auto transformAll = [&](int t) {
        firstKing = TransformSquare(firstKing, t);
        secondKing = TransformSquare(secondKing, t);
        pawn = TransformSquare(pawn, t);
        other = TransformSquare(other, t);
    };
    if (flip) transformAll(MirrorTopBottom);
    // A Black first side's pawn on e5 is flipped to e4, then mirrored to d4, slot 6 * 3 + 2 = 20.
    // A pawn on rank 1 or 8 keeps -1 and is refused below.
    if (PawnSlot[pawn] == -2) transformAll(MirrorLeftRight);
    const int slot = PawnSlot[pawn];
    if (slot < 0) return NotInTable;
    // Adjacent kings have no ordinal; no position holds them, but a made-up list must not read past a table.
    const int ordinal = KingPairOrdinal[firstKing][secondKing];
    if (ordinal == NotInTable) return NotInTable;
    if (secondCount == 1) return ordinal - 1 + slot * PawnSlotStride3;
    // The slot is the outermost factor, so slots 12 to 23 form one block, as the split at
    // CdIndexOffset needs.
    return (ordinal - 1) * 64 + other + slot * PawnSlotStride4;
}

std::string SignatureName(const MenList& first, const MenList& second) {
    static constexpr char Letters[7] = {'?', 'P', 'N', 'B', 'R', 'Q', 'K'};
    std::string name;
    for (const MenList* list : {&first, &second})
        for (const Man& man : *list) {
            if (man.pieceType == 0) break;
            name += Letters[man.pieceType];
        }
    return name;
}
