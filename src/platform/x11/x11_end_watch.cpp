// The end of the show as a connection of its own sees it: raw input and the host window.
#include "platform/x11/x11_end_watch.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XInput2.h>
#include <poll.h>
#include <sys/prctl.h>

#include "platform/linux/linux_signals.h"
#include "platform/x11/x11_input.h"

namespace drellion {

X11EndWatch::X11EndWatch(const std::string& displayName, bool watchInput, unsigned long hostWindow) {
    display_ = XOpenDisplay(displayName.c_str());
    if (!display_) return;
    XSetIOErrorExitHandler(display_, &X11EndWatch::OnConnectionLost, this);
    if (watchInput && !SelectRawInput()) inputOpcode_ = -1;
    if (hostWindow != 0) {
        host_ = hostWindow;
        XSelectInput(display_, host_, StructureNotifyMask);
        // A window gone before the selection took sends no DestroyNotify: asked once here.
        XWindowAttributes attributes;
        hostGone_ = XGetWindowAttributes(display_, host_, &attributes) == 0;
    }
    XSync(display_, False);  // the selections are in place when this returns
}

void NameWatchThread() {
    prctl(PR_SET_NAME, WatchThreadName);
}

X11EndWatch::~X11EndWatch() {
    if (display_ && !lost_) XCloseDisplay(display_);
}

void X11EndWatch::OnConnectionLost(Display*, void* watch) {
    static_cast<X11EndWatch*>(watch)->lost_ = true;
}

bool X11EndWatch::SelectRawInput() {
    int event = 0, error = 0;
    if (!XQueryExtension(display_, "XInputExtension", &inputOpcode_, &event, &error)) return false;
    // From 2.1 on, raw events reach every client that asks, while another client (the show's
    // own connection) holds the keyboard and the pointer grabbed.
    int major = 2, minor = 2;
    if (XIQueryVersion(display_, &major, &minor) != Success || major < 2 || (major == 2 && minor < 1)) return false;
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    for (const int type : {XI_RawKeyPress, XI_RawKeyRelease, XI_RawButtonPress, XI_RawMotion}) XISetMask(bits, type);
    XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
    return XISelectEvents(display_, DefaultRootWindow(display_), &mask, 1) == Success;
}

bool X11EndWatch::Await(int ms, std::deque<Event>& input) {
    if (StopSignalled()) return true;
    if (!display_ || lost_) return AwaitStopSignal(ms);
    if (XPending(display_) == 0 && !hostGone_) {
        pollfd waits[2] = {{StopSignalFd(), POLLIN, 0}, {ConnectionNumber(display_), POLLIN, 0}};
        poll(waits, 2, ms);
    }
    if (StopSignalled()) return true;
    ReadEvents(input);
    return hostGone_;
}

void X11EndWatch::ReadEvents(std::deque<Event>& input) {
    while (!lost_ && XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == DestroyNotify && event.xdestroywindow.window == host_) hostGone_ = true;
        if (event.type != GenericEvent || event.xcookie.extension != inputOpcode_) continue;
        if (!XGetEventData(display_, &event.xcookie)) continue;
        const auto* raw = static_cast<const XIRawEvent*>(event.xcookie.data);
        TranslateRaw(event.xcookie.evtype, raw->detail, input);
        XFreeEventData(display_, &event.xcookie);
    }
}

void X11EndWatch::TranslateRaw(int type, int detail, std::deque<Event>& input) {
    // Raw events carry no modifiers: the keyboard's state is asked for, so that Alt
    // combinations stay system keys as the show's window sees them.
    XEvent event{};
    unsigned int state = 0;
    if (type == XI_RawKeyPress || type == XI_RawKeyRelease) {
        XkbStateRec keyboard{};
        if (XkbGetState(display_, XkbUseCoreKbd, &keyboard) == Success) state = keyboard.mods;
    }
    switch (type) {
    case XI_RawKeyPress:
    case XI_RawKeyRelease:
        event.xkey.type = type == XI_RawKeyPress ? KeyPress : KeyRelease;
        event.xkey.display = display_;
        event.xkey.keycode = static_cast<unsigned int>(detail);
        event.xkey.state = state;
        break;
    case XI_RawButtonPress:
        event.xbutton.type = ButtonPress;
        event.xbutton.button = static_cast<unsigned int>(detail);
        break;
    case XI_RawMotion:
        event.xmotion.type = MotionNotify;
        break;
    default:
        return;
    }
    X11InputWindow none;  // no size or close request comes this way
    TranslateXEvent(event, none, input);
}

}  // namespace drellion
