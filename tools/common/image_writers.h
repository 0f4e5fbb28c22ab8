// Writers of the file formats the saver embeds: baseline JPEG, 32-bit TGA, 24-bit BMP, ICO.
#pragma once

#include <filesystem>
#include <vector>

#include "image.h"

namespace gen {

// Writes a baseline JPEG with 4:4:4 chroma (thin lines stay clean) at the given quality.
void WriteJpeg(const std::filesystem::path& path, const RgbImage& image, int quality = 92);

// Writes an uncompressed 32-bit TGA: image type 2, no colour map, no image ID, descriptor 0x08
// (origin bottom left, 8 alpha bits), pixels stored B, G, R, A, and the 26-byte TGA 2.0 footer.
void WriteTga32(const std::filesystem::path& path, const RgbaImage& image);

// Writes a 24-bit bottom-up BMP (BITMAPFILEHEADER + BITMAPINFOHEADER, rows padded to 4 bytes).
void WriteBmp24(const std::filesystem::path& path, const RgbImage& image);

// Writes an ICO holding one 32-bit image per entry: sizes below 256 as BMP entries (with their
// AND mask), 256 × 256 as PNG, as Windows expects.
void WriteIco(const std::filesystem::path& path, const std::vector<RgbaImage>& sizes);

// Writes a PNG (the Linux icons, and pictures to look at while working).
void WritePng(const std::filesystem::path& path, const RgbaImage& image);

// Creates the parent folder of `path` when it is missing.
void EnsureParentFolder(const std::filesystem::path& path);

}  // namespace gen
