// Decoding of the embedded JPEG pictures into 24-bit RGB through libjpeg-turbo.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

#include "files/messages.h"
#include "images/rgb_picture.h"

namespace drellion {

// Raised for bytes that are not a decodable JPEG; the message says what the decoder found.
class JpegError : public SaverError {
public:
    using SaverError::SaverError;
};

// Decodes a whole JPEG file held in memory; a truncated or malformed file raises JpegError.
RgbPicture DecodeJpeg(std::span<const std::uint8_t> bytes);

}  // namespace drellion
