// The compositor's globals and the event reading.
#include "platform/wayland/wayland_connection.h"

#include <poll.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "wlr-gamma-control-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace drellion {
namespace {

// wl_output's description of the output.
void OnGeometry(void* data, wl_output*, std::int32_t x, std::int32_t y, std::int32_t, std::int32_t, std::int32_t,
                const char*, const char*, std::int32_t) {
    auto* output = static_cast<WaylandOutput*>(data);
    output->X = x;
    output->Y = y;
}

void OnMode(void* data, wl_output*, std::uint32_t flags, std::int32_t width, std::int32_t height, std::int32_t refresh) {
    // An output may list modes it is not using; only the current one describes the picture.
    if (!(flags & WL_OUTPUT_MODE_CURRENT)) return;
    auto* output = static_cast<WaylandOutput*>(data);
    output->ModeWidth = width;
    output->ModeHeight = height;
    // A refresh of 0 means the compositor does not know it, so the earlier value stays.
    if (refresh > 0) output->RefreshMilliHz = refresh;
}

void OnDone(void* data, wl_output*) {
    // The compositor sends this after a batch of changes; TakeOutputsChanged turns the mark into
    // one report.
    static_cast<WaylandOutput*>(data)->Described = true;
}

void OnScale(void* data, wl_output*, std::int32_t factor) {
    // Monitor divides by the scale, so it must never be below 1.
    static_cast<WaylandOutput*>(data)->Scale = std::max(factor, 1);
}

void OnName(void* data, wl_output*, const char* name) {
    // The connector name ("HDMI-A-1") names the output in messages; no white space in it.
    std::string text = name;
    std::replace_if(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n'; }, '_');
    // An empty name leaves the "output-N" that OnGlobal gave.
    if (!text.empty()) static_cast<WaylandOutput*>(data)->Connector = text;
}

void OnDescription(void*, wl_output*, const char*) {}

// The order of the entries is the protocol's order of events, since libwayland calls them by
// position.
const wl_output_listener OutputListener = {OnGeometry, OnMode, OnDone, OnScale, OnName, OnDescription};

// xdg-output's description of the output.
void OnLogicalPosition(void* data, zxdg_output_v1*, std::int32_t x, std::int32_t y) {
    auto* output = static_cast<WaylandOutput*>(data);
    output->LogicalX = x;
    output->LogicalY = y;
    output->HasLogical = true;
}

void OnLogicalSize(void* data, zxdg_output_v1*, std::int32_t width, std::int32_t height) {
    auto* output = static_cast<WaylandOutput*>(data);
    output->LogicalWidth = width;
    output->LogicalHeight = height;
}

// The empty functions must stay: libwayland aborts when an event arrives whose listener entry is
// null.
const zxdg_output_v1_listener XdgOutputListener = {
    OnLogicalPosition, OnLogicalSize, [](void*, zxdg_output_v1*) {}, [](void*, zxdg_output_v1*, const char*) {},
    [](void*, zxdg_output_v1*, const char*) {}};

// A live xdg_wm_base answers the compositor's pings, or the compositor takes it for hung.
void OnPing(void*, xdg_wm_base* base, std::uint32_t serial) {
    xdg_wm_base_pong(base, serial);
}

const xdg_wm_base_listener WmBaseListener = {OnPing};

}  // namespace

// The logical rectangle is preferred because it already accounts for scaling. Without it the mode
// is divided by the whole-number scale: 3840 × 2160 at scale 2 becomes 1920 × 1080. The rate is
// rounded from thousandths of a hertz, so 59940 becomes 60, and a rate that rounds to 0 or less is
// given as 60.
MonitorInfo WaylandOutput::Monitor() const {
    const int hz = static_cast<int>(std::lround(RefreshMilliHz / 1000.0));
    if (HasLogical && LogicalWidth > 0 && LogicalHeight > 0) {
        return {{LogicalX, LogicalY, LogicalWidth, LogicalHeight}, false, hz > 0 ? hz : 60};
    }
    return {{X, Y, ModeWidth / Scale, ModeHeight / Scale}, false, hz > 0 ? hz : 60};
}

WaylandConnection::WaylandConnection() {
    const char* variable = std::getenv("WAYLAND_DISPLAY");
    name_ = variable ? variable : "wayland-0";
    // With a null name libwayland looks up WAYLAND_DISPLAY itself and falls back to "wayland-0" as
    // well; name_ is what the error messages quote.
    display_ = wl_display_connect(nullptr);
    if (!display_) throw ShowStartError(MessageId::NoWaylandCompositor, {name_});
    try {
        Bind();
    } catch (...) {
        Release();  // no destructor runs for an object whose constructor threw
        throw;
    }
}

// Fills the object by way of the listeners: the round trips run OnGlobal for each global and then
// the output handlers. Any failure throws, and the constructor releases what was bound up to then.
void WaylandConnection::Bind() {
    static const wl_registry_listener listener = {&WaylandConnection::OnGlobal, &WaylandConnection::OnGlobalRemove};
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &listener, this);
    // The first round trip lists the globals, the second the outputs' descriptions.
    if (!Roundtrip() || !Roundtrip()) throw ShowStartError(MessageId::WaylandLost, {name_});
    // This waits until all globals are listed, because the manager may be announced after the
    // outputs it has to describe. The extra round trip brings their logical rectangles.
    if (xdgOutputManager_) {
        for (const auto& output : outputs_) {
            output->XdgOutput = zxdg_output_manager_v1_get_xdg_output(xdgOutputManager_, output->Output);
            zxdg_output_v1_add_listener(output->XdgOutput, &XdgOutputListener, output.get());
        }
        if (!Roundtrip()) throw ShowStartError(MessageId::WaylandLost, {name_});
    }
    if (!compositor_) throw ShowStartError(MessageId::WaylandLacks, {"wl_compositor"});
    if (!wmBase_) throw ShowStartError(MessageId::WaylandLacks, {"xdg_wm_base (xdg-shell)"});
    if (outputs_.empty()) throw ShowStartError(MessageId::WaylandNoOutput);
    // From here on OnGlobal treats a new output as plugged in during the show. The marks left by
    // the first descriptions are cleared, or the first TakeOutputsChanged would report a change
    // that never happened.
    bound_ = true;
    for (const auto& output : outputs_) output->Described = false;
}

// Reports and clears in one step, so each change is told once. Plugging and unplugging set
// outputsChanged_, while a new mode or scale on a known output shows as its Described mark. The
// loop runs through all outputs even after a hit, so that no mark is left for the next call.
bool WaylandConnection::TakeOutputsChanged() {
    bool changed = outputsChanged_;
    outputsChanged_ = false;
    for (const auto& output : outputs_) {
        changed = changed || output->Described;
        output->Described = false;
    }
    return changed;
}

WaylandConnection::~WaylandConnection() {
    Release();
}

void WaylandConnection::Release() {
    // Makes a second call harmless; display_ is set to null at the end.
    if (!display_) return;
    for (const auto& output : outputs_) {
        if (output->XdgOutput) zxdg_output_v1_destroy(output->XdgOutput);
        // The release request exists from version 3 of wl_output; sending it to an older one would
        // be a protocol error, so there only the client's own object is freed.
        if (wl_output_get_version(output->Output) >= WL_OUTPUT_RELEASE_SINCE_VERSION) {
            wl_output_release(output->Output);
        } else {
            wl_output_destroy(output->Output);
        }
    }
    if (gammaManager_) zwlr_gamma_control_manager_v1_destroy(gammaManager_);
    if (xdgOutputManager_) zxdg_output_manager_v1_destroy(xdgOutputManager_);
    if (shm_) wl_shm_destroy(shm_);
    if (wmBase_) xdg_wm_base_destroy(wmBase_);
    if (compositor_) wl_compositor_destroy(compositor_);
    if (registry_) wl_registry_destroy(registry_);
    // Sends the queued destroy requests before the connection closes; every proxy has to be gone
    // before the disconnect.
    wl_display_flush(display_);
    wl_display_disconnect(display_);
    display_ = nullptr;
}

// Runs once for each global, both during Bind and later when one appears. Binding takes the lower
// of the compositor's version and the highest handled here: wl_output offered at version 3 is
// bound at 3, which has no name event, so its connector stays "output-N".
void WaylandConnection::OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                                 std::uint32_t version) {
    auto* self = static_cast<WaylandConnection*>(data);
    const auto bind = [&](const wl_interface* wanted, std::uint32_t highest) {
        return wl_registry_bind(registry, name, wanted, std::min(version, highest));
    };
    if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
        self->compositor_ = static_cast<wl_compositor*>(bind(&wl_compositor_interface, 4));
    } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
        self->shm_ = static_cast<wl_shm*>(bind(&wl_shm_interface, 1));
    } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && self->seatName_ == 0) {
        // The first seat: a screen saver's input is the one user's at the desk.
        self->seatName_ = name;
        self->seatVersion_ = version;
    } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
        self->wmBase_ = static_cast<xdg_wm_base*>(bind(&xdg_wm_base_interface, 2));
        xdg_wm_base_add_listener(self->wmBase_, &WmBaseListener, self);
    } else if (std::strcmp(interface, zwlr_gamma_control_manager_v1_interface.name) == 0) {
        self->gammaManager_ =
            static_cast<zwlr_gamma_control_manager_v1*>(bind(&zwlr_gamma_control_manager_v1_interface, 1));
    } else if (std::strcmp(interface, "ext_idle_notifier_v1") == 0) {
        // Only the number is kept for the idle interfaces; nothing is bound here.
        self->idleNotifierName_ = name;
    } else if (std::strcmp(interface, "org_kde_kwin_idle") == 0) {
        self->kdeIdleName_ = name;
    } else if (std::strcmp(interface, zxdg_output_manager_v1_interface.name) == 0) {
        self->xdgOutputManager_ = static_cast<zxdg_output_manager_v1*>(bind(&zxdg_output_manager_v1_interface, 2));
    } else if (std::strcmp(interface, wl_output_interface.name) == 0) {
        auto output = std::make_unique<WaylandOutput>();
        output->Name = name;
        output->Connector = "output-" + std::to_string(name);
        output->Output = static_cast<wl_output*>(bind(&wl_output_interface, 4));
        // The listener keeps the object's address, which stays the same when the unique_ptr moves
        // into outputs_.
        wl_output_add_listener(output->Output, &OutputListener, output.get());
        if (self->bound_) {
            // Plugged in during the show: described like the first ones, then laid out.
            if (self->xdgOutputManager_) {
                output->XdgOutput = zxdg_output_manager_v1_get_xdg_output(self->xdgOutputManager_, output->Output);
                zxdg_output_v1_add_listener(output->XdgOutput, &XdgOutputListener, output.get());
            }
            self->outputsChanged_ = true;
        }
        self->outputs_.push_back(std::move(output));
    }
}

void WaylandConnection::OnGlobalRemove(void* data, wl_registry*, std::uint32_t name) {
    // An output unplugged during the show: the show lays itself out on the others.
    auto* self = static_cast<WaylandConnection*>(data);
    for (const auto& output : self->outputs_) {
        if (output->Name == name && !output->Gone) {
            // The entry is marked and not erased, so pointers to it, such as a black window's,
            // stay valid; Release frees its proxies. Removed globals that are not outputs match
            // nothing here.
            output->Gone = true;
            self->outputsChanged_ = true;
        }
    }
}

// Waits at most `ms` for the compositor or for `wakeFd` (negative for none) and runs the listeners
// of what arrived. Once the connection is lost, lost_ stays set and every later call returns false
// at once.
bool WaylandConnection::Dispatch(int ms, int wakeFd) {
    if (lost_) return false;
    // Reading can be prepared only while no event is queued, so queued ones are dispatched first;
    // otherwise poll could sleep while they wait.
    while (wl_display_prepare_read(display_) != 0) {
        if (wl_display_dispatch_pending(display_) < 0) break;
    }
    // A full socket (EAGAIN) sends the rest on the next call; anything else breaks the connection.
    if (wl_display_flush(display_) < 0 && errno != EAGAIN) {
        wl_display_cancel_read(display_);
        lost_ = true;
        return false;
    }
    pollfd waits[2] = {{wl_display_get_fd(display_), POLLIN, 0}, {wakeFd, POLLIN, 0}};
    // wakeFd only cuts the wait short; its result is not looked at and its data is left for the
    // caller.
    poll(waits, wakeFd >= 0 ? 2 : 1, ms);
    // A prepared read must end in a read or a cancel, or other threads reading this display would
    // block. After a timeout, a wake or an interrupted poll there is nothing to read, so it is
    // cancelled.
    if ((waits[0].revents & (POLLIN | POLLERR | POLLHUP)) != 0) {
        if (wl_display_read_events(display_) < 0) lost_ = true;
    } else {
        wl_display_cancel_read(display_);
    }
    // Reading only queues the events; the listeners run here.
    if (!lost_ && wl_display_dispatch_pending(display_) < 0) lost_ = true;
    if (wl_display_get_error(display_) != 0) lost_ = true;
    return !lost_;
}

void WaylandConnection::Flush() {
    // EAGAIN only means that the socket is full: the rest goes out with a later flush and the
    // connection still counts as alive.
    if (!lost_ && wl_display_flush(display_) < 0 && errno != EAGAIN) lost_ = true;
}

// Blocks, without a time limit, until the compositor has handled all requests sent so far;
// listeners run meanwhile, which is what Bind relies on.
bool WaylandConnection::Roundtrip() {
    if (lost_) return false;
    if (wl_display_roundtrip(display_) < 0) lost_ = true;
    return !lost_;
}

}  // namespace drellion
