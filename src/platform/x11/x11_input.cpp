// The translation of X events (keys through the Linux key table).
#include "platform/x11/x11_input.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace drellion {

void TranslateKeyPress(unsigned long keysym, unsigned int state, int character, std::deque<Event>& out) {
    // Alt is read as the Mod1 modifier. Ctrl+Alt gives a state of 4 | 8 = 12, which sets both
    // flags; Shift and the lock keys are not passed on.
    TranslateKeyDown(keysym, (state & Mod1Mask) != 0, (state & ControlMask) != 0, character, out);
}

void TranslateXEvent(XEvent& xevent, X11InputWindow& window, std::deque<Event>& out) {
    switch (xevent.type) {
    case KeyPress: {
        char text[8] = {};
        KeySym ignored = 0;
        // The text follows the modifiers while the keysym below is taken from column 0, the
        // unshifted one: Shift+A gives the character 'A' with the keysym of 'a'.
        const int length = XLookupString(&xevent.xkey, text, sizeof text, &ignored, nullptr);
        TranslateKeyPress(XLookupKeysym(&xevent.xkey, 0), xevent.xkey.state,
                          length == 1 ? static_cast<unsigned char>(text[0]) : -1, out);
        break;
    }
    case KeyRelease:
        // The state is the one from just before the event, so releasing Alt itself still shows
        // Mod1 and gives no KeyUp either.
        if ((xevent.xkey.state & Mod1Mask) == 0) {
            out.push_back({EventKind::KeyUp, VirtualKeyFromKeysym(XLookupKeysym(&xevent.xkey, 0)), false});
        }
        break;
    case ButtonPress:
        // Left, middle and right, and the vertical wheel; horizontal scrolling (6, 7), back
        // and forward (8, 9) end nothing.
        if (xevent.xbutton.button >= 1 && xevent.xbutton.button <= 3) {
            out.push_back({EventKind::ButtonDown});
        } else if (xevent.xbutton.button == 4 || xevent.xbutton.button == 5) {
            // X reports a wheel step as a press of button 4 or 5; the direction is dropped here.
            out.push_back({EventKind::Wheel});
        }
        break;
    case MotionNotify:
        out.push_back({EventKind::MouseMove});
        break;
    case ConfigureNotify:
        if (xevent.xconfigure.window == window.Window &&
            (xevent.xconfigure.width != window.Width || xevent.xconfigure.height != window.Height)) {
            // Stored before the event goes out, so a later ConfigureNotify with the same size, as
            // after a plain move, adds nothing.
            window.Width = xevent.xconfigure.width;
            window.Height = xevent.xconfigure.height;
            Event size{EventKind::Size};
            size.Width = window.Width;
            size.Height = window.Height;
            out.push_back(size);
        }
        break;
    case DestroyNotify:
        // Notices about other windows, such as children, do not end the show.
        if (xevent.xdestroywindow.window == window.Window) out.push_back({EventKind::Close});
        break;
    case ClientMessage:
        // Only WM_PROTOCOLS carries a close request; other messages may hold any first word.
        if (window.DeleteWindow != 0 && xevent.xclient.message_type == window.Protocols &&
            static_cast<unsigned long>(xevent.xclient.data.l[0]) == window.DeleteWindow) {
            // A `DeleteWindow` of 0 turns this off; otherwise a message whose first word is 0
            // could match it.
            out.push_back({EventKind::Close});
        }
        break;
    default:
        break;
    }
}

}  // namespace drellion
