// Sets text with FreeType into coverage masks and paints them onto pictures.
#include "lettering.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace gen {
namespace {

// Owns a FreeType library and one face; released together.
class Face {
public:
    // Opens the bold face at `pixelSize` pixels per em.
    explicit Face(int pixelSize) {
        if (FT_Init_FreeType(&library_) != 0) throw std::runtime_error("FreeType failed to start");
        if (FT_New_Face(library_, BoldFontPath(), 0, &face_) != 0) {
            // A constructor that throws never gets its destructor run, so the library has to be
            // released here.
            FT_Done_FreeType(library_);
            throw std::runtime_error(std::string("cannot open the font ") + BoldFontPath());
        }
        // A width of 0 tells FreeType to use the same size as the height.
        FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelSize));
    }
    ~Face() {
        // The face goes first, because closing the library also frees the faces that belong to it.
        FT_Done_Face(face_);
        FT_Done_FreeType(library_);
    }
    // A copy would release the same two handles a second time.
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    // The face handle.
    FT_Face Get() const { return face_; }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

}  // namespace

const char* BoldFontPath() {
    // The path is absolute, so on a machine without this font SetText throws and names the path.
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}

CoverageMask SetText(const std::string& text, float pixelHeight, int supersample, int padding) {
    // Text is set `supersample` times too large and averaged down at the end: height 20.4 at 4
    // gives 81.6, rounded to 82. The lower bound keeps tiny heights from asking for size 0.
    const int size = std::max(1, static_cast<int>(std::lround(pixelHeight * static_cast<float>(supersample))));
    Face face(size);
    FT_Face f = face.Get();

    // First pass: the pen's extent, to size the super-sampled canvas.
    const int ascent = static_cast<int>(f->size->metrics.ascender >> 6);
    // FreeType measures in 64ths of a pixel, hence the shift by 6. The descender is negative and
    // the shift rounds down, so -200 becomes -4 and the descent 4, never too small.
    const int descent = static_cast<int>(-(f->size->metrics.descender >> 6));
    int penWidth = 0;
    FT_UInt previous = 0;
    for (unsigned char c : text) {
        FT_UInt index = FT_Get_Char_Index(f, c);
        // Index 0 means no glyph, or no character before this one, and such pairs get no kerning.
        if (previous != 0 && index != 0 && FT_HAS_KERNING(f)) {
            FT_Vector kern;
            FT_Get_Kerning(f, previous, index, FT_KERNING_DEFAULT, &kern);
            penWidth += static_cast<int>(kern.x >> 6);
        }
        FT_Load_Glyph(f, index, FT_LOAD_DEFAULT);
        penWidth += static_cast<int>(f->glyph->advance.x >> 6);
        previous = index;
    }
    // The margin of two em sizes on each side takes in glyph parts that reach beyond the pen's
    // path or the ascent and descent.
    const int margin = 2 * size;
    const int canvasWidth = penWidth + 2 * margin;
    const int canvasHeight = ascent + descent + 2 * margin;
    std::vector<std::uint8_t> canvas(static_cast<std::size_t>(canvasWidth) * canvasHeight, 0);

    // Second pass: render every glyph into the canvas.
    int pen = margin;
    const int baseline = margin + ascent;
    previous = 0;
    // The pen must move here exactly as in the first pass, since the canvas width was computed
    // from those steps.
    for (unsigned char c : text) {
        FT_UInt index = FT_Get_Char_Index(f, c);
        if (previous != 0 && index != 0 && FT_HAS_KERNING(f)) {
            FT_Vector kern;
            FT_Get_Kerning(f, previous, index, FT_KERNING_DEFAULT, &kern);
            pen += static_cast<int>(kern.x >> 6);
        }
        FT_Load_Glyph(f, index, FT_LOAD_RENDER);
        // The bitmap belongs to the face's single glyph slot and is replaced by the next load, so
        // it is copied out within this pass.
        const FT_Bitmap& bitmap = f->glyph->bitmap;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            for (unsigned col = 0; col < bitmap.width; ++col) {
                const int x = pen + f->glyph->bitmap_left + static_cast<int>(col);
                // bitmap_top counts upwards from the baseline while canvas rows count downwards,
                // so it is subtracted.
                const int y = baseline - f->glyph->bitmap_top + static_cast<int>(row);
                if (x < 0 || y < 0 || x >= canvasWidth || y >= canvasHeight) continue;
                std::uint8_t& cell = canvas[static_cast<std::size_t>(y) * canvasWidth + x];
                // Taking the larger value keeps overlapping neighbours from overflowing the byte.
                // Rows are stepped by the pitch, which may differ from the width.
                cell = std::max(cell, bitmap.buffer[static_cast<std::size_t>(row) * bitmap.pitch + col]);
            }
        }
        pen += static_cast<int>(f->glyph->advance.x >> 6);
        previous = index;
    }

    // Crop to the ink, aligned to whole output pixels, then average each s × s block.
    int minX = canvasWidth, minY = canvasHeight, maxX = -1, maxY = -1;
    for (int y = 0; y < canvasHeight; ++y) {
        for (int x = 0; x < canvasWidth; ++x) {
            if (canvas[static_cast<std::size_t>(y) * canvasWidth + x] == 0) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    CoverageMask mask;
    // Nothing was drawn, as with an empty text or only spaces. The result is a blank square of
    // padding, and the code below can count on at least one inked pixel.
    if (maxX < 0) {
        mask.Width = mask.Height = 2 * padding;
        mask.Values.assign(static_cast<std::size_t>(mask.Width) * mask.Height, 0);
        return mask;
    }
    const int s = supersample;
    // The corner moves back to a multiple of s: with s = 4, 203 becomes 200. If the ink ends at
    // 210, three blocks cover 200 to 211.
    minX = (minX / s) * s;
    minY = (minY / s) * s;
    const int inkWidth = (maxX - minX) / s + 1;
    const int inkHeight = (maxY - minY) / s + 1;
    mask.Width = inkWidth + 2 * padding;
    mask.Height = inkHeight + 2 * padding;
    mask.Baseline = (baseline - minY) / s + padding;
    mask.Values.assign(static_cast<std::size_t>(mask.Width) * mask.Height, 0);
    for (int y = 0; y < inkHeight; ++y) {
        for (int x = 0; x < inkWidth; ++x) {
            int sum = 0;
            for (int dy = 0; dy < s; ++dy) {
                for (int dx = 0; dx < s; ++dx) {
                    const int cx = minX + x * s + dx;
                    const int cy = minY + y * s + dy;
                    // The last block may reach past the canvas. Those cells count as empty, and
                    // the sum is still divided by the full s * s.
                    if (cx < canvasWidth && cy < canvasHeight) sum += canvas[static_cast<std::size_t>(cy) * canvasWidth + cx];
                }
            }
            // With s = 4, a block with 8 of its 16 cells at 255 sums to 2040 and gives 127.
            mask.Values[static_cast<std::size_t>(y + padding) * mask.Width + x + padding] =
                static_cast<std::uint8_t>(sum / (s * s));
        }
    }
    return mask;
}

CoverageMask Dilate(const CoverageMask& mask, float radius) {
    const int reach = static_cast<int>(std::ceil(radius));
    // The copy keeps the size and baseline. The mask does not grow, so callers need enough padding
    // around the ink or the widened edge is cut off.
    CoverageMask out = mask;
    for (int y = 0; y < mask.Height; ++y) {
        for (int x = 0; x < mask.Width; ++x) {
            float best = 0;
            for (int dy = -reach; dy <= reach; ++dy) {
                for (int dx = -reach; dx <= reach; ++dx) {
                    const float distance = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                    // The weight is full up to radius - 0.5 and fades to 0 at radius + 0.5, which
                    // smooths the edge: with radius 2, a distance of 1 gives 1 and a distance of 2
                    // gives 0.5.
                    const float weight = std::clamp(radius + 0.5f - distance, 0.0f, 1.0f);
                    // Reading from the source mask, not from `out`, keeps pixels already widened
                    // from spreading further.
                    best = std::max(best, weight * static_cast<float>(mask.At(x + dx, y + dy)));
                }
            }
            out.Values[static_cast<std::size_t>(y) * mask.Width + x] = static_cast<std::uint8_t>(best + 0.5f);
        }
    }
    return out;
}

void PaintMask(RgbImage& image, const CoverageMask& mask, int left, int top, Color color, float opacity) {
    const std::uint8_t channels[3] = {ToByte(color.R), ToByte(color.G), ToByte(color.B)};
    for (int y = 0; y < mask.Height; ++y) {
        for (int x = 0; x < mask.Width; ++x) {
            const int px = left + x;
            const int py = top + y;
            // Left and top may be negative or lie beyond the picture; only the overlapping part is
            // painted.
            if (px < 0 || py < 0 || px >= image.Width || py >= image.Height) continue;
            const float a = static_cast<float>(mask.At(x, y)) / 255.0f * opacity;
            if (a <= 0) continue;
            std::uint8_t* p = image.At(px, py);
            for (int c = 0; c < 3; ++c) {
                // This blends towards the colour: at a = 0.25 a channel of 100 painted with 200
                // becomes 125.
                p[c] = static_cast<std::uint8_t>(std::lround(p[c] * (1 - a) + channels[c] * a));
            }
        }
    }
}

void LetterOutlined(RgbImage& image, const std::string& text, float pixelHeight, int left, int top, Color face,
                    Color edge, float outline) {
    // The padding covers the distance Dilate reaches, plus one pixel: an outline of 1.5 gives 3.
    const int pad = static_cast<int>(std::ceil(outline)) + 1;
    const CoverageMask letters = SetText(text, pixelHeight, 4, pad);
    // The widened mask covers the letters as well, so the edge is painted first and the face on
    // top. Taking off the padding puts the ink's own corner, not the mask's, at left and top.
    PaintMask(image, Dilate(letters, outline), left - pad, top - pad, edge);
    PaintMask(image, letters, left - pad, top - pad, face);
}

}  // namespace gen
