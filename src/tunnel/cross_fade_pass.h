// Both layers of a cross-fade in one pass over the screen, with two texture units.
#pragma once

#include <functional>

#include "images/texture_name.h"

namespace drellion {

// How a cross-fade frame is drawn. Two blended passes work on any GL 1.1; the shader reads
// both textures at once and writes each pixel once, without reading the frame back.
enum class CrossFadeMethod { TwoPasses, Shader };

// What a one-pass cross-fade needs from the context: entry points beyond GL 1.1 and the
// shader's program, which lives as long as the context. The default draws in two passes.
struct CrossFadePass {
    CrossFadeMethod Method = CrossFadeMethod::TwoPasses;
    void* ActiveTexture = nullptr;  // glActiveTexture
    void* UseProgram = nullptr;     // glUseProgram
    void* Uniform4f = nullptr;      // glUniform4f
    unsigned Program = 0;
    int ColourB = -1;  // the uniform that holds layer B's colour
};

// The colour a layer's bands are drawn with.
struct LayerColour {
    float R, G, B, A;
};

// Prepares the one-pass drawing in the current context through the platform's lookup, when
// the GL version promises shaders (2.0) and the program compiles and links; else, or with
// `wanted` TwoPasses, the cross-fades stay two blended passes.
CrossFadePass PrepareCrossFadePass(const std::function<void*(const char*)>& lookup,
                                   CrossFadeMethod wanted = CrossFadeMethod::Shader);

// Binds layer A to unit 0 (drawn with the vertex colour, as its own unblended pass draws it)
// and layer B to unit 1 (mixed over A with `colourB`, as the second pass blends it), and
// switches the program on.
void BeginCrossFadePass(const CrossFadePass& pass, TextureName a, TextureName b, const LayerColour& colourB);

// Switches the program off, unit 0 active again.
void EndCrossFadePass(const CrossFadePass& pass);

}  // namespace drellion
