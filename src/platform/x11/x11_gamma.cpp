// XRandR gamma, guarded: a display without the extension simply keeps its ramp.
#include "platform/x11/x11_gamma.h"

#include <X11/extensions/Xrandr.h>

#include <memory>

namespace drellion {
namespace {

// The screen's resources, released automatically; nothing when XRandR 1.2 is missing.
std::unique_ptr<XRRScreenResources, decltype(&XRRFreeScreenResources)> Resources(Display* display, Window root) {
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XRRQueryExtension(display, &eventBase, &errorBase) || !XRRQueryVersion(display, &major, &minor) ||
        (major == 1 && minor < 2)) {
        return {nullptr, &XRRFreeScreenResources};
    }
    return {XRRGetScreenResourcesCurrent(display, root), &XRRFreeScreenResources};
}

// `channel` resampled to `size` entries.
GammaChannel Resampled(const GammaChannel& channel, int size) {
    GammaChannel out(static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i) {
        const std::size_t from = channel.empty() ? 0 : static_cast<std::size_t>(i) * channel.size() / static_cast<std::size_t>(size);
        out[static_cast<std::size_t>(i)] = channel.empty() ? 0 : channel[from];
    }
    return out;
}

}  // namespace

int X11GammaSize(Display* display, Window root) {
    const auto resources = Resources(display, root);
    if (!resources || resources->ncrtc == 0) return 0;
    return XRRGetCrtcGammaSize(display, resources->crtcs[0]);
}

std::optional<GammaRamps> X11ReadGamma(Display* display, Window root) {
    const auto resources = Resources(display, root);
    if (!resources || resources->ncrtc == 0) return std::nullopt;
    XRRCrtcGamma* gamma = XRRGetCrtcGamma(display, resources->crtcs[0]);
    if (!gamma) return std::nullopt;
    GammaRamps ramps;
    ramps.Red.assign(gamma->red, gamma->red + gamma->size);
    ramps.Green.assign(gamma->green, gamma->green + gamma->size);
    ramps.Blue.assign(gamma->blue, gamma->blue + gamma->size);
    XRRFreeGamma(gamma);
    return ramps;
}

bool X11WriteGamma(Display* display, Window root, const GammaRamps& ramps) {
    const auto resources = Resources(display, root);
    if (!resources) return false;
    bool any = false;
    for (int i = 0; i < resources->ncrtc; ++i) {
        const int size = XRRGetCrtcGammaSize(display, resources->crtcs[i]);
        if (size <= 0) continue;
        XRRCrtcGamma* gamma = XRRAllocGamma(size);
        const GammaChannel red = Resampled(ramps.Red, size);
        const GammaChannel green = Resampled(ramps.Green, size);
        const GammaChannel blue = Resampled(ramps.Blue, size);
        std::copy(red.begin(), red.end(), gamma->red);
        std::copy(green.begin(), green.end(), gamma->green);
        std::copy(blue.begin(), blue.end(), gamma->blue);
        XRRSetCrtcGamma(display, resources->crtcs[i], gamma);
        XRRFreeGamma(gamma);
        any = true;
    }
    XSync(display, False);
    return any;
}

}  // namespace drellion
