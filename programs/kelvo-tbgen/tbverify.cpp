// The check of a folder's table files: every entry against the entries its moves lead to.
#include "tbverify.h"

#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <thread>

#include "tbfiles.h"

// Every file of the family found in the folder, read whole, by file name ("KRKN.ftw").
using FileSet = std::map<std::string, std::vector<std::uint8_t>>;

// The name is appended to folder as it stands, so folder must already end in a separator. A file
// that cannot be opened gets no entry in the set, which is how later lookups tell it is missing;
// an empty file does get one, with no bytes.
static void ReadFileInto(FileSet& files, const std::string& folder, const std::string& name) {
    std::ifstream file(folder + name, std::ios::binary);
    if (file) files[name].assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A side that has only its king, or a lone bishop or knight against the bare king, never mates.
static bool CanWin(const TbPosition& pos, int side) {
    // The lone-man exception needs other to be 0: once the opponent has a man too, a single bishop
    // or knight counts as able to win and its file is consulted.
    const int own = SideMaterial(pos, side), other = SideMaterial(pos, side ^ 1);
    return own != 0 && !(other == 0 && (own == 1 << 8 || own == 1 << 4));
}

namespace {

struct Checker {
    const FileSet& files;
    // Set by Entry just before it returns -1; the check functions put it in their fault text after
    // FileValue or MovesValue returns false.
    std::string missing;
    long long faults = 0;
    std::string firstFault;

    // The entry of the position in the byte table of the signature listing first, then second; -1 if
    // the file is missing or short.
    int Entry(const MenList& first, const MenList& second, bool flip, const char* extension) {
        // The order of the lists picks both the file and the index, so swapping them reads the
        // opposite orientation.
        const std::string name = SignatureName(first, second);
        const auto found = files.find(name + extension);
        if (found == files.end()) {
            missing = name + extension;
            return -1;
        }
        const int index =
            name.find('P') != std::string::npos ? PawnIndex(first, second, flip) : PawnlessIndex(first, second);
        // Must come before the size test, because NotInTable is a marker and not an offset into
        // the file.
        if (index == NotInTable) return TableNoPosition;
        if (static_cast<std::size_t>(index) >= found->second.size()) {
            missing = name + extension + " (short)";
            return -1;
        }
        return found->second[index];
    }

    // The value of the position read from the files of both orientations; false when one is missing.
    bool FileValue(const TbPosition& pos, std::uint8_t& value) {
        const int mover = pos.toMove, other = mover ^ 1;
        const MenList moverList = ToMenList(pos, mover), otherList = ToMenList(pos, other);
        value = DrawValue;
        if (CanWin(pos, mover)) {
            const int c = Entry(moverList, otherList, mover == 1, ByteTableExtension[0]);
            if (c < 0) return false;
            // The entry counts moves and the value is 1 plus plies: c = 3 is mate in 5 plies, so
            // the value is 6, even as wins are.
            if (c >= 1 && c <= TableLongestMate) return value = static_cast<std::uint8_t>(2 * c), true;
            if (c != 0) return value = IllegalValue, true;
        }
        if (CanWin(pos, other)) {
            // The lists are swapped and the second extension is used, since the winner is listed
            // first and it is the other side's turn.
            const int d = Entry(otherList, moverList, other == 1, ByteTableExtension[1]);
            if (d < 0) return false;
            if (d == TableMated) return value = 1, true;
            // Here d = 2 means mated after 4 plies, value 5, odd as losses are.
            if (d >= 1 && d <= TableLongestMate) return value = static_cast<std::uint8_t>(2 * d + 1), true;
            if (d != 0) return value = IllegalValue, true;
        }
        return true;
    }

    void Fault(const std::string& text) {
        // Only the first fault keeps its text; later ones just raise the count.
        if (faults++ == 0) firstFault = text;
    }
};

}  // namespace

// What moving into a position of the given value means for the side that moves there.
static std::uint8_t Through(std::uint8_t child) {
    return child == DrawValue ? DrawValue : static_cast<std::uint8_t>(child + 1);
}

// The better of two values for the same side to move: the fastest win, else a draw, else the slowest loss.
static std::uint8_t Better(std::uint8_t a, std::uint8_t b) {
    // Wins rank near 3000 and fall with distance, a draw is 1000, losses rank by their own value.
    // So win 2 (2998) beats win 4 (2996), and loss 5 beats loss 3.
    const auto rank = [](std::uint8_t v) { return IsWin(v) ? 3000 - v : v == DrawValue ? 1000 : v; };
    return rank(a) >= rank(b) ? a : b;
}

// The value the moves out of the position give; false when a file is missing.
static bool MovesValue(Checker& checker, const TbPosition& pos, std::uint8_t& value) {
    TbMove moves[MaxTbMoves];
    const int count = GenerateTbMoves(pos, moves);
    if (count == 0) {
        // With no moves the position is either checkmate, value 1, or stalemate.
        value = InCheck(pos, pos.toMove) ? 1 : DrawValue;
        return true;
    }
    bool first = true;
    for (int m = 0; m < count; m++) {
        std::uint8_t child;
        if (!checker.FileValue(moves[m].child, child)) return false;
        TbPosition captured;
        // The child's table value is combined with the en passant reply here. The position after
        // the capture is one ply further on, so Through brings it back to the view of the side
        // that may capture, which takes the better of the two.
        if (moves[m].doubleStep && EnPassantCapture(moves[m].child, captured)) {
            std::uint8_t afterCapture;
            if (!checker.FileValue(captured, afterCapture)) return false;
            child = Better(child, Through(afterCapture));
        }
        // The first move sets the value outright; starting from a draw instead would hide a
        // position where every move loses.
        value = first ? Through(child) : Better(value, Through(child));
        first = false;
    }
    return true;
}

// Compares each stored byte with one recomputed from the positions one move on, so the files those
// positions fall in must be loaded as well.
static void CheckByteFile(Checker& checker, const Layout& layout, int toMove, const std::vector<std::uint8_t>& bytes) {
    const std::string name = layout.name + ByteTableExtension[toMove];
    // The exact size is settled first, so the loop can index bytes without a bounds test.
    if (bytes.size() != static_cast<std::size_t>(layout.entries)) {
        checker.Fault(name + " has " + std::to_string(bytes.size()) + " bytes");
        return;
    }
    for (int index = 0; index < layout.entries; index++) {
        TbPosition pos;
        DecodeIndex(layout, index, toMove, pos);
        int expected = TableNoPosition;
        if (IsLegalPosition(pos)) {
            std::uint8_t value = 0;
            // A missing file ends the check of this table at once, with a single fault for it.
            if (!MovesValue(checker, pos, value)) return checker.Fault("missing " + checker.missing);
            expected = ByteEntry(value, toMove == 0);
        }
        if (bytes[index] != expected)
            checker.Fault(name + " entry " + std::to_string(index) + " (" + TbFen(pos) + ") holds " +
                          std::to_string(bytes[index]) + ", its moves give " + std::to_string(expected));
    }
}

// Holds each bit against the position's own byte entries, not against its moves. Illegal positions
// must have a clear bit.
static void CheckBitFile(Checker& checker, const std::string& fileName, const std::vector<std::uint8_t>& bits) {
    const std::string stem = fileName.substr(0, fileName.find('.'));
    // A half's name is the signature plus a two-character suffix, which is cut off to get the
    // layout. The length test keeps names of four characters or fewer from being taken for halves.
    const bool half = stem.size() > 4 && (stem.ends_with(PawnTableHalf[0]) || stem.ends_with(PawnTableHalf[1]));
    Layout layout;
    MakeLayout(half ? stem.substr(0, stem.size() - 2) : stem, layout);
    const int toMove = fileName.ends_with(BitTableExtension[0]) ? 0 : 1;
    // The second half starts at CdIndexOffset in the layout, but its bits count from 0: bit i
    // stands for index first + i.
    const int first = half && stem.ends_with(PawnTableHalf[1]) ? CdIndexOffset : 0;
    const int count = half ? CdIndexOffset : layout.entries;
    if (bits.size() != static_cast<std::size_t>(BitTableBytes(count)))
        return checker.Fault(fileName + " has the wrong size");
    for (int i = 0; i < count; i++) {
        TbPosition pos;
        DecodeIndex(layout, first + i, toMove, pos);
        bool expected = false;
        if (IsLegalPosition(pos)) {
            std::uint8_t value = 0;
            if (!checker.FileValue(pos, value)) return checker.Fault("missing " + checker.missing);
            expected = BitEntry(value, toMove == 0);
        }
        if (TableBit(bits.data(), i) != expected)
            checker.Fault(fileName + " entry " + std::to_string(i) + " (" + TbFen(pos) +
                          ") disagrees with the byte tables");
    }
}

namespace {

// One file to check: a byte table of a signature for one side to move, or a bit table.
struct CheckItem {
    std::string fileName;
    // Used for byte tables only, as is toMove; CheckBitFile works out both from the file name.
    Layout layout;
    int toMove;
    bool bits;
};

}  // namespace

int VerifyFolder(const std::string& folder, const std::vector<std::string>& classes, int threads) {
    FileSet files;
    // Byte files of all classes are loaded, not just the requested ones, because captures and
    // promotions lead into other classes.
    for (const std::string& name : AllClasses())
        for (const std::string& signature : ByteSignatures(name))
            for (const char* extension : ByteTableExtension) ReadFileInto(files, folder, signature + extension);
    std::vector<CheckItem> items;
    for (const std::string& name : classes) {
        for (const std::string& signature : ByteSignatures(name)) {
            Layout layout;
            MakeLayout(signature, layout);
            for (int toMove = 0; toMove < 2; toMove++)
                items.push_back({signature + ByteTableExtension[toMove], layout, toMove, false});
        }
        for (const std::string& fileName : BitFileNames(name)) {
            ReadFileInto(files, folder, fileName);
            items.push_back({fileName, {}, 0, true});
        }
    }
    std::atomic<std::size_t> nextItem{0};
    std::atomic<int> failed{0};
    std::mutex output;
    const auto work = [&] {
        // The atomic increment hands each item to exactly one worker. Files and items are complete
        // before the threads start and only read afterwards, so they need no lock.
        for (std::size_t i = nextItem++; i < items.size(); i = nextItem++) {
            const CheckItem& item = items[i];
            // Each item gets its own Checker, so fault counts and texts are not shared between
            // threads.
            Checker checker{files, {}, 0, {}};
            const auto found = files.find(item.fileName);
            if (found == files.end()) checker.Fault("missing");
            else if (item.bits) CheckBitFile(checker, item.fileName, found->second);
            else CheckByteFile(checker, item.layout, item.toMove, found->second);
            // Taken only after the check is done, so the checks run in parallel and just the
            // printing is serialized. Lines appear in order of completion.
            const std::lock_guard<std::mutex> lock(output);
            if (checker.faults == 0) std::printf("%-12s ok\n", item.fileName.c_str());
            else
                std::printf("%-12s %lld faults, first: %s\n", item.fileName.c_str(), checker.faults,
                            checker.firstFault.c_str());
            std::fflush(stdout);
            // Counts files with faults, not the faults themselves.
            if (checker.faults) failed++;
        }
    };
    std::vector<std::thread> workers;
    // The calling thread takes no items itself and only waits, so threads must be at least 1 for
    // the items to be checked.
    for (int t = 0; t < threads; t++) workers.emplace_back(work);
    for (std::thread& worker : workers) worker.join();
    std::printf("%zu files checked, %d with faults\n", items.size(), failed.load());
    return failed ? 1 : 0;
}
