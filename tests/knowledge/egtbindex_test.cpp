#include "knowledge/egtbindex.h"

#include <set>

#include "board/init.h"
#include "helpers.h"

namespace {

class EgtbIndex : public FreshEngine {
protected:
};

}  // namespace

static Square At(const char* name) { return SquareFromName(name); }

static MenList List(std::initializer_list<Man> men) {
    MenList list{};
    int i = 0;
    for (const Man& man : men) list[i++] = man;
    return list;
}

TEST_F(EgtbIndex, TransformsMoveSquaresAsTheBoardSymmetries) {
    struct Case {
        const char* from;
        int t;
        const char* to;
    };
    const Case cases[] = {
        {"b1", 0, "b1"}, {"c2", 1, "b3"}, {"h1", 1, "a8"}, {"a8", 2, "a1"}, {"c2", 2, "g3"}, {"c2", 3, "c7"},
        {"e5", 4, "d4"}, {"c2", 5, "g6"}, {"h1", 6, "a1"}, {"c2", 6, "b6"}, {"e1", 7, "d1"}, {"c2", 7, "f2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " by " + std::to_string(c.t));
        EXPECT_EQ(TransformSquare(At(c.from), c.t), At(c.to));
    }
}

TEST_F(EgtbIndex, TriangleTransformBringsEveryKingIntoTheTriangle) {
    for (Square s = 0; s < 64; s++) {
        SCOPED_TRACE(SquareNames[s]);
        EXPECT_NE(TriangleIndex[TransformSquare(s, TriangleTransform[s])], NotInTable);
    }
    EXPECT_EQ(TriangleTransform[At("a8")], 2);
    EXPECT_EQ(TriangleTransform[At("h7")], 5);
    EXPECT_EQ(TriangleTransform[At("e3")], 7);
}

TEST_F(EgtbIndex, PawnSlotsCountFilesAToDFromRankTwo) {
    const std::pair<const char*, int> cases[] = {{"a2", 0},  {"a3", 1},  {"a7", 5},  {"b2", 6},  {"d7", 23},
                                                 {"c4", 14}, {"e4", -2}, {"h7", -2}, {"c1", -1}, {"h8", -1}};
    for (const auto& [square, slot] : cases) {
        SCOPED_TRACE(square);
        EXPECT_EQ(PawnSlot[At(square)], slot);
    }
}

TEST_F(EgtbIndex, PawnlessIndexOfHandComputedPositions) {
    const Man queen = {QueenType, At("d5")};
    // First king a1, second c3 (below the diagonal): pair 13, x = d5.
    EXPECT_EQ(PawnlessIndex(List({{KingType, At("a1")}, queen}), List({{KingType, At("c3")}})), 12 * 64 + 35);
    // Second king a3 lies above the diagonal: it and the queen are reflected in it (a3 to c1, d5 to e4).
    EXPECT_EQ(PawnlessIndex(List({{KingType, At("a1")}, queen}), List({{KingType, At("a3")}})), 0 * 64 + 28);
    // The half turn of the first position gives the same index.
    EXPECT_EQ(PawnlessIndex(List({{KingType, At("h8")}, {QueenType, At("e4")}}), List({{KingType, At("f6")}})),
              12 * 64 + 35);
    // Four men: the second side's man is y.
    EXPECT_EQ(PawnlessIndex(List({{KingType, At("a1")}, {RookType, At("d5")}}),
                            List({{KingType, At("c3")}, {KnightType, At("h8")}})),
              12 * 4096 + 35 * 64 + 63);
    EXPECT_EQ(PawnlessIndex(List({{KingType, At("a1")}}), List({{KingType, At("c3")}, queen})), NotInTable);
    EXPECT_EQ(PawnlessIndex(List({{KingType, At("a1")}, queen}), List({{KingType, At("b2")}})), NotInTable);
}

TEST_F(EgtbIndex, PawnIndexOfHandComputedPositions) {
    // Kings e1, e8: ordinal 289; pawn a2: slot 0.
    EXPECT_EQ(PawnIndex(List({{KingType, At("e1")}, {PawnType, At("a2")}}), List({{KingType, At("e8")}}), false), 288);
    // A pawn on h5 is mirrored to a5 (slot 3), the kings h1, h8 with it to a1, a8 (ordinal 53).
    EXPECT_EQ(PawnIndex(List({{KingType, At("h1")}, {PawnType, At("h5")}}), List({{KingType, At("h8")}}), false),
              52 + 3 * 3612);
    // Black's pawn a4 and king h8 against the white king a1: mirrored top to bottom first (a5, h1, a8).
    EXPECT_EQ(PawnIndex(List({{KingType, At("h8")}, {PawnType, At("a4")}}), List({{KingType, At("a1")}}), true),
              460 + 3 * 3612);
    // A man against the pawn: the slot comes from the second side's pawn, the man is the square term.
    EXPECT_EQ(PawnIndex(List({{KingType, At("e1")}, {RookType, At("h3")}}),
                        List({{KingType, At("e8")}, {PawnType, At("a2")}}), false),
              288 * 64 + 23);
    EXPECT_EQ(PawnIndex(List({{KingType, At("e1")}, {PawnType, At("a2")}}),
                        List({{KingType, At("e8")}, {PawnType, At("g7")}}), false),
              288 * 64 + 54);
    EXPECT_EQ(PawnIndex(List({{KingType, At("e1")}, {PawnType, At("a8")}}), List({{KingType, At("e8")}}), false),
              NotInTable);
    EXPECT_EQ(PawnIndex(List({{KingType, At("e1")}, {RookType, At("a3")}}), List({{KingType, At("e8")}}), false),
              NotInTable);
    EXPECT_EQ(PawnIndex(List({{KingType, At("e1")}, {PawnType, At("a3")}}), List({{KingType, At("e2")}}), false),
              NotInTable);
}

TEST_F(EgtbIndex, IndexesCoverTheKingPairCounts) {
    std::set<int> pairs, ordinals;
    int largest = 0, largestPawn = 0;
    for (Square k1 = 0; k1 < 64; k1++)
        for (Square k2 = 0; k2 < 64; k2++) {
            if (Distance[k1][k2] < 2) continue;
            const int index =
                PawnlessIndex(List({{KingType, k1}, {QueenType, k1 == 0 ? 63 : 0}}), List({{KingType, k2}}));
            pairs.insert(index / 64);
            largest = std::max(largest, index);
            const int pawnIndex =
                PawnIndex(List({{KingType, k1}, {PawnType, At("d7")}}), List({{KingType, k2}}), false);
            ordinals.insert(pawnIndex % 3612);
            largestPawn = std::max(largestPawn, pawnIndex);
        }
    EXPECT_EQ(pairs.size(), 462u);
    EXPECT_LT(largest, PawnlessEntries3);
    EXPECT_EQ(ordinals.size(), 3612u);
    EXPECT_EQ(largestPawn, PawnEntries3 - 1);
}

TEST_F(EgtbIndex, CdHalfStartsAtSlotTwelve) {
    const MenList pawnOnC2 = List({{KingType, At("a1")}, {PawnType, At("c2")}});
    const MenList pawnOnB7 = List({{KingType, At("a1")}, {PawnType, At("b7")}});
    const MenList knight = List({{KingType, At("h8")}, {KnightType, At("a8")}});
    EXPECT_EQ(PawnIndex(pawnOnC2, knight, false) / CdIndexOffset, 1);
    EXPECT_EQ(PawnIndex(pawnOnB7, knight, false) / CdIndexOffset, 0);
    EXPECT_EQ(CdIndexOffset, 2774016);
}

TEST_F(EgtbIndex, MenListsAndNamesFollowKindThenSquare) {
    LoadPosition("8/8/8/3k4/8/8/1B6/1B2K3 w - -");
    MenList white, black;
    BuildMenLists(white, black);
    EXPECT_EQ(white[0].pieceType, KingType);
    EXPECT_EQ(white[1].square, At("b1"));
    EXPECT_EQ(white[2].square, At("b2"));
    EXPECT_EQ(white[3].pieceType, 0);
    EXPECT_EQ(MenCount(black), 1);
    EXPECT_EQ(SignatureName(white, black), "KBBK");
    EXPECT_EQ(SignatureName(black, white), "KKBB");
    std::uint8_t table[2] = {0x00, 0x21};
    EXPECT_TRUE(TableBit(table, 8));
    EXPECT_TRUE(TableBit(table, 13));
    EXPECT_FALSE(TableBit(table, 9));
}
