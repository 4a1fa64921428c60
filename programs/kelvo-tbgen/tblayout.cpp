// The index space of one table file: which man is where in the index, and the way back to a position.
#include "tblayout.h"

#include <algorithm>
#include <cstdint>

#include "board/init.h"

namespace {

// For a king pair: the king-pair number less one (-1 for kings side by side) and the square map
// (transform, then the a1-h8 reflection when the index takes it) that every man goes through.
struct KingPairEntry {
    int pairBase;
    int map;
};

}  // namespace

// The engine's square transforms, each alone (map 2t) and followed by the a1-h8 reflection (map 2t + 1).
static std::uint8_t SquareMaps[16][64];
static constexpr int MapOf(int transform, bool reflect) { return 2 * transform + (reflect ? 1 : 0); }
static constexpr int Identity = MapOf(0, false);
static constexpr int Reflection = MapOf(0, true);
static constexpr int LeftRightMirror = MapOf(MirrorLeftRight, false);

// Indexed by the kings' actual squares, the first side's king first. LayoutIndex reads it; the
// arrays below lead back from numbers to squares for DecodeIndex, and BothOnDiagonal serves
// CanonicalIndex.
static KingPairEntry KingPairs[64][64];
static int PairKings[TriangleKingPairs][2];     // king-pair number less one: the two kings' squares
static int OrdinalKings[LegalKingPairs][2];     // king-pair ordinal less one: the two kings' squares
static bool BothOnDiagonal[TriangleKingPairs];  // both kings on the a1-h8 diagonal: the reflection keeps them
static Square SlotSquares[PawnSlots];           // the square of each pawn slot

static bool OnDiagonal(Square s) { return A1H8Diagonal & SquareBit[s]; }

void InitLayouts() {
    for (int t = 0; t < 8; t++)
        for (Square s = 0; s < 64; s++) {
            SquareMaps[MapOf(t, false)][s] = static_cast<std::uint8_t>(TransformSquare(s, t));
            SquareMaps[MapOf(t, true)][s] =
                static_cast<std::uint8_t>(TransformSquare(TransformSquare(s, t), ReflectA1H8));
        }
    for (Square s = 0; s < 64; s++)
        if (PawnSlot[s] >= 0) SlotSquares[PawnSlot[s]] = s;
    for (Square k1 = 0; k1 < 64; k1++)
        for (Square k2 = 0; k2 < 64; k2++) {
            // Stored before the legality test, so that king pairs without an ordinal keep the -1
            // that LayoutIndex checks for.
            KingPairs[k1][k2] = {-1, 0};
            const int ordinal = KingPairOrdinal[k1][k2];
            if (ordinal == NotInTable) continue;
            const int t = TriangleTransform[k1];
            const Square first = TransformSquare(k1, t);
            Square second = TransformSquare(k2, t);
            // The first king alone picks the transform. When it lands on the diagonal, the
            // reflection leaves it in place, so the second king decides whether to reflect. Kings
            // on c3 and c7 thus share a pair number with kings on c3 and g3.
            const bool reflect = OnDiagonal(first) && !(LowerTriangle & SquareBit[second]);
            if (reflect) second = SquareMaps[Reflection][second];
            const int pair = KingPairIndex[TriangleIndex[first]][second];
            KingPairs[k1][k2] = {pair - 1, MapOf(t, reflect)};
            PairKings[pair - 1][0] = first;
            PairKings[pair - 1][1] = second;
            BothOnDiagonal[pair - 1] = OnDiagonal(first) && OnDiagonal(second);
            // Ordinals number the kings on their actual squares, with no symmetry removed, because
            // the pawn tables use them and a pawn rules out everything but the left-right mirror.
            OrdinalKings[ordinal - 1][0] = k1;
            OrdinalKings[ordinal - 1][1] = k2;
        }
}

// K is left out on purpose: MakeLayout places the two kings itself, so a third K gives 0 and the
// signature is refused.
static int KindOfLetter(char letter) {
    switch (letter) {
    case 'Q': return QueenType;
    case 'R': return RookType;
    case 'B': return BishopType;
    case 'N': return KnightType;
    case 'P': return PawnType;
    default: return 0;
    }
}

// The second K divides the sides, and the number of men and pawns on each side then picks the
// shape. A refusal after the kings are found leaves the layout partly filled, so callers must not
// use it.
bool MakeLayout(std::string_view signature, Layout& layout) {
    if (signature.size() < 2 || signature.size() > MaxMen || signature[0] != 'K') return false;
    const std::size_t secondKing = signature.find('K', 1);
    if (secondKing == std::string_view::npos) return false;
    layout = {};
    layout.name = std::string(signature);
    int menOf[2] = {0, 0}, pawnsOf[2] = {0, 0};
    for (std::size_t i = 0; i < signature.size(); i++) {
        const int side = i < secondKing ? 0 : 1;
        const int kind = i == 0 || i == secondKing ? KingType : KindOfLetter(signature[i]);
        if (kind == 0) return false;
        // Kinds follow one another in the order queen, rook, bishop, knight, pawn.
        if (kind != KingType && i > 0 && layout.kinds[i - 1] != KingType && kind > layout.kinds[i - 1]) return false;
        layout.kinds[i] = kind;
        layout.sides[i] = side;
        layout.material[side] += MaterialWeight[kind];
        if (kind != KingType) menOf[side]++;
        if (kind == PawnType) pawnsOf[side]++;
    }
    layout.count = static_cast<int>(signature.size());
    layout.secondKing = static_cast<int>(secondKing);
    // Two men on the first side fill slots 1 and 2 and put the second king in slot 3.
    layout.twinMen = menOf[0] == 2 && layout.kinds[1] == layout.kinds[2];
    if (pawnsOf[0] + pawnsOf[1] == 0) {
        if (menOf[0] == 1 && menOf[1] == 0) layout.shape = Shape::Pawnless3, layout.entries = PawnlessEntries3;
        else if (menOf[0] == 2 && menOf[1] == 0) layout.shape = Shape::PawnlessTwo, layout.entries = PawnlessEntries4;
        else if (menOf[0] == 1 && menOf[1] == 1) layout.shape = Shape::PawnlessOne, layout.entries = PawnlessEntries4;
        else return false;
        return true;
    }
    // With a pawn on the board the first side has exactly one man, so the second king is in slot
    // 2; LayoutIndex and DecodeIndex rely on that.
    if (menOf[0] != 1 || menOf[1] > 1) return false;
    if (pawnsOf[0] == 1 && menOf[1] == 0) layout.shape = Shape::Pawn3, layout.entries = PawnEntries3;
    else if (pawnsOf[0] == 1) layout.shape = Shape::PawnFirst, layout.entries = PawnEntries4;
    else if (layout.kinds[3] == PawnType) layout.shape = Shape::PawnSecond, layout.entries = PawnEntries4;
    else return false;
    return true;
}

// Equal counts and a separate man for each slot mean that no man is left over. Two like men take
// their slots in the order of pos.men, so one position can give two indexes; CanonicalIndex brings
// them together.
bool Arrange(const Layout& layout, const TbPosition& pos, Square* squares) {
    if (pos.count != layout.count) return false;
    bool used[MaxMen] = {};
    for (int slot = 0; slot < layout.count; slot++) {
        int found = -1;
        for (int i = 0; i < pos.count && found < 0; i++)
            if (!used[i] && pos.men[i].kind == layout.kinds[slot] && pos.men[i].side == layout.sides[slot]) found = i;
        if (found < 0) return false;
        used[found] = true;
        squares[slot] = pos.men[found].square;
    }
    return true;
}

// The kings, or the pawn's file, choose one square map, and every man goes through it. With
// pairBase 2 and men mapped to squares 10 and 20, a pawnless four-man index is 2 * 4096 + 10 * 64
// + 20 = 8852.
int LayoutIndex(const Layout& layout, const Square* squares) {
    if (layout.shape == Shape::Pawnless3 || layout.shape == Shape::PawnlessTwo || layout.shape == Shape::PawnlessOne) {
        const KingPairEntry& pair = KingPairs[squares[0]][squares[layout.secondKing]];
        if (pair.pairBase < 0) return NotInTable;
        const std::uint8_t* map = SquareMaps[pair.map];
        if (layout.shape == Shape::Pawnless3) return pair.pairBase * 64 + map[squares[1]];
        const Square y = layout.shape == Shape::PawnlessTwo ? squares[2] : squares[3];
        return pair.pairBase * 4096 + map[squares[1]] * 64 + map[y];
    }
    const int pawnSlot = layout.shape == Shape::PawnSecond ? 3 : 1;
    const int otherSlot = layout.shape == Shape::PawnFirst ? 3 : 1;
    // A pawn on files e-h is mirrored left to right with everything else.
    const std::uint8_t* map = SquareMaps[PawnSlot[squares[pawnSlot]] == -2 ? LeftRightMirror : Identity];
    // A pawn that has no slot even after the mirror stands on a square the tables do not cover.
    const int slot = PawnSlot[map[squares[pawnSlot]]];
    if (slot < 0) return NotInTable;
    const int ordinal = KingPairOrdinal[map[squares[0]]][map[squares[2]]];
    if (ordinal == NotInTable) return NotInTable;
    if (layout.shape == Shape::Pawn3) return ordinal - 1 + slot * PawnSlotStride3;
    return (ordinal - 1) * 64 + map[squares[otherSlot]] + slot * PawnSlotStride4;
}

void DecodeIndex(const Layout& layout, int index, int toMove, TbPosition& pos) {
    Square squares[MaxMen] = {};
    switch (layout.shape) {
    case Shape::Pawnless3:
    case Shape::PawnlessTwo:
    case Shape::PawnlessOne: {
        const int per = layout.shape == Shape::Pawnless3 ? 64 : 4096;
        // Undoes LayoutIndex: 8852 gives pair 2 and rest 660, then squares 10 and 20.
        const int pair = index / per, rest = index % per;
        squares[0] = PairKings[pair][0];
        squares[layout.secondKing] = PairKings[pair][1];
        if (layout.shape == Shape::Pawnless3) squares[1] = rest;
        else {
            squares[1] = rest / 64;
            squares[layout.shape == Shape::PawnlessTwo ? 2 : 3] = rest % 64;
        }
        break;
    }
    default: {
        const int stride = layout.shape == Shape::Pawn3 ? PawnSlotStride3 : PawnSlotStride4;
        const int slot = index / stride, rest = index % stride;
        // With a lone pawn the rest is the king ordinal itself; otherwise the other man's square
        // takes the low 64 values. The ordinal is already less one here, as OrdinalKings expects.
        const int ordinal = layout.shape == Shape::Pawn3 ? rest : rest / 64;
        squares[0] = OrdinalKings[ordinal][0];
        squares[2] = OrdinalKings[ordinal][1];
        const Square pawn = SlotSquares[slot];
        if (layout.shape == Shape::PawnSecond) squares[3] = pawn, squares[1] = rest % 64;
        else squares[1] = pawn;
        if (layout.shape == Shape::PawnFirst) squares[3] = rest % 64;
        break;
    }
    }
    pos.count = layout.count;
    pos.toMove = toMove;
    for (int slot = 0; slot < layout.count; slot++)
        pos.men[slot] = {layout.kinds[slot], layout.sides[slot], squares[slot]};
}

// Pawn layouts have one index per position, since the pawn's file settles the mirror and the first
// side has a single man. FirstPass solves only the least index, and SolveClass copies its value to
// the others.
int CanonicalIndex(const Layout& layout, int index) {
    if (layout.shape != Shape::Pawnless3 && layout.shape != Shape::PawnlessTwo && layout.shape != Shape::PawnlessOne)
        return index;
    const int per = layout.shape == Shape::Pawnless3 ? 64 : 4096;
    const int pair = index / per, rest = index % per;
    const bool diagonal = BothOnDiagonal[pair];
    if (!diagonal && !layout.twinMen) return index;
    // A single man has no twin, so only kings on the diagonal lead here.
    if (layout.shape == Shape::Pawnless3) return pair * 64 + std::min<int>(rest, SquareMaps[Reflection][rest]);
    const int x = rest / 64, y = rest % 64;
    int best = index;
    const auto consider = [&](int a, int b) { best = std::min(best, pair * 4096 + a * 64 + b); };
    if (layout.twinMen) consider(y, x);
    if (diagonal) {
        consider(SquareMaps[Reflection][x], SquareMaps[Reflection][y]);
        // Both symmetries together give a fourth index. Without it, indexes of one position could
        // disagree on the least one.
        if (layout.twinMen) consider(SquareMaps[Reflection][y], SquareMaps[Reflection][x]);
    }
    return best;
}

// Cuts before the second king and exchanges the halves, so KRKN becomes KN + KR. A name without a
// second king comes back unchanged.
std::string ReverseSignature(std::string_view signature) {
    const std::size_t second = signature.find('K', 1);
    if (second == std::string_view::npos) return std::string(signature);
    return std::string(signature.substr(second)) + std::string(signature.substr(0, second));
}
