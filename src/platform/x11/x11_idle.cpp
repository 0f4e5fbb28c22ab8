// Idle time through XSync's IDLETIME counter: an alarm at the deadline, another on input.
#include "platform/x11/x11_idle.h"

#include <X11/Xlib.h>
#include <X11/extensions/sync.h>
#include <glib-unix.h>
#include <glib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/linux/linux_signals.h"
#include "platform/platform.h"

namespace drellion {

// The counter and the two alarms on it.
struct X11IdleWatch::Alarms {
    XSyncCounter Counter = 0;
    XSyncAlarm Deadline = 0;  // fires when the idle time reaches the deadline
    XSyncAlarm Input = 0;     // fires when input brings the idle time back down
};

namespace {

// An int64 as XSync's value.
XSyncValue SyncValue(std::int64_t value) {
    XSyncValue result;
    XSyncIntsToValue(&result, static_cast<unsigned int>(value & 0xFFFFFFFF), static_cast<int>(value >> 32));
    return result;
}

// Creates or moves an alarm that fires when the counter passes `test` against `value`.
void SetAlarm(Display* display, XSyncCounter counter, XSyncAlarm& alarm, std::int64_t value, XSyncTestType test) {
    XSyncAlarmAttributes attributes{};
    attributes.trigger.counter = counter;
    attributes.trigger.value_type = XSyncAbsolute;
    attributes.trigger.wait_value = SyncValue(value);
    attributes.trigger.test_type = test;
    attributes.delta = SyncValue(0);
    attributes.events = True;
    const unsigned long mask = XSyncCACounter | XSyncCAValueType | XSyncCAValue | XSyncCATestType | XSyncCADelta | XSyncCAEvents;
    if (alarm == 0) {
        alarm = XSyncCreateAlarm(display, mask, &attributes);
    } else {
        XSyncChangeAlarm(display, alarm, mask, &attributes);
    }
}

// The idle process cannot go on without its display: one line, and the supervisor's turn.
int OnConnectionLost(Display* display) {
    std::fprintf(stderr, "drellion: %s\n",
                 MessageText(MessageId::XServerLost, {DisplayString(display)}).c_str());
    std::_Exit(1);
}

}  // namespace

X11IdleWatch::X11IdleWatch(std::uint32_t timeoutMs) : alarms_(std::make_unique<Alarms>()), timeoutMs_(timeoutMs) {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) throw ShowStartError(MessageId::NoDisplayVariable);
    display_ = XOpenDisplay(name);
    if (!display_) throw ShowStartError(MessageId::NoDisplay, {name});
    XSetIOErrorHandler(&OnConnectionLost);
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    if (XSyncQueryExtension(display_, &eventBase, &errorBase) && XSyncInitialize(display_, &major, &minor)) {
        int count = 0;
        XSyncSystemCounter* counters = XSyncListSystemCounters(display_, &count);
        for (int i = 0; i < count; ++i) {
            if (std::strcmp(counters[i].name, "IDLETIME") == 0) alarms_->Counter = counters[i].counter;
        }
        if (counters) XSyncFreeSystemCounterList(counters);
    }
    if (alarms_->Counter == 0) {
        XCloseDisplay(display_);
        throw ShowStartError(MessageId::IdleNeedsXSync);
    }
    // The connection and a half-second tick wake the main context; what woke it is read after.
    source_ = g_unix_fd_add(ConnectionNumber(display_), static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR),
                            [](gint, GIOCondition, gpointer) { return static_cast<gboolean>(G_SOURCE_CONTINUE); }, nullptr);
    tick_ = g_timeout_add(500, [](gpointer) { return static_cast<gboolean>(G_SOURCE_CONTINUE); }, nullptr);
}

X11IdleWatch::~X11IdleWatch() {
    g_source_remove(source_);
    g_source_remove(tick_);
    if (alarms_->Deadline) XSyncDestroyAlarm(display_, alarms_->Deadline);
    if (alarms_->Input) XSyncDestroyAlarm(display_, alarms_->Input);
    XCloseDisplay(display_);
}

std::int64_t X11IdleWatch::IdleTime() {
    XSyncValue value;
    if (!XSyncQueryCounter(display_, alarms_->Counter, &value)) return 0;
    return (static_cast<std::int64_t>(XSyncValueHigh32(value)) << 32) | XSyncValueLow32(value);
}

bool X11IdleWatch::Pump(const std::function<bool()>& done) {
    for (;;) {
        // The alarms' events only wake the process: the counter itself says what happened.
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
        }
        if (StopSignalled()) return false;
        if (done()) return true;
        XFlush(display_);
        // Anything the questions above read along with their replies is taken first.
        if (XPending(display_) > 0) continue;
        g_main_context_iteration(nullptr, TRUE);
    }
}

bool X11IdleWatch::WaitForIdle() {
    return Pump([this] {
        const std::int64_t now = IdleTime();
        if (now < countFrom_) countFrom_ = 0;  // input since the count restarted
        const std::int64_t deadline = countFrom_ + timeoutMs_;
        if (now >= deadline) {
            idleAt_ = now;
            return true;
        }
        SetAlarm(display_, alarms_->Counter, alarms_->Deadline, deadline, XSyncPositiveComparison);
        // Input before a restarted count's deadline moves the deadline earlier.
        if (countFrom_ > 0) SetAlarm(display_, alarms_->Counter, alarms_->Input, countFrom_ - 1, XSyncNegativeComparison);
        return false;
    });
}

bool X11IdleWatch::ActiveAgain() {
    const std::int64_t now = IdleTime();
    if (now < idleAt_) return true;
    SetAlarm(display_, alarms_->Counter, alarms_->Input, idleAt_ - 1, XSyncNegativeComparison);
    return false;
}

bool X11IdleWatch::WaitForActivity() {
    return Pump([this] { return ActiveAgain(); });
}

bool X11IdleWatch::WaitForActivityOrRelease(const std::function<bool()>& released) {
    return Pump([this, &released] { return ActiveAgain() || released(); });
}

void X11IdleWatch::RestartCount() {
    countFrom_ = IdleTime();
}

void X11IdleWatch::WaitForChild(int pidfd) {
    const guint child = g_unix_fd_add(pidfd, G_IO_IN, [](gint, GIOCondition, gpointer) { return static_cast<gboolean>(G_SOURCE_REMOVE); }, nullptr);
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
    }
    XFlush(display_);
    g_main_context_iteration(nullptr, TRUE);
    // The source is gone when it fired; otherwise it goes now.
    if (GSource* source = g_main_context_find_source_by_id(nullptr, child)) g_source_destroy(source);
}

}  // namespace drellion
