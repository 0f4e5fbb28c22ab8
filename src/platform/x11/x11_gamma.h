// The display's gamma ramps through XRandR, on every CRTC of the screen.
#pragma once

#include <X11/Xlib.h>

#include <optional>

#include "platform/platform.h"

namespace drellion {

// Entries per channel of the first CRTC's ramp; 0 when XRandR gamma is not available.
int X11GammaSize(Display* display, Window root);

// The first CRTC's ramp.
std::optional<GammaRamps> X11ReadGamma(Display* display, Window root);

// Sets the ramp on every CRTC (resampled where a CRTC's size differs); false when refused.
bool X11WriteGamma(Display* display, Window root, const GammaRamps& ramps);

}  // namespace drellion
