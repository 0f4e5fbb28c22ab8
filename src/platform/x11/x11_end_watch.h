// What ends the show, seen from an X connection of its own so that a thread beside the show's
// can wait for it whatever the show's thread is doing (loading the GL driver, drawing a frame):
// the user's keys, clicks and moves as XInput 2 raw events, which the server sends whatever
// grabs are held, and the end of the window another client gave the show.
#pragma once

#include <X11/Xlib.h>

#include <deque>
#include <string>

#include "platform/events.h"

namespace drellion {

// The name the thread that reads the watch takes (top -H shows it; tests wait for it).
inline constexpr char WatchThreadName[] = "drellion-watch";

// Gives the calling thread that name.
void NameWatchThread();

// The watching connection: made on one thread, then read by one other only.
class X11EndWatch {
public:
    // Connects to `displayName`. Watches the user's input when `watchInput` (the show's own
    // window: input ends it), and the window `hostWindow` when it is not 0 (a window another
    // client owns, whose input is that client's). Without a connection or XInput 2.1 only the
    // stop signals are watched.
    X11EndWatch(const std::string& displayName, bool watchInput, unsigned long hostWindow);
    ~X11EndWatch();
    X11EndWatch(const X11EndWatch&) = delete;
    X11EndWatch& operator=(const X11EndWatch&) = delete;

    // Waits at most `ms` for a stop signal, the host window's end or the user's input; the
    // input seen goes to the back of `input` as core events. True on a stop signal or once the
    // host window is gone.
    bool Await(int ms, std::deque<Event>& input);

private:
    // Asks the server for raw keys, buttons and motion on the root window; false without XInput 2.1.
    bool SelectRawInput();
    // Takes every event that arrived, translating the raw input.
    void ReadEvents(std::deque<Event>& input);
    // One raw event as the core's events, with the keyboard's modifiers as they are now.
    void TranslateRaw(int type, int detail, std::deque<Event>& input);
    // Xlib found the connection broken: nothing goes through it any more.
    static void OnConnectionLost(Display* display, void* watch);

    Display* display_ = nullptr;
    int inputOpcode_ = -1;  // the XInput extension's major opcode, -1 when input is not watched
    unsigned long host_ = 0;
    bool hostGone_ = false;
    bool lost_ = false;
};

}  // namespace drellion
