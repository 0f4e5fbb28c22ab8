// XRandR gamma, guarded: a display without the extension simply keeps its ramps.
#include "platform/x11/x11_gamma.h"

#include <X11/extensions/Xrandr.h>

#include <memory>

#include "display/server_key.h"
#include "platform/linux/linux_shared_record.h"

namespace drellion {
namespace {

// The screen's resources, released automatically; nothing when XRandR 1.2 is missing.
std::unique_ptr<XRRScreenResources, decltype(&XRRFreeScreenResources)> Resources(Display* display, Window root) {
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    // A null display, as Disconnect leaves it, ends here, so ReadRamps and WriteRamps may still be
    // called afterwards. Version 1.1 is refused, while 1.2 and 2.0 pass.
    if (!display || !XRRQueryExtension(display, &eventBase, &errorBase) ||
        !XRRQueryVersion(display, &major, &minor) || (major == 1 && minor < 2)) {
        return {nullptr, &XRRFreeScreenResources};
    }
    // The Current form returns what the server already knows, without making it probe the outputs
    // again, which can be slow.
    return {XRRGetScreenResourcesCurrent(display, root), &XRRFreeScreenResources};
}

}  // namespace

// ReadRamps writes this name and WriteRamps matches by it, so both must build it here: CRTC 63
// gives "crtc-63".
std::string CrtcOutputName(unsigned long crtc) {
    return "crtc-" + std::to_string(crtc);
}

// `display` must not be null, as its name is read at once. The connection stays the caller's
// unless Connect sets ownsDisplay_.
X11DisplayGamma::X11DisplayGamma(Display* display, Window root)
    : display_(display), root_(root), displayName_(DisplayString(display)) {}

std::unique_ptr<X11DisplayGamma> X11DisplayGamma::Connect(const std::string& name) {
    // With an empty name Xlib takes the display from the DISPLAY variable.
    Display* display = XOpenDisplay(name.empty() ? nullptr : name.c_str());
    if (!display) return nullptr;
    auto gamma = std::make_unique<X11DisplayGamma>(display, DefaultRootWindow(display));
    gamma->ownsDisplay_ = true;
    return gamma;
}

X11DisplayGamma::~X11DisplayGamma() {
    if (ownsDisplay_ && display_) XCloseDisplay(display_);
}

OutputRamps X11DisplayGamma::ReadRamps() {
    OutputRamps ramps;
    const auto resources = Resources(display_, root_);
    if (!resources) return ramps;
    for (int i = 0; i < resources->ncrtc; ++i) {
        XRRCrtcGamma* gamma = XRRGetCrtcGamma(display_, resources->crtcs[i]);
        if (!gamma) continue;
        // A CRTC that reports an empty ramp is left out of the result, but its gamma is still
        // freed below.
        if (gamma->size > 0) {
            OutputRamp output{CrtcOutputName(resources->crtcs[i]), {}};
            output.Ramps.Red.assign(gamma->red, gamma->red + gamma->size);
            output.Ramps.Green.assign(gamma->green, gamma->green + gamma->size);
            output.Ramps.Blue.assign(gamma->blue, gamma->blue + gamma->size);
            ramps.push_back(std::move(output));
        }
        XRRFreeGamma(gamma);
    }
    return ramps;
}

// Sets each ramp whose CRTC still exists with the same ramp size and leaves the others alone. True
// means at least one ramp was sent, not that all were.
bool X11DisplayGamma::WriteRamps(const OutputRamps& ramps) {
    const auto resources = Resources(display_, root_);
    if (!resources) return false;
    bool any = false;
    for (const OutputRamp& output : ramps) {
        for (int i = 0; i < resources->ncrtc; ++i) {
            const RRCrtc crtc = resources->crtcs[i];
            if (output.Output != CrtcOutputName(crtc)) continue;
            const int size = XRRGetCrtcGammaSize(display_, crtc);
            const GammaRamps& r = output.Ramps;
            // The size is tested for being positive before the cast to unsigned. All three
            // channels must fit exactly, since the copies below fill arrays of `size` entries: a
            // saved ramp of 256 entries is skipped on a CRTC that now takes 1024.
            if (size <= 0 || static_cast<std::size_t>(size) != r.Red.size() || r.Green.size() != r.Red.size() ||
                r.Blue.size() != r.Red.size()) {
                continue;
            }
            XRRCrtcGamma* gamma = XRRAllocGamma(size);
            std::copy(r.Red.begin(), r.Red.end(), gamma->red);
            std::copy(r.Green.begin(), r.Green.end(), gamma->green);
            std::copy(r.Blue.begin(), r.Blue.end(), gamma->blue);
            XRRSetCrtcGamma(display_, crtc, gamma);
            XRRFreeGamma(gamma);
            any = true;
        }
    }
    // The set requests may still wait in Xlib's buffer; this sends them and waits until the server
    // has handled them.
    XSync(display_, False);
    return any;
}

// Needs only the stored display name, not the connection, so the record can still be edited after
// Disconnect.
bool X11DisplayGamma::EditSharedRecord(const std::function<std::string(const std::string&)>& edit) {
    // Found only when a show changes gamma: a show that leaves it alone makes no runtime folder.
    return EditLockedFile(SharedRecordPath("gamma", XServerKey(displayName_, OwnHostName())), edit);
}

}  // namespace drellion
