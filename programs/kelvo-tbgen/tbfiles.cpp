// The engine's table files written from a solved class, and the summary of a class.
#include "tbfiles.h"

#include <algorithm>
#include <cstdio>
#include <memory>

// Pawnless classes with bit tables, and the pawn classes whose bit tables come in AB and CD halves.
static const std::vector<std::string> PawnlessBitTables = {"KQKQ", "KRKR", "KRKN", "KRKB", "KQKN",
                                                           "KQKB", "KQKR", "KRKQ", "KBNK", "KBBK"};
static const std::vector<std::string> HalvedBitTables = {"KPKN", "KPKB", "KPKR", "KRKP", "KPKQ", "KQKP"};

static bool Listed(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

std::vector<std::string> ByteSignatures(const std::string& className) {
    // Bare kings against a lone minor piece never win: the engine has no files for them.
    if (className == "KBK" || className == "KNK") return {};
    std::vector<std::string> signatures = {className};
    // The reverse counts only where MakeLayout has an index for it: KRKN yields KNKR as well, KRKR
    // is its own reverse, and KQK turns into KKQ, which is refused because its first side has no
    // man.
    const std::string reverse = ReverseSignature(className);
    Layout layout;
    if (reverse != className && MakeLayout(reverse, layout)) signatures.push_back(reverse);
    return signatures;
}

// Must make the same choice between whole files, halves and none as WriteSignature, or the names
// no longer match what is written. KQK is in neither list and gives an empty result.
std::vector<std::string> BitFileNames(const std::string& className) {
    std::vector<std::string> names;
    for (const std::string& signature : ByteSignatures(className)) {
        if (Listed(PawnlessBitTables, signature) || signature == "KPKP") {
            for (const char* extension : BitTableExtension) names.push_back(signature + extension);
        } else if (Listed(HalvedBitTables, signature)) {
            for (const char* half : PawnTableHalf)
                for (const char* extension : BitTableExtension) names.push_back(signature + half + extension);
        }
    }
    return names;
}

// The solver counts plies, the file counts the winner's moves: a win in 5 plies becomes (5 + 1) /
// 2 = 3, a loss in 4 plies becomes 2. A position the first side loses is stored as 0, just like a
// draw.
int ByteEntry(std::uint8_t value, bool firstToMove) {
    if (value == IllegalValue) return TableNoPosition;
    if (firstToMove) return IsWin(value) ? (Plies(value) + 1) / 2 : 0;
    if (!IsLoss(value)) return 0;
    // Checkmate on the board is 0 plies, and halving that would give 0, which already means no
    // win; hence the separate mark.
    return Plies(value) == 0 ? TableMated : Plies(value) / 2;
}

bool BitEntry(std::uint8_t value, bool firstToMove) { return firstToMove ? IsWin(value) : IsLoss(value); }

// An entry of the reverse signature is decoded, its sides are swapped, and the result is indexed
// in the solved table. When KNKR is read from KRKN, the knight's side is side 0 in the entry but
// side 1 in the table, so the lookup takes swapped.toMove, not toMove.
std::uint8_t OrientedValue(const SolvedTable& table, const Layout& layout, int index, int toMove) {
    if (layout.name == table.layout.name) return table.values[toMove][index];
    TbPosition pos;
    DecodeIndex(layout, index, toMove, pos);
    const TbPosition swapped = SwapSides(pos);
    Square squares[MaxMen];
    if (!Arrange(table.layout, swapped, squares)) return IllegalValue;
    const int own = LayoutIndex(table.layout, squares);
    return own == NotInTable ? IllegalValue : table.values[swapped.toMove][own];
}

static bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

// Both sides to move are converted before the first file is opened, so a mate that is too long
// leaves no file of this signature behind.
static bool WriteSignature(const SolvedTable& table, const std::string& signature, const std::string& folder,
                           std::string& error) {
    Layout layout;
    MakeLayout(signature, layout);
    std::vector<std::uint8_t> bytes[2], bits[2];
    for (int toMove = 0; toMove < 2; toMove++) {
        bytes[toMove].resize(layout.entries);
        bits[toMove].assign(BitTableBytes(layout.entries), 0);
        for (int index = 0; index < layout.entries; index++) {
            const std::uint8_t value = OrientedValue(table, layout, index, toMove);
            const int entry = ByteEntry(value, toMove == 0);
            // TableMated is a mark, not a count, so it must pass. The test needs the int, before
            // the entry is narrowed to a byte.
            if (entry > TableLongestMate && entry < TableMated) {
                error = signature + " has a mate longer than " + std::to_string(TableLongestMate) + " moves";
                return false;
            }
            bytes[toMove][index] = static_cast<std::uint8_t>(entry);
            if (BitEntry(value, toMove == 0)) SetTableBit(bits[toMove].data(), index);
        }
    }
    for (int toMove = 0; toMove < 2; toMove++) {
        const std::string bitExtension = BitTableExtension[toMove];
        if (!WriteFile(folder + signature + ByteTableExtension[toMove], bytes[toMove], error)) return false;
        if (Listed(PawnlessBitTables, signature) || signature == "KPKP") {
            if (!WriteFile(folder + signature + bitExtension, bits[toMove], error)) return false;
        } else if (Listed(HalvedBitTables, signature)) {
            // Entries from CdIndexOffset on go to the CD file, where they start again at bit 0.
            // This needs the offset to fall on a whole byte.
            const auto middle = bits[toMove].begin() + BitTableBytes(CdIndexOffset);
            const std::string ab = PawnTableHalf[0], cd = PawnTableHalf[1];
            if (!WriteFile(folder + signature + ab + bitExtension, {bits[toMove].begin(), middle}, error) ||
                !WriteFile(folder + signature + cd + bitExtension, {middle, bits[toMove].end()}, error))
                return false;
        }
    }
    return true;
}

// Stops at the first failure and leaves the files already written. KBK and KNK have no signatures,
// so they succeed without writing anything.
bool WriteClassFiles(const SolvedTable& table, const std::string& folder, std::string& error) {
    for (const std::string& signature : ByteSignatures(table.layout.name))
        if (!WriteSignature(table, signature, folder, error)) return false;
    return true;
}

std::string ClassSummary(const SolvedTable& table) {
    std::string line;
    int longest = 0;
    for (int toMove = 0; toMove < 2; toMove++) {
        long long won = 0, drawn = 0, lost = 0;
        // Counts table entries, not distinct positions: SolveClass gives each index of a position
        // its value, so one position can count more than once.
        for (std::uint8_t value : table.values[toMove]) {
            if (value == IllegalValue) continue;
            if (IsWin(value)) won++, longest = std::max(longest, (Plies(value) + 1) / 2);
            else if (IsLoss(value)) lost++, longest = std::max(longest, Plies(value) / 2);
            else drawn++;
        }
        char part[160];
        std::snprintf(part, sizeof part, "%s to move: %lld won, %lld drawn, %lld lost; ",
                      toMove == 0 ? "first" : "second", won, drawn, lost);
        line += part;
    }
    return table.layout.name + "  " + line + "longest mate " + std::to_string(longest) + " moves";
}
