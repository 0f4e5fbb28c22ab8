// X keysyms become the virtual-key codes the exit rules expect; every key gets one. X events
// become the core's events: only input and the window's own end may end the show.
#include "platform/x11/x11_input.h"

#include "display/show_input.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <deque>
#include <string>
#include <vector>

namespace drellion {
namespace {

TEST(X11Keymap, KeysymsMapToVirtualKeys) {
    struct Case {
        unsigned long Keysym;
        int Vk;
    };
    // Both letter cases give the capital's code, and left and right Alt share 0x12. Keypad 5 as a
    // digit is 0x65 here, unlike in the Wayland table, where the key's first level is KP_Begin.
    const Case cases[] = {
        {XK_a, 'A'},       {XK_Z, 'Z'},         {XK_0, '0'},       {XK_9, '9'},        {XK_space, 0x20},
        {XK_Return, 0x0D}, {XK_Escape, 0x1B},   {XK_BackSpace, 0x08}, {XK_F1, 0x70},   {XK_F4, 0x73},
        {XK_F10, 0x79},    {XK_Left, 0x25},     {XK_Down, 0x28},   {XK_Alt_L, 0x12},   {XK_Alt_R, 0x12},
        {XK_KP_5, 0x65},   {XK_Shift_L, 0x10},  {XK_Control_R, 0x11}, {XK_Delete, 0x2E}, {XK_comma, 0xBC},
    };
    // The keysym is printed in hexadecimal on failure, as the X headers write it.
    for (const Case& c : cases) EXPECT_EQ(VirtualKeyFromKeysym(c.Keysym), c.Vk) << std::hex << c.Keysym;
    // Keysyms without a code of their own need only give something other than 0; which code they
    // get is left open.
    for (unsigned long unknown : {0x20ACul /* euro sign */, 0xFCul /* u diaeresis */, 0x1008FF11ul /* a media key */}) {
        EXPECT_NE(VirtualKeyFromKeysym(unknown), 0) << "any key ends the show";
    }
    // Meta has to count as Alt, while Control must not, or Ctrl with a key would be taken for a
    // system key.
    EXPECT_TRUE(IsAltKeysym(XK_Meta_L));
    EXPECT_FALSE(IsAltKeysym(XK_Control_L));
}


// Key presses as X delivers them, through the translation and the exit rules: Alt without Ctrl
// makes system keys, Ctrl+Alt+key is an ordinary key, Alt+F4 always ends the show.
TEST(X11Keys, ModifiersDecideWhetherAKeyIsASystemKeyAndWhetherItEndsTheShow) {
    struct Case {
        const char* What;
        unsigned long Keysym;
        // X reports the modifiers as they were just before the press, so "Alt alone" has 0 here
        // and the Alt key is known by its keysym.
        unsigned int State;
        // The character the key produces, or -1 for none. Ctrl turns a letter into a control code:
        // 't' is 0x74, and its low five bits give 0x14.
        int Character;
        EventKind FirstKind;
        bool Ends;
    };
    // Ctrl+Alt+t has Mod1Mask set and is still a KeyDown, because Ctrl cancels the system key.
    // Pressing Alt itself while Ctrl is down remains a SysKeyDown.
    const Case cases[] = {
        {"a", XK_a, 0, 'a', EventKind::KeyDown, true},
        {"Ctrl+a", XK_a, ControlMask, 1, EventKind::KeyDown, true},
        {"Ctrl+Alt+t", XK_t, ControlMask | Mod1Mask, 0x14, EventKind::KeyDown, true},
        {"Ctrl+Alt+Delete", XK_Delete, ControlMask | Mod1Mask, 0x7F, EventKind::KeyDown, true},
        {"Alt+F4", XK_F4, Mod1Mask, -1, EventKind::SysKeyDown, true},
        {"Alt+s", XK_s, Mod1Mask, 's', EventKind::SysKeyDown, true},
        {"Alt+Shift+s", XK_s, Mod1Mask | ShiftMask, 'S', EventKind::SysKeyDown, false},
        {"Alt alone", XK_Alt_L, 0, -1, EventKind::SysKeyDown, false},
        {"Alt pressed while Ctrl is down", XK_Alt_L, ControlMask, -1, EventKind::SysKeyDown, false},
        {"F10", XK_F10, 0, -1, EventKind::SysKeyDown, false},
        {"F4", XK_F4, 0, -1, EventKind::KeyDown, true},
    };
    for (const Case& c : cases) {
        std::deque<Event> events;
        TranslateKeyPress(c.Keysym, c.State, c.Character, events);
        ASSERT_FALSE(events.empty()) << c.What;
        EXPECT_EQ(events.front().Kind, c.FirstKind) << c.What;
        // New for each case, so a quit requested by one does not end the next.
        ShowInput input(false);
        bool ends = false;
        for (const Event& event : events) {
            // Once ends is true the short circuit stops further events from being handled, so a
            // later one cannot undo the result.
            ends = ends || input.Handle(event) == EventOutcome::LeaveNow || input.QuitRequested;
            Event posted;
            // Posted events are handled before the next translated one, as a quit may arrive only
            // through this queue.
            while (!ends && input.TakePosted(posted)) {
                input.Handle(posted);
                ends = input.QuitRequested;
            }
        }
        EXPECT_EQ(ends, c.Ends) << c.What;
    }
}

// The show window of the translation cases and its atoms (any numbers: no server is asked).
constexpr unsigned long ShowWindow = 0x400001;
// Differs from ShowWindow, so the cases can tell the show window's changes from those of another.
constexpr unsigned long OtherWindow = 0x600002;
constexpr unsigned long ProtocolsAtom = 301;
constexpr unsigned long DeleteWindowAtom = 302;
constexpr unsigned long TakeFocusAtom = 303;

XEvent OfType(int type, unsigned long window = ShowWindow) {
    XEvent event{};
    event.type = type;
    event.xany.window = window;
    return event;
}

XEvent Button(unsigned int button) {
    XEvent event = OfType(ButtonPress);
    event.xbutton.button = button;
    return event;
}

// In a ConfigureNotify the field behind xany.window is the window that receives the event; the one
// that changed size is a separate field. Both must be set, or the translation would see no match.
XEvent Configure(unsigned long window, int width, int height) {
    XEvent event = OfType(ConfigureNotify, window);
    event.xconfigure.window = window;
    event.xconfigure.width = width;
    event.xconfigure.height = height;
    return event;
}

// As with Configure, the window destroyed is held apart from the one the event is reported to.
XEvent Destroyed(unsigned long window) {
    XEvent event = OfType(DestroyNotify, window);
    event.xdestroywindow.window = window;
    return event;
}

// Format 32 means the data is read as longs, so the first word goes into data.l[0]. A request to
// close has the protocols atom as its type and the delete atom as that word.
XEvent Message(unsigned long type, unsigned long first) {
    XEvent event = OfType(ClientMessage);
    event.xclient.message_type = type;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(first);
    return event;
}

// The core events of one X event, written as kinds (and the size of a Size event).
std::string Translated(XEvent xevent) {
    // Each call starts from a 1280 by 1024 window. A Configure of that size is therefore no change
    // and gives no event, while 800 by 600 gives "Size 800x600".
    X11InputWindow window{ShowWindow, ProtocolsAtom, DeleteWindowAtom, 1280, 1024};
    std::deque<Event> out;
    TranslateXEvent(xevent, window, out);
    // Indexed by the value of EventKind, so the names must keep the enum's order, and a new kind
    // needs its name at the same place.
    const char* names[] = {"KeyDown", "KeyUp", "SysKeyDown", "SysChar", "MouseMove", "ButtonDown", "Wheel",
                           "Close", "Quit", "Size"};
    std::string text;
    for (const Event& event : out) {
        if (!text.empty()) text += " ";
        text += names[static_cast<int>(event.Kind)];
        if (event.Kind == EventKind::Size) text += " " + std::to_string(event.Width) + "x" + std::to_string(event.Height);
    }
    return text;
}

TEST(X11EventTranslation, OnlyInputAndTheWindowsOwnEndBecomeEventsThatEndTheShow) {
    struct Case {
        const char* What;
        XEvent Event;
        std::string Expected;
    };
    // X reports scrolling as button presses: 4 and 5 are the vertical wheel, 6 and 7 the
    // horizontal one. The close request is tried with a wrong word and with a wrong type, since
    // both must match.
    const std::vector<Case> cases = {
        {"left button", Button(1), "ButtonDown"},
        {"right button", Button(3), "ButtonDown"},
        {"wheel up", Button(4), "Wheel"},
        {"wheel down", Button(5), "Wheel"},
        {"middle button", Button(2), "ButtonDown"},
        {"horizontal scroll left", Button(6), ""},
        {"horizontal scroll right", Button(7), ""},
        {"back", Button(8), ""},
        {"forward", Button(9), ""},
        {"a button let go", OfType(ButtonRelease), ""},
        {"a move", OfType(MotionNotify), "MouseMove"},
        {"the window resized", Configure(ShowWindow, 800, 600), "Size 800x600"},
        {"the window moved, same size", Configure(ShowWindow, 1280, 1024), ""},
        {"another window resized", Configure(OtherWindow, 800, 600), ""},
        {"the window destroyed", Destroyed(ShowWindow), "Close"},
        {"another window destroyed", Destroyed(OtherWindow), ""},
        {"asked to close", Message(ProtocolsAtom, DeleteWindowAtom), "Close"},
        {"another protocol", Message(ProtocolsAtom, TakeFocusAtom), ""},
        {"another message whose first word is the close atom", Message(TakeFocusAtom, DeleteWindowAtom), ""},
        // What other clients' comings and goings and the window's own life bring.
        {"keyboard mapping changed", OfType(MappingNotify), ""},
        {"mapped", OfType(MapNotify), ""},
        {"unmapped", OfType(UnmapNotify), ""},
        {"exposed", OfType(Expose), ""},
        {"visibility", OfType(VisibilityNotify), ""},
        {"focus in", OfType(FocusIn), ""},
        {"focus out", OfType(FocusOut), ""},
        {"pointer entered", OfType(EnterNotify), ""},
        {"pointer left", OfType(LeaveNotify), ""},
        {"key map state", OfType(KeymapNotify), ""},
        {"property changed", OfType(PropertyNotify), ""},
        {"selection lost", OfType(SelectionClear), ""},
        {"reparented", OfType(ReparentNotify), ""},
        {"an extension's event", OfType(GenericEvent), ""},
    };
    // The whole text is compared, so an extra event fails a case just as a missing one does.
    for (const Case& c : cases) EXPECT_EQ(Translated(c.Event), c.Expected) << c.What;
}

}  // namespace
}  // namespace drellion
