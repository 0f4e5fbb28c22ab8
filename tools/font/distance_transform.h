// Exact Euclidean distance transform of a binary grid, used to grow outlines around glyphs.
#pragma once

#include <cstdint>
#include <vector>

namespace gen::font {

// Squared distance from every cell of a width × height grid to the nearest set cell of `inside`
// (0 on set cells; a huge value everywhere when no cell is set).
std::vector<float> SquaredDistanceToInk(const std::vector<std::uint8_t>& inside, int width, int height);

}  // namespace gen::font
