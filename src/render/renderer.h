// What the core asks of a GL back end: textures in, drawing lists drawn. Made by the shell
// with its GL context (render/open_renderer.h) and used only while that context is current.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "images/texture_stream.h"
#include "render/draw_list.h"

namespace drellion {

// A picture uploaded as one level, stretched smoothly or pixel for pixel, clamped at its
// edges: the loading screen's pictures. Rows run top down.
struct TextureImage {
    int Width = 0;
    int Height = 0;
    int Channels = 4;  // 3: RGB, 4: RGBA
    const std::uint8_t* Pixels = nullptr;
    bool Smooth = true;  // linear filtering; else nearest
};

// A GL back end. As a TextureUploader it takes the show's pictures (RGBA, with their mip
// levels, repeated at the edges).
class Renderer : public TextureUploader {
public:
    // "gl2" or "gl1".
    virtual std::string Name() const = 0;
    // Uploads a one-level picture; 0 when it cannot.
    virtual TextureName CreateTexture(const TextureImage& image) = 0;
    // Lets go of a texture.
    virtual void DeleteTexture(TextureName texture) = 0;
    // Draws a list into the current frame buffer.
    virtual void Draw(const DrawList& list) = 0;
    // Gets ready for what later frames draw (the cross-fade), once the first frame is up.
    virtual void PrepareCrossFades() = 0;
    // Waits until everything drawn so far is done.
    virtual void Finish() = 0;
    // The pixels of a rectangle of the frame buffer counted from its bottom-left corner, four
    // bytes (RGBA) each, bottom row first: for tests and benchmarks.
    virtual std::vector<std::uint8_t> ReadPixels(const DrawRect& area) = 0;
};

}  // namespace drellion
