// The loading screen as textured quads in a top-down pixel space.
#include "display/loader_drawing.h"

#include <cstdint>
#include <vector>

#include "gl/gl_api.h"

namespace drellion {
namespace {

// Uploads a picture as a plain texture (no mip levels) and returns its name.
GLuint LoaderTexture(int width, int height, GLenum format, const std::uint8_t* pixels, GLint filter) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, format == GL_RGB ? GL_RGB : GL_RGBA, width, height, 0, format, GL_UNSIGNED_BYTE,
                 pixels);
    return name;
}

// Draws the bound texture over the rectangle (left, top, width, height) of a top-down
// pixel space; picture rows run top down.
void TexturedRect(int left, int top, int width, int height) {
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2i(left, top);
    glTexCoord2f(1, 0);
    glVertex2i(left + width, top);
    glTexCoord2f(1, 1);
    glVertex2i(left + width, top + height);
    glTexCoord2f(0, 1);
    glVertex2i(left, top + height);
    glEnd();
}

}  // namespace

void DrawLoaderScene(const LoaderScene& scene, int width, int height) {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, width, height, 0, -1, 1);  // pixel space, y down
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
    // One drawing state for all pictures (the opaque background passes the alpha test too),
    // so the renderer prepares it once.
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.5f);
    // The loader picture stretched over the display, its proportions not kept.
    const GLuint background = LoaderTexture(scene.Background.Width, scene.Background.Height, GL_RGB,
                                            scene.Background.Pixels.data(), GL_LINEAR);
    TexturedRect(0, 0, width, height);
    glDeleteTextures(1, &background);
    // The corners pixel for pixel, their key colour left out.
    for (const LoaderCorner& corner : scene.Corners) {
        const std::vector<std::uint8_t> rgba = KeyedRgba(corner.Picture);
        const GLuint texture =
            LoaderTexture(corner.Picture.Width, corner.Picture.Height, GL_RGBA, rgba.data(), GL_NEAREST);
        TexturedRect(corner.Left, corner.Top, corner.Picture.Width, corner.Picture.Height);
        glDeleteTextures(1, &texture);
    }
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_TEXTURE_2D);
}

}  // namespace drellion
