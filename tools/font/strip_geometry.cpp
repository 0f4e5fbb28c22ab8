// Cell edges and the set of characters the bitmap font strip carries.
#include "font/strip_geometry.h"

#include <cmath>
#include <string_view>

namespace gen::font {

double CellLeft(int cell) {
    return static_cast<double>(cell) * kStripWidth / kCellCount;
}

double CellRight(int cell) {
    return CellLeft(cell + 1);
}

ColumnRange InkColumns(int cell) {
    // Pixel x covers [x, x + 1]; it must lie one pixel clear of both cell edges.
    return {static_cast<int>(std::ceil(CellLeft(cell) + 1.0)), static_cast<int>(std::floor(CellRight(cell) - 1.0)) - 1};
}

bool HasGlyph(int code) {
    constexpr std::string_view kPunctuation = "!\"'(),-.:>?@";
    if (code >= '0' && code <= '9') return true;
    if (code >= 'A' && code <= 'Z') return true;
    return kPunctuation.find(static_cast<char>(code)) != std::string_view::npos;
}

}  // namespace gen::font
