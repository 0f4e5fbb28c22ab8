// Idle notifications through either protocol.
#include "platform/wayland/wayland_idle.h"

#include <wayland-client.h>

#include <algorithm>
#include <cstring>

#include "ext-idle-notify-v1-client-protocol.h"
#include "kde-idle-client-protocol.h"
#include "platform/platform.h"
#include "platform/wayland/wayland_connection.h"
#include "platform/linux/linux_signals.h"

namespace drellion {

// The protocol objects: the seat, and one of the two notifications.
struct WaylandIdleWatch::Objects {
    // All start as null, and only one of the two protocol pairs is filled, so the destructor can
    // tell by null what there is to destroy.
    wl_seat* Seat = nullptr;
    ext_idle_notifier_v1* Notifier = nullptr;
    ext_idle_notification_v1* Notification = nullptr;
    org_kde_kwin_idle* KdeIdle = nullptr;
    org_kde_kwin_idle_timeout* KdeTimeout = nullptr;
};

namespace {

// The idle watch's flag from either protocol's events.
void SetIdle(void* data, bool idle) {
    *static_cast<bool*>(data) = idle;
}

// The entries follow the protocol's event order, idled and then resumed; swapping them would turn
// the flag round.
const ext_idle_notification_v1_listener NotificationListener = {
    [](void* data, ext_idle_notification_v1*) { SetIdle(data, true); },
    [](void* data, ext_idle_notification_v1*) { SetIdle(data, false); }};

const org_kde_kwin_idle_timeout_listener KdeTimeoutListener = {
    [](void* data, org_kde_kwin_idle_timeout*) { SetIdle(data, true); },
    [](void* data, org_kde_kwin_idle_timeout*) { SetIdle(data, false); }};

}  // namespace

// The watch opens a connection of its own, so waiting on it takes no events from another one. The
// listeners get the address of idle_, so this object must stay in place while they live.
WaylandIdleWatch::WaylandIdleWatch(std::uint32_t timeoutMs)
    : connection_(std::make_unique<WaylandConnection>()), objects_(std::make_unique<Objects>()) {
    Objects& o = *objects_;
    const WaylandConnection& c = *connection_;
    if (c.SeatName() == 0 || (c.IdleNotifierName() == 0 && c.KdeIdleName() == 0)) {
        throw ShowStartError(MessageId::IdleNeedsProtocol);
    }
    // The seat serves only as an argument to the notification request. It has no listener, and
    // libwayland drops events for such objects.
    o.Seat = static_cast<wl_seat*>(wl_registry_bind(c.Registry(), c.SeatName(), &wl_seat_interface, 1));
    // When both protocols are offered, ext-idle-notify is used. The two requests take the timeout
    // and the seat in opposite order.
    if (c.IdleNotifierName() != 0) {
        o.Notifier = static_cast<ext_idle_notifier_v1*>(
            wl_registry_bind(c.Registry(), c.IdleNotifierName(), &ext_idle_notifier_v1_interface, 1));
        o.Notification = ext_idle_notifier_v1_get_idle_notification(o.Notifier, timeoutMs, o.Seat);
        ext_idle_notification_v1_add_listener(o.Notification, &NotificationListener, &idle_);
    } else {
        o.KdeIdle = static_cast<org_kde_kwin_idle*>(
            wl_registry_bind(c.Registry(), c.KdeIdleName(), &org_kde_kwin_idle_interface, 1));
        o.KdeTimeout = org_kde_kwin_idle_get_idle_timeout(o.KdeIdle, o.Seat, timeoutMs);
        org_kde_kwin_idle_timeout_add_listener(o.KdeTimeout, &KdeTimeoutListener, &idle_);
    }
    connection_->Roundtrip();
}

// Each notification goes before the manager that made it, and the seat last. The round trip
// delivers these requests while the connection still exists.
WaylandIdleWatch::~WaylandIdleWatch() {
    Objects& o = *objects_;
    if (o.Notification) ext_idle_notification_v1_destroy(o.Notification);
    if (o.Notifier) ext_idle_notifier_v1_destroy(o.Notifier);
    if (o.KdeTimeout) org_kde_kwin_idle_timeout_release(o.KdeTimeout);
    if (o.KdeIdle) org_kde_kwin_idle_destroy(o.KdeIdle);
    if (o.Seat) wl_seat_destroy(o.Seat);
    connection_->Roundtrip();
}

bool WaylandIdleWatch::WaitUntil(bool wanted) {
    // The flag changes only inside Dispatch, when a listener runs on this thread. If it already
    // has the wanted value, nothing is waited for. Each wait lasts at most 500 ms, after which the
    // stop signal is looked at again.
    while (idle_ != wanted) {
        // A signal cuts the wait short; one that comes just before it is seen within the bound.
        if (StopSignalled() || !connection_->Dispatch(500)) return false;
    }
    // A signal that arrived together with the wanted event still wins, so true means the state was
    // reached and no stop was asked for.
    return !StopSignalled();
}

bool WaylandIdleWatch::WaitForIdle() {
    return WaitUntil(true);
}

bool WaylandIdleWatch::WaitForActivity() {
    return WaitUntil(false);
}

// Tells apart the two reasons a wait returns false: empty for a stop signal, a message for a lost
// connection. When both happened, the signal wins and no error is reported.
std::string WaylandIdleWatch::Failure() const {
    if (StopSignalled() || !connection_->Lost()) return {};
    return MessageText(MessageId::WaylandLost, {connection_->Name()});
}

}  // namespace drellion
