// Layout of the bitmap font strip: 66 cells for character codes 32..97 side by side in one row.
#pragma once

namespace gen::font {

inline constexpr int kStripWidth = 1984;
inline constexpr int kStripHeight = 30;
inline constexpr int kCellCount = 66;
inline constexpr int kFirstCode = 32;

// The columns a cell may paint: everything else in the cell stays clear so neighbours never bleed.
struct ColumnRange {
    int First = 0;
    int Last = 0;
};

// Left edge of cell `cell` in strip pixels; a cell is 1/66 of the strip (≈ 30.06 px).
double CellLeft(int cell);

// Right edge of cell `cell` in strip pixels.
double CellRight(int cell);

// The pixel columns of cell `cell` that lie at least one pixel inside both of its edges.
ColumnRange InkColumns(int cell);

// First row that may carry ink; the rows above and below the ink rows stay clear.
inline constexpr int kFirstInkRow = 1;
// Last row that may carry ink.
inline constexpr int kLastInkRow = kStripHeight - 2;

// Whether character `code` has a glyph in the strip (all other cells are fully transparent).
bool HasGlyph(int code);

}  // namespace gen::font
