// The show's pictures and tunnel frames in the current GL context, for the benchmarks.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "images/texture_upload.h"
#include "render/draw_list.h"
#include "render/gl_functions.h"
#include "render/renderer.h"
#include "tunnel/tunnel_drawing.h"
#include "tunnel/tunnel_state.h"

namespace drellion {

// Decodes, tiles and uploads one group through `renderer` the way the show does; returns the
// texture names.
std::vector<TextureName> UploadGroup(Renderer& renderer, int group);

// Lets the textures go.
void DeleteTextures(Renderer& renderer, const std::vector<TextureName>& textures);

// The back end `name` ("gl1" or "gl2") on the current context.
std::unique_ptr<Renderer> MakeBackEnd(const std::string& name, const GlLookup& lookup);

// The tunnel between cross-fades (one layer) or halfway through one (two layers) over the
// first two of `textures`, without the fade-in tint.
TunnelState TunnelWith(int layers, const std::vector<TextureName>& textures);

// Builds one tunnel frame over a width × height window into `list`, the tunnel a little
// further on than the last.
void BuildTunnelFrame(DrawList& list, TunnelState& state, TunnelDrawing& drawing, int width, int height);

// One tunnel frame drawn by `renderer`.
void TunnelFrame(Renderer& renderer, DrawList& list, TunnelState& state, TunnelDrawing& drawing, int width,
                 int height);

}  // namespace drellion
