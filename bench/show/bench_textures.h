// The show's pictures in the current GL context, for the benchmarks.
#pragma once

#include <vector>

#include "images/texture_upload.h"
#include "platform/platform.h"

namespace drellion {

// Decodes, tiles and uploads one group into the current context the way the show does;
// returns the texture names.
std::vector<TextureName> UploadGroup(ShowPlatform& show, int group);

}  // namespace drellion
