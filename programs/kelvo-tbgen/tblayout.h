// The index space of one table file: which man is where in the index, and the way back to a position.
#pragma once

#include <string>
#include <string_view>

#include "tbboard.h"

// The index shapes of the engine's tables: pawnless with one man (KQK), two men of the first side
// (KBNK) or one a side (KRKN); with a pawn alone (KPK), a pawn and a man of the second side (KPKR, KPKP)
// or a man of the first side against a pawn (KRKP).
enum class Shape { Pawnless3, PawnlessTwo, PawnlessOne, Pawn3, PawnFirst, PawnSecond };

// The men of a table in slot order: the first king, the first side's men, the second king, the
// second side's men, each side's men in the order queen, rook, bishop, knight, pawn.
struct Layout {
    std::string name;
    Shape shape;
    int entries;
    int count;
    int kinds[MaxMen];
    int sides[MaxMen];
    int secondKing;  // slot of the second king
    bool twinMen;    // the first side's two men are of one kind
    int material[2];
};

// Builds the tables of king pairs and square maps the fast index needs; after InitTables.
void InitLayouts();

// The layout of a signature such as "KRKN"; false for a name the engine has no index for.
bool MakeLayout(std::string_view signature, Layout& layout);

// The men's squares in slot order; false when the position's men do not fit the layout.
bool Arrange(const Layout& layout, const TbPosition& pos, Square* squares);

// The index of the men on squares (slot order), the same one the engine computes; NotInTable for none.
int LayoutIndex(const Layout& layout, const Square* squares);

// The position of an index (its men may overlap: legality is not checked).
void DecodeIndex(const Layout& layout, int index, int toMove, TbPosition& pos);

// Among the indexes of one position, which differ where the kings leave a symmetry or the first side's
// two men are alike, the least one.
int CanonicalIndex(const Layout& layout, int index);

// The same material with the sides exchanged ("KRKN" for "KNKR").
std::string ReverseSignature(std::string_view signature);
