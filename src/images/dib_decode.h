// Decoding of packed DIBs (a BITMAP resource: info header, then the pixel rows) into RGB.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>

#include "files/messages.h"
#include "images/rgb_picture.h"

namespace drellion {

// Raised for bytes that are not a DIB this decoder reads; the message says what is wrong.
class DibError : public SaverError {
public:
    using SaverError::SaverError;
};

// Decodes an uncompressed 24- or 32-bit packed DIB, bottom-up or top-down. A truncated or
// malformed one raises DibError; nothing is read outside `bytes`.
RgbPicture DecodeDib(std::span<const std::uint8_t> bytes);

}  // namespace drellion
