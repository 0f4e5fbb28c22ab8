// TGA reading: header, optional colour map, raw or run-length pixels, row order fixed up.
#include "images/tga_image.h"

#include <algorithm>
#include <string>

namespace drellion {
namespace {

// Largest pixel array the reader accepts (a 65535 × 65535 × 4 header would ask for 16 GiB).
constexpr std::size_t MaxPixelBytes = std::size_t{256} << 20;

// The little-endian 16-bit value at `offset`.
std::uint16_t Le16(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

// The header fields of the first 18 bytes.
TTGAHeader ParseHeader(std::span<const std::uint8_t> raw) {
    TTGAHeader h;
    h.IDLength = raw[0];
    h.ColorMapType = raw[1];
    h.ImageType = raw[2];
    h.ColorMapStart = Le16(raw, 3);
    h.ColorMapLength = Le16(raw, 5);
    h.ColorMapDepth = raw[7];
    h.XOrigin = Le16(raw, 8);
    h.YOrigin = Le16(raw, 10);
    h.Width = Le16(raw, 12);
    h.Height = Le16(raw, 14);
    h.PixelDepth = raw[16];
    h.Descriptor = raw[17];
    return h;
}

// Unpacks run-length packets until `pixels` is full; a packet running past the end stops there.
void UnpackRunLength(ByteStream& stream, std::vector<std::uint8_t>& pixels, std::size_t bytesPerPixel) {
    std::size_t filled = 0;
    while (filled < pixels.size()) {
        const std::uint8_t packet = stream.Take(1)[0];
        const std::size_t count = (packet & 0x7Fu) + 1;
        if (packet & 0x80u) {
            const auto pixel = stream.Take(bytesPerPixel);
            for (std::size_t i = 0; i < count && filled < pixels.size(); ++i) {
                const std::size_t n = std::min(bytesPerPixel, pixels.size() - filled);
                std::copy_n(pixel.begin(), n, pixels.begin() + static_cast<std::ptrdiff_t>(filled));
                filled += n;
            }
        } else {
            const auto raw = stream.Take(count * bytesPerPixel);
            const std::size_t n = std::min(raw.size(), pixels.size() - filled);
            std::copy_n(raw.begin(), n, pixels.begin() + static_cast<std::ptrdiff_t>(filled));
            filled += n;
        }
    }
}

// Mirrors every row in place (pixels stored right to left).
void MirrorEachRow(std::vector<std::uint8_t>& pixels, std::size_t width, std::size_t height, std::size_t b) {
    for (std::size_t y = 0; y < height; ++y) {
        std::uint8_t* row = pixels.data() + y * width * b;
        for (std::size_t x = 0; x < width / 2; ++x) std::swap_ranges(row + x * b, row + x * b + b, row + (width - 1 - x) * b);
    }
}

// Reverses the row order in place (rows stored top first); an odd middle row stays.
void FlipRowOrder(std::vector<std::uint8_t>& pixels, std::size_t width, std::size_t height, std::size_t b) {
    const std::size_t stride = width * b;
    for (std::size_t y = 0; y < height / 2; ++y) {
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(y * stride),
                         pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * stride),
                         pixels.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * stride));
    }
}

}  // namespace

std::span<const std::uint8_t> ByteStream::Take(std::size_t count) {
    if (count > Remaining()) {
        throw TgaError(MessageId::TgaTruncated, {std::to_string(count), std::to_string(Remaining())});
    }
    const auto part = bytes_.subspan(position_, count);
    position_ += count;
    return part;
}

void TTGAImage::ReadFromStream(ByteStream& stream) {
    TTGAHeader header = ParseHeader(stream.Take(18));
    stream.Take(header.IDLength);
    std::vector<std::uint8_t> colorMap;
    if (header.ColorMapType == 1) {
        const auto map = stream.Take(static_cast<std::size_t>(header.ColorMapLength) * header.ColorMapDepth / 8);
        colorMap.assign(map.begin(), map.end());
    }
    const std::size_t b = header.PixelDepth / 8;
    if (b == 0) throw TgaError(MessageId::TgaBadDepth, {std::to_string(header.PixelDepth)});
    const std::size_t size = std::size_t{header.Width} * header.Height * b;
    if (size > MaxPixelBytes) throw TgaError(MessageId::TgaTooLarge);
    // Refuse a file too short for its pixels before allocating them: raw pixels need all
    // their bytes, and one run-length packet of 1 + B bytes gives at most 128 pixels.
    const std::size_t pixelCount = size / b;
    const bool tooShort = header.ImageType < 9 ? stream.Remaining() < size
                                               : stream.Remaining() / (1 + b) * 128 < pixelCount;
    if (tooShort) throw TgaError(MessageId::TgaPixelsTruncated);
    std::vector<std::uint8_t> pixels(size);
    if (header.ImageType < 9) {
        const auto raw = stream.Take(size);
        std::copy(raw.begin(), raw.end(), pixels.begin());
    } else {
        UnpackRunLength(stream, pixels, b);
        header.ImageType = static_cast<std::uint8_t>(header.ImageType - 8);
    }
    if (header.Descriptor & 0x10) MirrorEachRow(pixels, header.Width, header.Height, b);
    if (header.Descriptor & 0x20) FlipRowOrder(pixels, header.Width, header.Height, b);
    header_ = header;
    pixels_ = std::move(pixels);
    if (header.ColorMapType == 1) colorMap_ = std::move(colorMap);
}

RgbPicture TTGAImage::ToBitmap() const {
    const std::size_t b = header_.PixelDepth / 8;
    if (b < 3) throw TgaError(MessageId::TgaNoColour);
    RgbPicture bitmap;
    bitmap.Width = header_.Width;
    bitmap.Height = header_.Height;
    bitmap.Pixels.resize(static_cast<std::size_t>(bitmap.Width) * bitmap.Height * 3);
    for (int r = 0; r < bitmap.Height; ++r) {
        for (int x = 0; x < bitmap.Width; ++x) {
            const std::uint8_t* source = pixels_.data() + (static_cast<std::size_t>(r) * bitmap.Width + x) * b;
            std::uint8_t* target = bitmap.At(x, bitmap.Height - 1 - r);
            target[0] = source[2];
            target[1] = source[1];
            target[2] = source[0];
        }
    }
    return bitmap;
}

}  // namespace drellion
