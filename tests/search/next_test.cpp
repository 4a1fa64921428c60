#include "search/next.h"

#include <vector>

#include "board/init.h"
#include "movegen/escape.h"
#include "movegen/genmoves.h"
#include "movegen/movetext.h"
#include "search/history.h"
#include "searchtest.h"

static std::string Names(const std::vector<Move>& moves) {
    std::string text;
    for (Move m : moves) text += MoveText(m) + " ";
    return text;
}

// Everything a picker returns at ply 3 for the position of row 1.
template <class Picker>
static std::vector<Move> PickAll(Picker picker) {
    plyState[3] = plyState[1];
    plyState[3].pickStage = PickStart;
    std::vector<Move> moves;
    for (Move m; (m = picker(sideToMove, 3)) != 0 && moves.size() < 300;) moves.push_back(m);
    return moves;
}

struct MovePicker : FreshEngine {};

// Hash move, good captures by value, killers (each once, valid ones only), quiet moves by history and
// then in generation order, losing captures last.
TEST_F(MovePicker, StagesComeInOrder) {
    PrepareSearch("4k3/8/p7/1p1n4/4P3/2N5/8/3QK3 w - -", 0);
    const Move hash = FindMove("c3d5"), killer = FindMove("d1d2"), oldKiller = FindMove("e4e5");
    const Move liked = FindMove("e1f2"), losing = FindMove("c3b5");
    plyState[1].hashMove = hash;
    Killers[3][1] = killer;
    Killers[3][2] =
        (FindMove("c3e2") & ~MovingKindMask) | MovingField(BishopType);  // a bishop move where a knight stands
    Killers[1][1] = killer;
    Killers[1][2] = oldKiller;
    HistoryWhite[FromToKey(liked)] = 5;

    GenerateQuiet(White, 1);
    std::vector<Move> rest;
    for (Move i = 1; i <= QuietList[1][0]; i++) {
        const Move m = QuietList[1][i];
        if (m != killer && m != oldKiller && m != liked) rest.push_back(m);
    }
    std::vector<Move> expected = {hash, FindMove("e4d5"), FindMove("d1d5"), killer, oldKiller, liked};
    expected.insert(expected.end(), rest.begin(), rest.end());
    expected.push_back(losing);
    EXPECT_EQ(Names(PickAll(NextMove)), Names(expected));
}

TEST_F(MovePicker, InvalidHashMoveIsSkippedAndEqualCapturesKeepTheirOrder) {
    PrepareSearch("4k3/8/8/2p1p3/3Q4/8/8/4K3 w - -", 0);
    plyState[1].hashMove =
        (FindMove("d4d5") & ~MovingKindMask) | MovingField(BishopType);  // a bishop move where the queen stands
    const std::vector<Move> moves = PickAll(NextMove);
    ASSERT_GE(moves.size(), 2u);
    EXPECT_EQ(Names({moves[0], moves[1]}), "d4c5 d4e5 ");
}

// Evasions: the hash move, then capture evasions, then the others, each in generation order.
TEST_F(MovePicker, EvasionsCapturesFirst) {
    PrepareSearch("4k3/8/8/8/8/5n2/6P1/4K2R w - -", 0);
    GenerateEvasions(White, 1);
    std::vector<Move> captures, others;
    for (Move i = 1; i <= CaptureList[1][0]; i++)
        (CaptureList[1][i] & CaptureFlag ? captures : others).push_back(CaptureList[1][i]);
    ASSERT_FALSE(captures.empty());
    ASSERT_GE(others.size(), 2u);
    const Move hash = others[1];
    plyState[1].hashMove = hash;
    std::vector<Move> expected = {hash};
    expected.insert(expected.end(), captures.begin(), captures.end());
    for (Move m : others)
        if (m != hash) expected.push_back(m);
    EXPECT_EQ(Names(PickAll(NextEvasion)), Names(expected));
    EXPECT_EQ(CaptureList[3][0], captures.size() + others.size());
}
