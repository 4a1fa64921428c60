// Builders of the position-independent tables, run once at start-up in the order InitMasks,
// InitTables, InitPawnMasks.
#include "board/init.h"

#include <cstdlib>

#include "board/bitboards.h"

// The a1-h8 diagonals (equal rank - file) packed from a8 (rank - file = 7) down to h1, and the
// a8-h1 diagonals (equal rank + file) from h8 down to a1; inside a diagonal the file rises.
static constexpr std::array<int, 64> PackDiagonals(bool a1h8) {
    std::array<int, 64> map{};
    int bit = 0;
    for (int d = 7; d >= -7; d--)
        for (int f = 0; f < 8; f++) {
            const int r = a1h8 ? f + d : d + 7 - f;
            if (r >= 0 && r < 8) map[bit++] = 8 * r + f;
        }
    return map;
}

// File f is byte f of the rotated set, rank r its bit r.
static constexpr std::array<int, 64> PackFiles() {
    std::array<int, 64> map{};
    for (int b = 0; b < 64; b++) map[b] = 8 * (b % 8) + b / 8;
    return map;
}

static constexpr int DiagonalKey(int s, bool a1h8) { return a1h8 ? s / 8 - s % 8 : s / 8 + s % 8 - 7; }

// The first bit, in the packed layout, of the diagonal through each square.
static constexpr std::array<int, 64> DiagonalShift(bool a1h8) {
    const std::array<int, 64> map = PackDiagonals(a1h8);
    std::array<int, 64> shift{};
    for (int b = 63; b >= 0; b--)
        for (int s = 0; s < 64; s++)
            if (DiagonalKey(s, a1h8) == DiagonalKey(map[b], a1h8)) shift[s] = b;
    return shift;
}

static constexpr std::array<int, 64> DiagonalLength(bool a1h8) {
    std::array<int, 64> length{};
    for (int s = 0; s < 64; s++) length[s] = 8 - std::abs(DiagonalKey(s, a1h8));
    return length;
}

// Squares from s to the h8 end (a1-h8) or the h1 end (a8-h1) of its diagonal, s included.
static constexpr std::array<int, 64> DiagonalPlace(bool a1h8) {
    std::array<int, 64> place{};
    for (int s = 0; s < 64; s++) {
        const int towardRankEnd = a1h8 ? 8 - s / 8 : s / 8 + 1;
        const int towardFileEnd = 8 - s % 8;
        place[s] = towardRankEnd < towardFileEnd ? towardRankEnd : towardFileEnd;
    }
    return place;
}

const std::array<int, 64> Rot90Map = PackFiles();
const std::array<int, 64> RotA1H8Map = PackDiagonals(true);
const std::array<int, 64> RotA8H1Map = PackDiagonals(false);
const std::array<int, 64> DiagA1H8Shift = DiagonalShift(true);
const std::array<int, 64> DiagA8H1Shift = DiagonalShift(false);
const std::array<int, 64> DiagA1H8Length = DiagonalLength(true);
const std::array<int, 64> DiagA8H1Length = DiagonalLength(false);
const std::array<int, 64> DiagA1H8Place = DiagonalPlace(true);
const std::array<int, 64> DiagA8H1Place = DiagonalPlace(false);

// Rights kept by a move from or to each square: a king or rook leaving home, or a rook taken at home,
// drops its rights.
static constexpr std::array<int, 64> RightsKept() {
    std::array<int, 64> mask{};
    mask.fill(255);
    for (const Castling& c : Castlings) {
        mask[c.kingHome] &= ~c.right;
        mask[c.rookHome] &= ~c.right;
    }
    return mask;
}

const std::array<int, 64> CastleMask = RightsKept();

Bitboard SquareBit[64], SquareClear[64];
Bitboard SquareBitRot90[64], SquareBitRotA1H8[64], SquareBitRotA8H1[64];

int FileOf[64], RankOf[64], FileIndex[64], RankIndex[64];
int SquareCode[64];
int BookSquareCode[89];
MailboxEntry Mailbox[120];

Bitboard FileMask[9], RankMask[9];
Bitboard NotFileA, NotFileH, QueenSideFiles, KingSideFiles, Ranks2And7;
Bitboard LightSquares, DarkSquares, LowerTriangle;

Bitboard KingAttacks[64], KnightAttacks[64];
Bitboard BlackPawnAttackers[64], WhitePawnAttackers[64];
Bitboard RookLines[64], BishopLines[64];
Bitboard Between[64][64];
int Direction[64][64];
int Distance[64][64];

Bitboard RankAttacks[64][InnerLineCodes], FileAttacks[64][InnerLineCodes];
Bitboard DiagA1H8Attacks[64][InnerLineCodes], DiagA8H1Attacks[64][InnerLineCodes];
int RankInnerShift[64], FileInnerShift[64];
int DiagA1H8InnerShift[64], DiagA8H1InnerShift[64];

Bitboard AdjacentFiles[64], FileAbove[64], FileBelow[64];
Bitboard AdjacentBelow[64], AdjacentAbove[64];
Bitboard PassedMaskWhite[64], PassedMaskBlack[64];

Bitboard SquaresG1H1, SquaresA1B1, SquaresG8H8, SquaresA8B8;
Bitboard SquaresH2H3, SquaresA2A3, SquaresH6H7, SquaresA6A7;
Bitboard SquaresF2G3H2, SquaresA2B3C2, SquaresF7G6H7, SquaresA7B6C7;
Bitboard CrossB2, CrossG2, CrossB7, CrossG7;
Bitboard WhiteCornerZone[8], BlackCornerZone[8];

int TriangleIndex[64];
int KingPairIndex[10][64];
int KingPairOrdinal[64][64];

// Mailbox steps: +1 along the file toward rank 8, +10 along the rank toward the h-file,
// +11 toward h8, -11 toward a1, +9 toward h1, -9 toward a8.
static constexpr int KingSteps[8] = {1, -1, 10, -10, 9, -9, 11, -11};
static constexpr int KnightSteps[8] = {21, -19, 12, -8, 8, -21, -12, 19};
static constexpr int RayOrder[8] = {-10, 10, 1, -1, -9, 11, -11, 9};
static constexpr int ForwardDiagonalSteps[2] = {-9, 11};   // toward rank 8: a white pawn's captures
static constexpr int BackwardDiagonalSteps[2] = {9, -11};  // toward rank 1: a black pawn's captures

// The set of squares named in the list, e.g. Squares({"g1", "h1"}).
static Bitboard Squares(std::initializer_list<const char*> names) {
    Bitboard set = 0;
    for (const char* name : names) SetBit(set, SquareFromName(name));
    return set;
}

// The square one mailbox step away from s, or -1 off the board.
static int Step(int s, int step) {
    const MailboxEntry& entry = Mailbox[SquareCode[s] + 10 + step];
    return entry.onBoard ? entry.square : -1;
}

// The squares reached from s by each step once.
template <std::size_t N>
static Bitboard StepTargets(int s, const int (&steps)[N]) {
    Bitboard set = 0;
    for (int step : steps)
        if (const int t = Step(s, step); t >= 0) SetBit(set, t);
    return set;
}

// The squares from s to the edge in one direction, s excluded.
static Bitboard Ray(int s, int step) {
    Bitboard set = 0;
    for (int t = Step(s, step); t >= 0; t = Step(t, step)) SetBit(set, t);
    return set;
}

void InitMasks() {
    for (int s = 0; s < 64; s++) {
        SquareBit[s] = Bitboard{1} << s;
        SquareClear[s] = ~SquareBit[s];
    }
    for (int b = 0; b < 64; b++) {
        SquareBitRot90[Rot90Map[b]] = SquareBit[b];
        SquareBitRotA1H8[RotA1H8Map[b]] = SquareBit[b];
        SquareBitRotA8H1[RotA8H1Map[b]] = SquareBit[b];
    }
}

// Attacked positions on one line of len positions (1..len), position p held at bit len - p of occ.
static int LineAttacks(int position, int occupancy, int length) {
    const int own = length - position;
    int attacks = 0;
    for (int b = own + 1; b < 8; b++) {
        attacks |= 1 << b;
        if (occupancy & (1 << b)) break;
    }
    for (int b = own - 1; b >= 0; b--) {
        attacks |= 1 << b;
        if (occupancy & (1 << b)) break;
    }
    return attacks & ((1 << length) - 1);
}

static void InitCoordinates() {
    for (MailboxEntry& entry : Mailbox) entry = {0, 0};
    int s = 0;
    for (int rank = 1; rank <= 8; rank++)
        for (int file = 1; file <= 8; file++, s++) {
            Mailbox[10 * file + rank + 10] = {1, s};
            BookSquareCode[10 * file + rank] = s;
            SquareCode[s] = 10 * file + rank;
            FileOf[s] = file;
            FileIndex[s] = file - 1;
            RankOf[s] = rank;
            RankIndex[s] = rank - 1;
        }
    for (int s2 = 0; s2 < 64; s2++) {
        RankMask[RankOf[s2]] |= SquareBit[s2];
        FileMask[FileOf[s2]] |= SquareBit[s2];
    }
    NotFileA = ~FileMask[1];
    NotFileH = ~FileMask[8];
}

// The inner squares of a line of length squares start one bit above its first; a line of one square
// has none, and its shift stays on its own bit.
static int InnerShift(int shift, int length) { return length > 1 ? shift + 1 : shift; }

static void InitSliderTables() {
    for (int s = 0; s < 64; s++) {
        const int r = RankIndex[s], f = FileIndex[s];
        RankInnerShift[s] = 8 * r + 1;
        FileInnerShift[s] = 8 * f + 1;
        DiagA1H8InnerShift[s] = InnerShift(DiagA1H8Shift[s], DiagA1H8Length[s]);
        DiagA8H1InnerShift[s] = InnerShift(DiagA8H1Shift[s], DiagA8H1Length[s]);
        for (int code = 0; code < InnerLineCodes; code++) {
            const int k = code << 1;  // the line's occupancy, its end squares empty
            int reversed = 0;
            for (int i = 0; i < 8; i++)
                if (k & (1 << i)) reversed |= 1 << (7 - i);
            const int onRank = LineAttacks(FileOf[s], reversed, 8);
            const int onFile = LineAttacks(9 - RankOf[s], k, 8);
            for (int b = 0; b < 8; b++) {
                if (onRank & (1 << b)) RankAttacks[s][code] |= SquareBit[8 * r + 7 - b];
                if (onFile & (1 << b)) FileAttacks[s][code] |= SquareBit[8 * b + f];
            }
            const int d8 = DiagA8H1Length[s] - DiagA8H1Place[s];
            const int onA8H1 = LineAttacks(DiagA8H1Place[s], k, DiagA8H1Length[s]);
            const int d1 = DiagA1H8Length[s] - DiagA1H8Place[s];
            const int onA1H8 = LineAttacks(DiagA1H8Place[s], k, DiagA1H8Length[s]);
            for (int b = 0; b < 8; b++) {
                if (onA8H1 & (1 << b)) DiagA8H1Attacks[s][code] |= SquareBit[s - 7 * (b - d8)];
                if (onA1H8 & (1 << b)) DiagA1H8Attacks[s][code] |= SquareBit[s + 9 * (b - d1)];
            }
        }
    }
}

static void InitPieceTables() {
    for (int s = 0; s < 64; s++) {
        RookLines[s] = FileMask[FileOf[s]] | RankMask[RankOf[s]];
        BishopLines[s] = Ray(s, 9) | Ray(s, -9) | Ray(s, 11) | Ray(s, -11);
        KingAttacks[s] = StepTargets(s, KingSteps);
        KnightAttacks[s] = StepTargets(s, KnightSteps);
        BlackPawnAttackers[s] = StepTargets(s, ForwardDiagonalSteps);
        WhitePawnAttackers[s] = StepTargets(s, BackwardDiagonalSteps);
    }
    for (int a = 0; a < 64; a++)
        for (int b = 0; b < 64; b++) {
            Between[a][b] = 0;
            Direction[a][b] = 0;
            for (int step : RayOrder)
                if (Ray(a, step) & SquareBit[b]) {
                    Between[a][b] = Ray(a, step) & Ray(b, -step);
                    Direction[a][b] = step;
                }
        }
}

static void InitRegions() {
    QueenSideFiles = FileMask[1] | FileMask[2] | FileMask[3];
    KingSideFiles = FileMask[6] | FileMask[7] | FileMask[8];
    Ranks2And7 = RankMask[2] | RankMask[7];
    SquaresG1H1 = Squares({"g1", "h1"});
    SquaresA1B1 = Squares({"a1", "b1"});
    SquaresG8H8 = Squares({"g8", "h8"});
    SquaresA8B8 = Squares({"a8", "b8"});
    SquaresH2H3 = Squares({"h2", "h3"});
    SquaresA2A3 = Squares({"a2", "a3"});
    SquaresH6H7 = Squares({"h6", "h7"});
    SquaresA6A7 = Squares({"a6", "a7"});
    SquaresF2G3H2 = Squares({"f2", "g3", "h2"});
    SquaresA2B3C2 = Squares({"a2", "b3", "c2"});
    SquaresF7G6H7 = Squares({"f7", "g6", "h7"});
    SquaresA7B6C7 = Squares({"a7", "b6", "c7"});
    CrossB2 = Squares({"b2", "a1", "c1", "a3", "c3"});
    CrossG2 = Squares({"g2", "f1", "h1", "f3", "h3"});
    CrossB7 = Squares({"b7", "a8", "c8", "a6", "c6"});
    CrossG7 = Squares({"g7", "f8", "h8", "f6", "h6"});
    WhiteCornerZone[0] = 0;
    WhiteCornerZone[1] = Squares({"a1", "a2", "b2"});
    WhiteCornerZone[2] = Squares({"a1", "b1", "a2", "b2"});
    WhiteCornerZone[3] = Squares({"a1", "b1", "c1", "a2", "b2"});
    WhiteCornerZone[4] = Squares({"f1", "g1", "h1", "f2", "g2", "h2"});
    WhiteCornerZone[5] = Squares({"g1", "h1", "g2", "h2"});
    WhiteCornerZone[6] = Squares({"h1", "h2"});
    WhiteCornerZone[7] = 0;
    for (int i = 0; i < 8; i++) {
        BlackCornerZone[i] = 0;
        for (Bitboard set = WhiteCornerZone[i]; set; set &= set - 1) {
            const int s = LowestBit(set);
            BlackCornerZone[i] |= SquareBit[s ^ 56];
        }
    }
    LowerTriangle = 0;
    for (int s = 0; s < 64; s++)
        if (FileIndex[s] >= RankIndex[s]) LowerTriangle |= SquareBit[s];
}

static void InitDistances() {
    for (int a = 0; a < 64; a++)
        for (int b = 0; b < 64; b++) {
            const int fileGap = std::abs(FileIndex[a] - FileIndex[b]);
            const int rankGap = std::abs(RankIndex[a] - RankIndex[b]);
            Distance[a][b] = fileGap > rankGap ? fileGap : rankGap;
        }
    for (int s = 0; s < 64; s++) {
        if ((RankIndex[s] + FileIndex[s]) % 2) LightSquares |= SquareBit[s];
        else DarkSquares |= SquareBit[s];
    }
}

// The kings of a pair stand apart: different squares, not next to each other.
static void InitKingPairs() {
    static constexpr const char* Triangle[10] = {"a1", "b1", "c1", "d1", "b2", "c2", "d2", "c3", "d3", "d4"};
    for (int& index : TriangleIndex) index = NotInTable;
    for (int t = 0; t < 10; t++) TriangleIndex[SquareFromName(Triangle[t])] = t;
    for (auto& row : KingPairIndex)
        for (int& entry : row) entry = NotInTable;
    int counted = 0, legal = 0;
    for (int k1 = 0; k1 < 64; k1++)
        for (int k2 = 0; k2 < 64; k2++) {
            KingPairOrdinal[k1][k2] = NotInTable;
            if (Distance[k1][k2] < 2) continue;
            KingPairOrdinal[k1][k2] = ++legal;
            if (TriangleIndex[k1] == NotInTable) continue;
            if ((A1H8Diagonal & SquareBit[k1]) && !(LowerTriangle & SquareBit[k2])) continue;
            KingPairIndex[TriangleIndex[k1]][k2] = ++counted;
        }
}

void InitTables() {
    InitCoordinates();
    InitPieceTables();
    InitSliderTables();
    InitRegions();
    InitDistances();
    InitKingPairs();
}

void InitPawnMasks() {
    for (int s = 0; s < 64; s++) {
        const int file = FileOf[s], rank = RankOf[s];
        AdjacentFiles[s] = (file > 1 ? FileMask[file - 1] : 0) | (file < 8 ? FileMask[file + 1] : 0);
        FileAbove[s] = FileBelow[s] = 0;
        for (int t = s + 8; t < 64; t += 8) FileAbove[s] |= SquareBit[t];
        for (int t = s - 8; t >= 0; t -= 8) FileBelow[s] |= SquareBit[t];
        Bitboard ranksBelow = 0, ranksAbove = 0;
        for (int r = 1; r < rank; r++) ranksBelow |= RankMask[r];
        for (int r = rank + 1; r <= 8; r++) ranksAbove |= RankMask[r];
        AdjacentBelow[s] = rank == 8 ? AdjacentFiles[s] : AdjacentFiles[s] & ranksBelow;
        AdjacentAbove[s] = rank == 1 ? AdjacentFiles[s] : AdjacentFiles[s] & ranksAbove;
        PassedMaskWhite[s] = (AdjacentFiles[s] | FileAbove[s]) & ranksAbove & ~BlackPawnAttackers[s];
        PassedMaskBlack[s] = (AdjacentFiles[s] | FileBelow[s]) & ranksBelow & ~WhitePawnAttackers[s];
    }
}
