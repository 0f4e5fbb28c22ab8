// The bitmap font: one textured quad per character, alpha-tested against the strip.
#include "overlays/bitmap_font.h"

#include "gl/gl_api.h"

namespace drellion {
namespace {

// The glyph quad is 0.08 wide and high; characters advance by 0.08 before scaling.
constexpr float GlyphSize = 0.08f;
// The text stands this far in front of the eye: a hair beyond the near plane at 1.0, so
// rounding never clips it away.
constexpr float TextDepth = 1.001f;

// Draws the characters of text as quads, centred as a group.
void DrawGlyphs(const std::string& text) {
    const std::string upper = OverlayUpperCase(text);
    const float half = static_cast<float>(upper.size()) / 2.0f;
    for (std::size_t i = 0; i < upper.size(); ++i) {
        const auto c = static_cast<unsigned char>(upper[i]);
        if (c < 32) continue;
        const float s0 = static_cast<float>(c - 32) * FontCellWidth;
        const float s1 = s0 + FontCellWidth;
        const float x = static_cast<float>(i) * GlyphSize - half * GlyphSize;
        glBegin(GL_QUADS);
        glTexCoord2f(s0, 0.0f);
        glVertex3f(x - 0.04f, -0.04f, 0.0f);
        glTexCoord2f(s1, 0.0f);
        glVertex3f(x + 0.04f, -0.04f, 0.0f);
        glTexCoord2f(s1, 1.0f);
        glVertex3f(x + 0.04f, 0.04f, 0.0f);
        glTexCoord2f(s0, 1.0f);
        glVertex3f(x - 0.04f, 0.04f, 0.0f);
        glEnd();
    }
}

}  // namespace

std::string OverlayUpperCase(const std::string& text) {
    std::string upper = text;
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

void DrawOverlayText(TextureName fontTexture, const std::string& text, float x, float y) {
    if (text.empty()) return;
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glBindTexture(GL_TEXTURE_2D, fontTexture);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_ALPHA_TEST);
    glColor3f(1.0f, 1.0f, 1.0f);
    glTranslatef(x, y, -0.5f);
    glScalef(0.35f, 0.35f, 1.0f);
    for (char c : text) {
        glTranslatef(GlyphSize, 0.0f, 0.0f);
        glPushMatrix();
        glTranslatef(0.0f, 0.0f, -(TextDepth - 0.5f));
        DrawGlyphs(std::string(1, c));
        glPopMatrix();
    }
    glDisable(GL_ALPHA_TEST);
    glPopMatrix();
}

}  // namespace drellion
