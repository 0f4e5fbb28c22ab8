// Writers of baseline JPEG (libjpeg-turbo), PNG (libpng) and hand-written TGA, BMP and ICO.
#include "image_writers.h"

#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

namespace gen {
namespace {

// Appends a little-endian unsigned value of `bytes` bytes.
void PutLe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    // The lowest byte goes first and bytes above the count are dropped: 0x1234 in two bytes
    // becomes 34 12.
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Writes the whole byte vector to `path`, replacing the file.
void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    // Opening a file does not create missing folders, so this has to come first.
    EnsureParentFolder(path);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in a failed state and the write then does nothing, so this
    // one test reports that case too.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// Opens `path` for binary writing or throws.
FilePtr OpenForWriting(const std::filesystem::path& path) {
    EnsureParentFolder(path);
    // The deleter closes the file on every way out of the caller. It is not run for a null
    // pointer, so the throw below is fine.
    FilePtr file(std::fopen(path.string().c_str(), "wb"), &std::fclose);
    if (!file) throw std::runtime_error("cannot write " + path.string());
    return file;
}

// The 24-bit bottom-up DIB body (BITMAPINFOHEADER + padded rows) of an RGB picture.
std::vector<std::uint8_t> DibBody(const RgbImage& image) {
    // Each row is rounded up to a multiple of 4 bytes: width 5 needs 15 bytes and gets 16, while
    // width 4 needs 12 and stays at 12.
    const std::uint32_t stride = (static_cast<std::uint32_t>(image.Width) * 3 + 3) & ~3u;
    std::vector<std::uint8_t> out;
    PutLe(out, 40, 4);
    PutLe(out, static_cast<std::uint32_t>(image.Width), 4);
    PutLe(out, static_cast<std::uint32_t>(image.Height), 4);
    PutLe(out, 1, 2);   // planes
    PutLe(out, 24, 2);  // bits per pixel
    PutLe(out, 0, 4);   // BI_RGB
    PutLe(out, stride * static_cast<std::uint32_t>(image.Height), 4);
    PutLe(out, 3780, 4);  // 96 dpi
    PutLe(out, 3780, 4);
    // Zero colours used and zero important colours, since a 24-bit picture has no palette.
    PutLe(out, 0, 4);
    PutLe(out, 0, 4);
    // A positive height in the header means that the bottom row is stored first, so the top-first
    // picture is walked backwards.
    for (int y = image.Height - 1; y >= 0; --y) {
        for (int x = 0; x < image.Width; ++x) {
            const std::uint8_t* p = image.At(x, y);
            out.push_back(p[2]);
            out.push_back(p[1]);
            out.push_back(p[0]);
        }
        for (std::uint32_t pad = static_cast<std::uint32_t>(image.Width) * 3; pad < stride; ++pad) out.push_back(0);
    }
    return out;
}

// An icon entry in BMP form: BITMAPINFOHEADER with doubled height, BGRA rows, AND mask.
std::vector<std::uint8_t> IconBmpEntry(const RgbaImage& image) {
    std::vector<std::uint8_t> out;
    PutLe(out, 40, 4);
    PutLe(out, static_cast<std::uint32_t>(image.Width), 4);
    // The height counts the colour rows and the mask rows together, so a 32 by 32 icon states 64
    // here.
    PutLe(out, static_cast<std::uint32_t>(image.Height * 2), 4);
    PutLe(out, 1, 2);
    PutLe(out, 32, 2);
    PutLe(out, 0, 4);
    PutLe(out, 0, 4);
    // Both resolutions and both palette counts are left at zero.
    for (int i = 0; i < 4; ++i) PutLe(out, 0, 4);
    // Rows run bottom first as in DibBody, but need no padding, because four bytes a pixel already
    // make a multiple of 4.
    for (int y = image.Height - 1; y >= 0; --y) {
        for (int x = 0; x < image.Width; ++x) {
            const std::uint8_t* p = image.At(x, y);
            out.insert(out.end(), {p[2], p[1], p[0], p[3]});
        }
    }
    // The mask has one bit a pixel, with rows rounded up to 32 bits: width 16 takes 4 bytes, and
    // width 48 takes 8.
    const int maskStride = ((image.Width + 31) / 32) * 4;
    for (int y = image.Height - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(static_cast<std::size_t>(maskStride), 0);
        for (int x = 0; x < image.Width; ++x) {
            // A set bit marks a pixel that leaves the background showing. Only alpha 0 sets it;
            // partly transparent pixels rely on their alpha byte. The leftmost pixel is the
            // highest bit, so x = 10 sets 0x20 in byte 1.
            if (image.At(x, y)[3] == 0) row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// Appends bytes handed over by libpng to a vector.
void PngToVector(png_structp png, png_bytep data, png_size_t length) {
    // This is the vector that EncodePng registers together with this callback.
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// The PNG encoding of an RGBA picture.
std::vector<std::uint8_t> EncodePng(const RgbaImage& image) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<std::uint8_t> out;
    // libpng reports an error by jumping back here with a non-zero result. The jump point has to
    // be set before the calls below, and the structs are freed before the failure becomes an
    // exception.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("PNG encoding failed");
    }
    png_set_write_fn(png, &out, &PngToVector, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.Width), static_cast<png_uint_32>(image.Height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Level 9 is the strongest compression; it costs time but changes no pixel.
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    for (int y = 0; y < image.Height; ++y) png_write_row(png, const_cast<png_bytep>(image.At(0, y)));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace

void EnsureParentFolder(const std::filesystem::path& path) {
    // A bare file name has no parent, and there is then nothing to create. Folders that already
    // exist are left as they are.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
}

void WriteJpeg(const std::filesystem::path& path, const RgbImage& image, int quality) {
    FilePtr file = OpenForWriting(path);
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    // The error manager must be in place before the compressor is created, because creation can
    // already report errors.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    // libjpeg only borrows the file, so it must stay open until jpeg_finish_compress has written
    // the last bytes.
    jpeg_stdio_dest(&cinfo, file.get());
    cinfo.image_width = static_cast<JDIMENSION>(image.Width);
    cinfo.image_height = static_cast<JDIMENSION>(image.Height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space set above, and they overwrite the compression
    // settings. Quality, sampling and Huffman choices therefore have to follow this call.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    // The defaults would store colour at half resolution in both directions; equal factors keep it
    // at full size.
    for (int c = 0; c < 3; ++c) {  // 4:4:4
        cinfo.comp_info[c].h_samp_factor = 1;
        cinfo.comp_info[c].v_samp_factor = 1;
    }
    // Huffman tables fitted to the picture make the file smaller without changing its pixels.
    cinfo.optimize_coding = TRUE;
    jpeg_start_compress(&cinfo, TRUE);
    // jpeg_write_scanlines advances next_scanline itself, which is what ends the loop.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(image.At(0, static_cast<int>(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
}

void WriteTga32(const std::filesystem::path& path, const RgbaImage& image) {
    std::vector<std::uint8_t> out;
    out.push_back(0);  // no image ID
    out.push_back(0);  // no colour map
    out.push_back(2);  // uncompressed true colour
    PutLe(out, 0, 5);  // colour map fields
    PutLe(out, 0, 2);  // x origin
    PutLe(out, 0, 2);  // y origin
    PutLe(out, static_cast<std::uint32_t>(image.Width), 2);
    PutLe(out, static_cast<std::uint32_t>(image.Height), 2);
    out.push_back(32);
    out.push_back(0x08);  // 8 alpha bits, origin bottom left
    // The descriptor puts the origin at the bottom left, so the last picture row is written first.
    for (int y = image.Height - 1; y >= 0; --y) {
        for (int x = 0; x < image.Width; ++x) {
            const std::uint8_t* p = image.At(x, y);
            out.insert(out.end(), {p[2], p[1], p[0], p[3]});
        }
    }
    PutLe(out, 0, 4);  // extension area offset
    PutLe(out, 0, 4);  // developer directory offset
    // These 17 characters and the zero make 18 bytes, which with the two offsets give the 26-byte
    // footer.
    const char signature[] = "TRUEVISION-XFILE.";
    out.insert(out.end(), signature, signature + sizeof signature);  // with its terminating zero
    WriteFile(path, out);
}

void WriteBmp24(const std::filesystem::path& path, const RgbImage& image) {
    const std::vector<std::uint8_t> body = DibBody(image);
    std::vector<std::uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    // The file size counts the 14-byte file header as well as the body.
    PutLe(out, static_cast<std::uint32_t>(14 + body.size()), 4);
    PutLe(out, 0, 4);
    // The pixels start after both headers, at byte 54.
    PutLe(out, 14 + 40, 4);
    out.insert(out.end(), body.begin(), body.end());
    WriteFile(path, out);
}

void WriteIco(const std::filesystem::path& path, const std::vector<RgbaImage>& sizes) {
    std::vector<std::vector<std::uint8_t>> entries;
    // The width alone picks the encoding. Entries keep the order of `sizes`, so index i means the
    // same picture in both lists.
    for (const RgbaImage& image : sizes) entries.push_back(image.Width >= 256 ? EncodePng(image) : IconBmpEntry(image));
    std::vector<std::uint8_t> out;
    PutLe(out, 0, 2);
    PutLe(out, 1, 2);  // icon
    PutLe(out, static_cast<std::uint32_t>(sizes.size()), 2);
    // The picture data follows a 6-byte header and 16 bytes per directory entry, so with three
    // sizes the first picture starts at byte 54.
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(sizes.size());
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        // One byte cannot hold 256, so the format uses 0 for it.
        out.push_back(static_cast<std::uint8_t>(sizes[i].Width >= 256 ? 0 : sizes[i].Width));
        out.push_back(static_cast<std::uint8_t>(sizes[i].Height >= 256 ? 0 : sizes[i].Height));
        out.push_back(0);  // no palette
        out.push_back(0);
        PutLe(out, 1, 2);   // planes
        PutLe(out, 32, 2);  // bits per pixel
        PutLe(out, static_cast<std::uint32_t>(entries[i].size()), 4);
        PutLe(out, offset, 4);
        // Each offset is the sum of the sizes before it, so the entries must be appended below in
        // this same order, with nothing between them.
        offset += static_cast<std::uint32_t>(entries[i].size());
    }
    for (const auto& entry : entries) out.insert(out.end(), entry.begin(), entry.end());
    WriteFile(path, out);
}

void WritePng(const std::filesystem::path& path, const RgbaImage& image) {
    WriteFile(path, EncodePng(image));
}

}  // namespace gen
