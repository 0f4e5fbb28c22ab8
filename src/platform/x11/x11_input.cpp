// Keysym to virtual-key mapping and the translation of X events.
#include "platform/x11/x11_input.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace drellion {
namespace {

// Keys with a fixed virtual-key code of their own.
struct KeyPair {
    unsigned long Keysym;
    int Vk;
};

constexpr KeyPair FixedKeys[] = {
    {XK_BackSpace, 0x08}, {XK_Tab, 0x09},       {XK_ISO_Left_Tab, 0x09}, {XK_Return, 0x0D},    {XK_KP_Enter, 0x0D},
    {XK_Shift_L, 0x10},   {XK_Shift_R, 0x10},   {XK_Control_L, 0x11},    {XK_Control_R, 0x11}, {XK_Alt_L, 0x12},
    {XK_Alt_R, 0x12},     {XK_Meta_L, 0x12},    {XK_Meta_R, 0x12},       {XK_ISO_Level3_Shift, 0x12},
    {XK_Pause, 0x13},     {XK_Caps_Lock, 0x14}, {XK_Escape, 0x1B},       {XK_space, 0x20},     {XK_Prior, 0x21},
    {XK_Next, 0x22},      {XK_End, 0x23},       {XK_Home, 0x24},         {XK_Left, 0x25},      {XK_Up, 0x26},
    {XK_Right, 0x27},     {XK_Down, 0x28},      {XK_Print, 0x2C},        {XK_Insert, 0x2D},    {XK_Delete, 0x2E},
    {XK_Super_L, 0x5B},   {XK_Super_R, 0x5C},   {XK_Menu, 0x5D},         {XK_KP_Multiply, 0x6A},
    {XK_KP_Add, 0x6B},    {XK_KP_Subtract, 0x6D}, {XK_KP_Decimal, 0x6E}, {XK_KP_Divide, 0x6F}, {XK_Num_Lock, 0x90},
    {XK_Scroll_Lock, 0x91}, {XK_semicolon, 0xBA}, {XK_equal, 0xBB},      {XK_comma, 0xBC},     {XK_minus, 0xBD},
    {XK_period, 0xBE},    {XK_slash, 0xBF},     {XK_grave, 0xC0},        {XK_bracketleft, 0xDB},
    {XK_backslash, 0xDC}, {XK_bracketright, 0xDD}, {XK_apostrophe, 0xDE}, {XK_less, 0xE2},
};

// The code of keys that have none of their own.
constexpr int OtherKey = 0xFF;

}  // namespace

int VirtualKeyFromKeysym(unsigned long keysym) {
    if (keysym >= XK_a && keysym <= XK_z) return static_cast<int>('A' + (keysym - XK_a));
    if (keysym >= XK_A && keysym <= XK_Z) return static_cast<int>('A' + (keysym - XK_A));
    if (keysym >= XK_0 && keysym <= XK_9) return static_cast<int>('0' + (keysym - XK_0));
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return static_cast<int>(0x60 + (keysym - XK_KP_0));
    if (keysym >= XK_F1 && keysym <= XK_F24) return static_cast<int>(0x70 + (keysym - XK_F1));
    for (const KeyPair& pair : FixedKeys) {
        if (pair.Keysym == keysym) return pair.Vk;
    }
    return OtherKey;
}

bool IsAltKeysym(unsigned long keysym) {
    return keysym == XK_Alt_L || keysym == XK_Alt_R || keysym == XK_Meta_L || keysym == XK_Meta_R;
}

void TranslateKeyPress(unsigned long keysym, unsigned int state, int character, std::deque<Event>& out) {
    TranslateKeyDown(keysym, (state & Mod1Mask) != 0, (state & ControlMask) != 0, character, out);
}

void TranslateKeyDown(unsigned long keysym, bool altHeld, bool control, int character, std::deque<Event>& out) {
    const int vk = VirtualKeyFromKeysym(keysym);
    // Ctrl+Alt+key is an ordinary key (as Windows delivers it); Alt without Ctrl is a system key.
    const bool alt = altHeld && !control;
    if (IsAltKeysym(keysym)) {
        out.push_back({EventKind::SysKeyDown, VkMenu, true});
    } else if (alt) {
        out.push_back({EventKind::SysKeyDown, vk, true});
        if (character >= 0) out.push_back({EventKind::SysChar, character, true});
    } else if (vk == VkF10) {
        out.push_back({EventKind::SysKeyDown, vk, false});
    } else {
        out.push_back({EventKind::KeyDown, vk, false});
    }
}

void TranslateXEvent(XEvent& xevent, X11InputWindow& window, std::deque<Event>& out) {
    switch (xevent.type) {
    case KeyPress: {
        char text[8] = {};
        KeySym ignored = 0;
        const int length = XLookupString(&xevent.xkey, text, sizeof text, &ignored, nullptr);
        TranslateKeyPress(XLookupKeysym(&xevent.xkey, 0), xevent.xkey.state,
                          length == 1 ? static_cast<unsigned char>(text[0]) : -1, out);
        break;
    }
    case KeyRelease:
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
            out.push_back({EventKind::Wheel});
        }
        break;
    case MotionNotify:
        out.push_back({EventKind::MouseMove});
        break;
    case ConfigureNotify:
        if (xevent.xconfigure.window == window.Window &&
            (xevent.xconfigure.width != window.Width || xevent.xconfigure.height != window.Height)) {
            window.Width = xevent.xconfigure.width;
            window.Height = xevent.xconfigure.height;
            Event size{EventKind::Size};
            size.Width = window.Width;
            size.Height = window.Height;
            out.push_back(size);
        }
        break;
    case DestroyNotify:
        if (xevent.xdestroywindow.window == window.Window) out.push_back({EventKind::Close});
        break;
    case ClientMessage:
        // Only WM_PROTOCOLS carries a close request; other messages may hold any first word.
        if (window.DeleteWindow != 0 && xevent.xclient.message_type == window.Protocols &&
            static_cast<unsigned long>(xevent.xclient.data.l[0]) == window.DeleteWindow) {
            out.push_back({EventKind::Close});
        }
        break;
    default:
        break;
    }
}

}  // namespace drellion
