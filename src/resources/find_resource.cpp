// FindResource over the table of files linked into the binary.
#include "resources/find_resource.h"

#include <algorithm>
#include <cctype>

#include "resources/embedded_resource_table.h"

namespace drellion {
namespace {

// Length of the BITMAPFILEHEADER that Windows strips from BITMAP resources.
constexpr std::size_t BitmapFileHeaderSize = 14;

// True when the two texts are equal without regard to ASCII case.
bool EqualNoCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
    });
}

}  // namespace

std::span<const std::uint8_t> TryFindResource(std::string_view name, std::string_view type) {
    for (const EmbeddedResource& resource : EmbeddedResources()) {
        if (!EqualNoCase(resource.Name, name) || !EqualNoCase(resource.Type, type)) continue;
        std::span<const std::uint8_t> bytes(resource.Begin, resource.End);
        if (EqualNoCase(type, "BITMAP") && bytes.size() >= BitmapFileHeaderSize) {
            bytes = bytes.subspan(BitmapFileHeaderSize);
        }
        return bytes;
    }
    return {};
}

std::span<const std::uint8_t> FindResource(std::string_view name, std::string_view type) {
    std::span<const std::uint8_t> bytes = TryFindResource(name, type);
    if (bytes.empty()) throw MissingResourceError(name, type);
    return bytes;
}

}  // namespace drellion
