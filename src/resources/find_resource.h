// Lookup of the program's embedded resources (pictures, font, music, texts) by name and type.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "files/messages.h"

namespace drellion {

// Raised when a resource the program asks for is not embedded; the message names it.
class MissingResourceError : public SaverError {
public:
    MissingResourceError(std::string_view name, std::string_view type)
        : SaverError(MessageId::ResourceMissing, {name, type}) {}
};

// The bytes of resource `name` of type `type` (both matched without regard to case).
// BITMAP resources come without the 14-byte file header, as a packed DIB, like on Windows;
// every other type comes as the file was written. Throws MissingResourceError.
std::span<const std::uint8_t> FindResource(std::string_view name, std::string_view type);

// Like FindResource, but an empty span when the resource does not exist.
std::span<const std::uint8_t> TryFindResource(std::string_view name, std::string_view type);

}  // namespace drellion
