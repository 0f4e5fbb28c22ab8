// A GL texture name as OpenGL hands it out.
#pragma once

#include <cstdint>

namespace drellion {

// The name of an uploaded texture; 0 is no texture.
using TextureName = std::uint32_t;

}  // namespace drellion
