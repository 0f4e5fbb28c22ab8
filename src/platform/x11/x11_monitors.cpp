// XRRGetMonitors, with each monitor's refresh rate from its first output's CRTC mode; on
// servers without XRandR 1.5, Xinerama's screens.
#include "platform/x11/x11_monitors.h"

#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>

#include <cmath>

namespace drellion {
namespace {

// The refresh rate of `output`'s current mode, 60 when it cannot be told.
int RefreshOf(Display* display, XRRScreenResources* resources, RROutput output) {
    int hz = 60;
    XRROutputInfo* info = XRRGetOutputInfo(display, resources, output);
    if (!info) return hz;
    // An output that drives no picture has no CRTC, and so no mode to read; the 60 stands.
    if (info->crtc) {
        if (XRRCrtcInfo* crtc = XRRGetCrtcInfo(display, resources, info->crtc)) {
            for (int m = 0; m < resources->nmode; ++m) {
                const XRRModeInfo& mode = resources->modes[m];
                // The CRTC gives only the id of its mode, so the timings are looked up in the
                // resource list. Zero totals are passed over because they are divided by below.
                if (mode.id == crtc->mode && mode.hTotal && mode.vTotal) {
                    // Pixels per second divided by pixels per frame, blanking included: 148500000
                    // / (2200 * 1125) gives 60.
                    hz = static_cast<int>(std::lround(static_cast<double>(mode.dotClock) / (mode.hTotal * mode.vTotal)));
                }
            }
            XRRFreeCrtcInfo(crtc);
        }
    }
    XRRFreeOutputInfo(info);
    // A rate that rounds to 0 would be useless to callers, so it becomes 60 too.
    return hz > 0 ? hz : 60;
}

// Xinerama's screens; the first is the primary, as Xinerama has no flag for it.
std::vector<MonitorInfo> XineramaMonitors(Display* display) {
    std::vector<MonitorInfo> monitors;
    int eventBase = 0, errorBase = 0;
    // The extension can be present while Xinerama is switched off, hence the second question.
    if (!XineramaQueryExtension(display, &eventBase, &errorBase) || !XineramaIsActive(display)) return monitors;
    int count = 0;
    XineramaScreenInfo* screens = XineramaQueryScreens(display, &count);
    if (!screens) return monitors;
    for (int i = 0; i < count; ++i) {
        monitors.push_back({{screens[i].x_org, screens[i].y_org, screens[i].width, screens[i].height}, i == 0, 60});
    }
    XFree(screens);
    return monitors;
}

}  // namespace

std::vector<MonitorInfo> X11Monitors(Display* display, Window root) {
    std::vector<MonitorInfo> monitors;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    // XRRGetMonitors needs RandR 1.5: a 1.4 server goes to Xinerama, while 1.5 or 2.0 passes on.
    if (!XRRQueryExtension(display, &eventBase, &errorBase) || !XRRQueryVersion(display, &major, &minor) ||
        (major == 1 && minor < 5)) {
        return XineramaMonitors(display);
    }
    int count = 0;
    XRRMonitorInfo* listed = XRRGetMonitors(display, root, True, &count);
    if (!listed || count == 0) {
        // An empty list can still be an allocation, so it is freed before falling back.
        if (listed) XRRFreeMonitors(listed);
        return XineramaMonitors(display);
    }
    // The Current variant returns what the server already knows; XRRGetScreenResources may probe
    // the outputs again, which can be slow.
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, root);
    for (int i = 0; i < count; ++i) {
        const XRRMonitorInfo& m = listed[i];
        // A monitor made of several outputs takes the rate of the first; one without outputs, or a
        // failed resource query, gives 60.
        const int hz = resources && m.noutput > 0 ? RefreshOf(display, resources, m.outputs[0]) : 60;
        monitors.push_back({{m.x, m.y, m.width, m.height}, m.primary != 0, hz});
    }
    if (resources) XRRFreeScreenResources(resources);
    XRRFreeMonitors(listed);
    return monitors;
}

}  // namespace drellion
