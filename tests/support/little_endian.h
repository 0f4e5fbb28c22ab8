// Reads little-endian fields out of embedded file bytes in tests.
#pragma once

#include <cstdint>
#include <span>

namespace drellion::test {

// The unsigned little-endian value of `width` bytes at `offset`.
inline std::uint32_t ReadLe(std::span<const std::uint8_t> bytes, std::size_t offset, int width) {
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i) value = (value << 8) | bytes[offset + static_cast<std::size_t>(i)];
    return value;
}

}  // namespace drellion::test
