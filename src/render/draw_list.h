// A frame as plain data: the vertices, the triangles, and the commands that draw them with
// their textures, blending, depth test and matrices. The core builds it without a GL call; a
// back end draws it.
#pragma once

#include <cstdint>
#include <vector>

#include "images/texture_name.h"
#include "render/matrix.h"

namespace drellion {

// One vertex: position, texture coordinates, colour.
struct DrawVertex {
    float X, Y, Z;
    float S, T;
    float R, G, B, A;
};

// A colour with alpha, each 0 … 1.
struct DrawColour {
    float R, G, B, A;
};

// A rectangle of the window counted from its bottom-left corner, as GL counts viewports.
struct DrawRect {
    int X = 0, Y = 0, Width = 0, Height = 0;
    bool operator==(const DrawRect&) const = default;
};

// How a drawn fragment meets the frame: written as it is, or mixed by its alpha (source alpha
// over one minus source alpha).
enum class DrawBlend { Replace, AlphaMix };

// The depth test of a draw: none (and no depth write), nearer only, or nearer or equal.
enum class DrawDepth { Off, Less, LessOrEqual };

// What a command does.
enum class DrawKind {
    Viewport,   // draws from here on go to `Area`
    Clear,      // clears the viewport's window to `Colour` (and the depth when `ClearDepth`)
    Triangles,  // the triangles of the index range, textured with `Texture` × vertex colour
    CrossFade,  // the same with two textures: `Texture` × vertex colour as if drawn alone over
                // black, then `TextureB` × `Colour` mixed over it by that colour's alpha
};

// One step of a frame.
struct DrawCommand {
    DrawKind Kind = DrawKind::Triangles;
    DrawRect Area;                 // Viewport
    DrawColour Colour{0, 0, 0, 1};  // Clear's colour; layer B's colour of a CrossFade
    bool ClearDepth = false;       // Clear
    TextureName Texture = 0;       // Triangles, CrossFade (layer A)
    TextureName TextureB = 0;      // CrossFade (layer B)
    DrawBlend Blend = DrawBlend::Replace;
    DrawDepth Depth = DrawDepth::Off;
    float AlphaAbove = -1.0f;      // fragments whose alpha is not above this are dropped; < 0: none
    Matrix4 Projection;
    Matrix4 ModelView;
    std::uint32_t FirstIndex = 0;  // the triangles: indices FirstIndex … FirstIndex + IndexCount − 1
    std::uint32_t IndexCount = 0;
};

// A whole frame (or the loading screen) in drawing order.
struct DrawList {
    std::vector<DrawVertex> Vertices;
    std::vector<std::uint16_t> Indices;  // three per triangle, into Vertices
    std::vector<DrawCommand> Commands;

    // Empties the list, keeping its memory for the next frame.
    void Reset();
    // Sets the viewport of the draws that follow.
    void SetViewport(const DrawRect& area);
    // Clears the frame: colour always, depth when asked.
    void Clear(const DrawColour& colour, bool depth);
    // Adds the quad a, b, c, d (in winding order) as two triangles; returns its first index.
    std::uint32_t AddQuad(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c, const DrawVertex& d);
    // Adds a draw of the indices added since `firstIndex` with the state `command` gives.
    void Draw(DrawCommand command, std::uint32_t firstIndex);
};

}  // namespace drellion
