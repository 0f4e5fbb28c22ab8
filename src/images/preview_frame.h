// The preview picture fitted to the host's preview area.
#pragma once

#include "images/rgb_picture.h"

namespace drellion {

// `picture` stretched to `width` × `height` (proportions not kept, each target pixel takes the
// source pixel under its centre), with pure blue painted white like the drawing brush does.
// An empty size gives an empty picture.
RgbPicture PreviewFrame(const RgbPicture& picture, int width, int height);

}  // namespace drellion
