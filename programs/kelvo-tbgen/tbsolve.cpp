// Retrograde analysis of one material class into distances to mate for both sides to move.
//
// Every position of the class is a node (one per index, the least of the indexes a position has).
// A first pass makes the moves of every node: moves that stay in the class are counted, captures and
// promotions are looked up in the smaller tables. Then mates spread backwards one ply at a time: a
// node that can move into a lost node wins one ply later; a node whose last open move turns out to
// lead into a won node is lost one ply later (or later still, when a capture loses more slowly).
#include "tbsolve.h"

#include <algorithm>

static constexpr std::uint8_t TwinValue = 254;  // an index that is not its position's least one
static constexpr int LongestPlies = 252;        // 1 + plies must stay below the two marks
static constexpr int NoWin = 1 << 20;

const std::vector<std::string>& AllClasses() {
    static const std::vector<std::string> Classes = {
        "KQK",  "KRK",  "KBK",  "KNK",  "KPK",  "KQQK", "KQRK", "KQBK", "KQNK", "KRRK",
        "KRBK", "KRNK", "KBBK", "KBNK", "KNNK", "KQKQ", "KQKR", "KQKB", "KQKN", "KRKR",
        "KRKB", "KRKN", "KBKB", "KBKN", "KNKN", "KPKQ", "KPKR", "KPKB", "KPKN", "KPKP",
    };
    return Classes;
}

std::string ClassOfSignature(std::string_view signature) {
    const std::string reverse = ReverseSignature(signature);
    for (const std::string& name : AllClasses())
        if (name == signature || name == reverse) return name;
    return "";
}

static std::string ClassOfMaterial(int first, int second) {
    for (const std::string& name : AllClasses()) {
        Layout layout;
        MakeLayout(name, layout);
        if ((layout.material[0] == first && layout.material[1] == second) ||
            (layout.material[0] == second && layout.material[1] == first))
            return name;
    }
    return "";
}

std::vector<std::string> ClassDependencies(const std::string& name) {
    Layout layout;
    std::vector<std::string> classes;
    if (!MakeLayout(name, layout)) return classes;
    const auto add = [&](int first, int second) {
        const std::string found = ClassOfMaterial(first, second);
        if (!found.empty() && std::find(classes.begin(), classes.end(), found) == classes.end())
            classes.push_back(found);
    };
    for (int i = 0; i < layout.count; i++) {
        const int kind = layout.kinds[i], side = layout.sides[i];
        if (kind == KingType) continue;
        int material[2] = {layout.material[0], layout.material[1]};
        material[side] -= MaterialWeight[kind];
        add(material[0], material[1]);
        if (kind != PawnType) continue;
        for (int promoted : {QueenType, RookType, BishopType, KnightType}) {
            int promotedMaterial[2] = {layout.material[0], layout.material[1]};
            promotedMaterial[side] += MaterialWeight[promoted] - MaterialWeight[PawnType];
            add(promotedMaterial[0], promotedMaterial[1]);
            for (int j = 0; j < layout.count; j++)
                if (layout.sides[j] != side && layout.kinds[j] != KingType) {
                    int both[2] = {promotedMaterial[0], promotedMaterial[1]};
                    both[side ^ 1] -= MaterialWeight[layout.kinds[j]];
                    add(both[0], both[1]);
                }
        }
    }
    return classes;
}

bool LookUpValue(const std::vector<const SolvedTable*>& tables, const TbPosition& pos, std::uint8_t& value) {
    const int first = SideMaterial(pos, 0), second = SideMaterial(pos, 1);
    if (first == 0 && second == 0) {
        value = DrawValue;
        return true;
    }
    for (const SolvedTable* table : tables) {
        const bool direct = table->layout.material[0] == first && table->layout.material[1] == second;
        const bool swapped = table->layout.material[0] == second && table->layout.material[1] == first;
        if (!direct && !swapped) continue;
        const TbPosition oriented = direct ? pos : SwapSides(pos);
        Square squares[MaxMen];
        if (!Arrange(table->layout, oriented, squares)) return false;
        const int index = LayoutIndex(table->layout, squares);
        if (index == NotInTable) return false;
        value = table->values[oriented.toMove][index];
        return true;
    }
    return false;
}

namespace {

// Node ids: (layer * 2 + side to move) * entries + index. Layer 1 holds the positions just after a
// double step that the other side may take en passant; they have that capture besides the moves of
// the same position in layer 0, and only the double step leads to them.
struct Solver {
    const Layout& layout;
    const std::vector<const SolvedTable*>& dependencies;
    SolveProgress& progress;
    int entries;
    bool enPassantLayer;
    std::vector<std::uint8_t> value, open, lossFloor;
    std::vector<std::vector<std::uint32_t>> pending;
    std::vector<std::uint32_t> current, next;
    bool missing = false;

    std::uint32_t Id(int layer, int toMove, int index) const {
        return static_cast<std::uint32_t>((layer * 2 + toMove) * entries + index);
    }

    std::uint32_t InClassId(const TbPosition& pos, int layer) const {
        Square squares[MaxMen];
        for (int i = 0; i < pos.count; i++) squares[i] = pos.men[i].square;
        return Id(layer, pos.toMove, CanonicalIndex(layout, LayoutIndex(layout, squares)));
    }

    bool HasEnPassantNode(std::uint32_t id) const {
        return enPassantLayer && id < static_cast<std::uint32_t>(2 * entries) &&
               value[id + 2 * entries] != IllegalValue;
    }
};

}  // namespace

static void InitNode(Solver& solver, std::uint32_t id, const TbPosition& pos, const TbPosition* enPassant) {
    TbMove moves[MaxTbMoves];
    const int moveCount = GenerateTbMoves(pos, moves);
    std::uint32_t children[MaxTbMoves];
    int childCount = 0, fastestWin = NoWin, slowestLoss = 0;
    bool drawOut = false;
    const auto leave = [&](const TbPosition& child) {
        std::uint8_t v;
        if (!LookUpValue(solver.dependencies, child, v) || v == IllegalValue) {
            solver.missing = true;
            return;
        }
        if (v == DrawValue) drawOut = true;
        else if (IsLoss(v)) fastestWin = std::min(fastestWin, Plies(v) + 1);
        else slowestLoss = std::max(slowestLoss, Plies(v) + 1);
    };
    for (int m = 0; m < moveCount; m++) {
        const TbMove& move = moves[m];
        if (move.converts) {
            leave(move.child);
            continue;
        }
        TbPosition captured;
        const bool intoLayer = solver.enPassantLayer && move.doubleStep && EnPassantCapture(move.child, captured);
        children[childCount++] = solver.InClassId(move.child, intoLayer ? 1 : 0);
    }
    if (enPassant) leave(*enPassant);
    std::sort(children, children + childCount);
    childCount = static_cast<int>(std::unique(children, children + childCount) - children);
    // A move that wins or draws keeps the node from ever being lost: it stays open for good.
    solver.open[id] = static_cast<std::uint8_t>(childCount + (drawOut || fastestWin != NoWin ? 1 : 0));
    solver.lossFloor[id] = static_cast<std::uint8_t>(slowestLoss);
    if (fastestWin != NoWin && fastestWin <= LongestPlies) solver.pending[fastestWin].push_back(id);
    if (moveCount == 0 && !enPassant) {
        if (InCheck(pos, pos.toMove)) solver.pending[0].push_back(id);
        else solver.open[id] = 1;  // stalemate
    } else if (solver.open[id] == 0) {
        solver.pending[slowestLoss].push_back(id);
    }
}

static void FirstPass(Solver& solver) {
    const int entries = solver.entries;
    for (int toMove = 0; toMove < 2; toMove++)
        for (int index = 0; index < entries; index++) {
            if (index % 4096 == 0)
                solver.progress.permille =
                    static_cast<int>((toMove * std::int64_t{entries} + index) * 1000 / (2 * std::int64_t{entries}));
            TbPosition pos;
            DecodeIndex(solver.layout, index, toMove, pos);
            const std::uint32_t id = solver.Id(0, toMove, index);
            const bool legal = IsLegalPosition(pos);
            if (solver.enPassantLayer) solver.value[solver.Id(1, toMove, index)] = IllegalValue;
            if (!legal) {
                solver.value[id] = IllegalValue;
                continue;
            }
            if (CanonicalIndex(solver.layout, index) != index) {
                solver.value[id] = TwinValue;
                continue;
            }
            InitNode(solver, id, pos, nullptr);
            TbPosition captured;
            if (solver.enPassantLayer && EnPassantCapture(pos, captured)) {
                const std::uint32_t layerId = solver.Id(1, toMove, index);
                solver.value[layerId] = 0;
                InitNode(solver, layerId, pos, &captured);
            }
        }
}

// Node id's move into a node resolved at ply: a loss there is a win here; a win there closes one of
// this node's open moves.
static void Update(Solver& solver, std::uint32_t id, int ply) {
    if (solver.value[id] != DrawValue) return;
    if (ply % 2 == 0) {
        solver.value[id] = static_cast<std::uint8_t>(ply + 2);
        solver.next.push_back(id);
        return;
    }
    if (--solver.open[id] != 0) return;
    const int level = std::max(ply + 1, static_cast<int>(solver.lossFloor[id]));
    if (level == ply + 1) {
        solver.value[id] = static_cast<std::uint8_t>(ply + 2);
        solver.next.push_back(id);
    } else {
        solver.pending[level].push_back(id);
    }
}

static void SpreadFrom(Solver& solver, std::uint32_t id, int ply) {
    const int entries = solver.entries;
    const int layer = static_cast<int>(id / (2 * entries));
    const int toMove = static_cast<int>(id / entries % 2);
    TbPosition pos;
    DecodeIndex(solver.layout, static_cast<int>(id % entries), toMove, pos);
    TbPosition parents[MaxTbUnmoves];
    bool doubleSteps[MaxTbUnmoves];
    const int parentCount = GenerateTbUnmoves(pos, parents, doubleSteps);
    const bool reachedByDoubleStep = solver.HasEnPassantNode(id);
    std::uint32_t ids[MaxTbUnmoves];
    int idCount = 0;
    for (int p = 0; p < parentCount; p++) {
        // A double step here gives the other side the en-passant capture: it leads to layer 1, not here.
        if (layer == 1 ? !doubleSteps[p] : doubleSteps[p] && reachedByDoubleStep) continue;
        ids[idCount++] = solver.InClassId(parents[p], 0);
    }
    std::sort(ids, ids + idCount);
    idCount = static_cast<int>(std::unique(ids, ids + idCount) - ids);
    for (int p = 0; p < idCount; p++) {
        Update(solver, ids[p], ply);
        if (solver.HasEnPassantNode(ids[p])) Update(solver, ids[p] + 2 * entries, ply);
    }
}

static bool Spread(Solver& solver) {
    for (int ply = 0; ply <= LongestPlies; ply++) {
        solver.current.swap(solver.next);
        solver.next.clear();
        for (std::uint32_t id : solver.pending[ply])
            if (solver.value[id] == DrawValue) {
                solver.value[id] = static_cast<std::uint8_t>(ply + 1);
                solver.current.push_back(id);
            }
        std::vector<std::uint32_t>().swap(solver.pending[ply]);
        bool later = false;
        for (int p = ply + 1; p < static_cast<int>(solver.pending.size()) && !later; p++)
            later = !solver.pending[p].empty();
        if (solver.current.empty() && !later) return true;
        solver.progress.ply = ply;
        for (std::uint32_t id : solver.current) SpreadFrom(solver, id, ply);
        if (ply == LongestPlies && !solver.next.empty()) return false;
    }
    return true;
}

bool SolveClass(const std::string& name, const std::vector<const SolvedTable*>& dependencies, SolvedTable& table,
                SolveProgress& progress, std::string& error) {
    if (!MakeLayout(name, table.layout)) {
        error = "no table index for " + name;
        return false;
    }
    const Layout& layout = table.layout;
    const bool pawnsBothSides = layout.count == 4 && layout.kinds[1] == PawnType && layout.kinds[3] == PawnType;
    Solver solver{layout, dependencies, progress, layout.entries, pawnsBothSides, {}, {}, {}, {}, {}, {}};
    const std::size_t nodes = static_cast<std::size_t>(solver.enPassantLayer ? 4 : 2) * layout.entries;
    solver.value.assign(nodes, DrawValue);
    solver.open.assign(nodes, 0);
    solver.lossFloor.assign(nodes, 0);
    solver.pending.resize(LongestPlies + 2);
    FirstPass(solver);
    if (solver.missing) {
        error = "a table that " + name + " captures or promotes into is missing";
        return false;
    }
    if (!Spread(solver)) {
        error = name + " has a mate longer than a table byte holds";
        return false;
    }
    for (int toMove = 0; toMove < 2; toMove++) {
        std::vector<std::uint8_t>& values = table.values[toMove];
        values.assign(solver.value.begin() + toMove * layout.entries,
                      solver.value.begin() + (toMove + 1) * layout.entries);
        for (int index = 0; index < layout.entries; index++)
            if (values[index] == TwinValue) values[index] = values[CanonicalIndex(layout, index)];
    }
    return true;
}
