// Keysym to virtual-key mapping, and Alt combinations as system keys.
#include "platform/linux/linux_keys.h"

#include <xkbcommon/xkbcommon-keysyms.h>

namespace drellion {
namespace {

// Keys with a fixed virtual-key code of their own.
struct KeyPair {
    unsigned long Keysym;
    int Vk;
};

// Searched from the top, after the ranges in VirtualKeyFromKeysym, so letters, digits, keypad
// digits and F1 to F24 need no row here. Several keysyms may share one code: left and right Shift
// both give 0x10, and ISO_Left_Tab, which layouts commonly send for Shift+Tab, gives the same 0x09
// as Tab.
constexpr KeyPair FixedKeys[] = {
    {XKB_KEY_BackSpace, 0x08},   {XKB_KEY_Tab, 0x09},          {XKB_KEY_ISO_Left_Tab, 0x09},
    {XKB_KEY_Return, 0x0D},      {XKB_KEY_KP_Enter, 0x0D},     {XKB_KEY_Shift_L, 0x10},
    {XKB_KEY_Shift_R, 0x10},     {XKB_KEY_Control_L, 0x11},    {XKB_KEY_Control_R, 0x11},
    {XKB_KEY_Alt_L, 0x12},       {XKB_KEY_Alt_R, 0x12},        {XKB_KEY_Meta_L, 0x12},
    {XKB_KEY_Meta_R, 0x12},      {XKB_KEY_ISO_Level3_Shift, 0x12}, {XKB_KEY_Pause, 0x13},
    {XKB_KEY_Caps_Lock, 0x14},   {XKB_KEY_Escape, 0x1B},       {XKB_KEY_space, 0x20},
    {XKB_KEY_Prior, 0x21},       {XKB_KEY_Next, 0x22},         {XKB_KEY_End, 0x23},
    {XKB_KEY_Home, 0x24},        {XKB_KEY_Left, 0x25},         {XKB_KEY_Up, 0x26},
    {XKB_KEY_Right, 0x27},       {XKB_KEY_Down, 0x28},         {XKB_KEY_Print, 0x2C},
    {XKB_KEY_Insert, 0x2D},      {XKB_KEY_Delete, 0x2E},       {XKB_KEY_Super_L, 0x5B},
    {XKB_KEY_Super_R, 0x5C},     {XKB_KEY_Menu, 0x5D},         {XKB_KEY_KP_Multiply, 0x6A},
    {XKB_KEY_KP_Add, 0x6B},      {XKB_KEY_KP_Subtract, 0x6D},  {XKB_KEY_KP_Decimal, 0x6E},
    {XKB_KEY_KP_Divide, 0x6F},   {XKB_KEY_Num_Lock, 0x90},     {XKB_KEY_Scroll_Lock, 0x91},
    {XKB_KEY_semicolon, 0xBA},   {XKB_KEY_equal, 0xBB},        {XKB_KEY_comma, 0xBC},
    {XKB_KEY_minus, 0xBD},       {XKB_KEY_period, 0xBE},       {XKB_KEY_slash, 0xBF},
    {XKB_KEY_grave, 0xC0},       {XKB_KEY_bracketleft, 0xDB},  {XKB_KEY_backslash, 0xDC},
    {XKB_KEY_bracketright, 0xDD}, {XKB_KEY_apostrophe, 0xDE},  {XKB_KEY_less, 0xE2},
};

// The code of keys that have none of their own.
constexpr int OtherKey = 0xFF;

}  // namespace

int VirtualKeyFromKeysym(unsigned long keysym) {
    // Keysyms in each of these ranges are consecutive, so the distance from the first one is added
    // to the first code: c is 2 past a and gives 'A' + 2 = 0x43. Both letter cases end at the same
    // code.
    if (keysym >= XKB_KEY_a && keysym <= XKB_KEY_z) return static_cast<int>('A' + (keysym - XKB_KEY_a));
    if (keysym >= XKB_KEY_A && keysym <= XKB_KEY_Z) return static_cast<int>('A' + (keysym - XKB_KEY_A));
    if (keysym >= XKB_KEY_0 && keysym <= XKB_KEY_9) return static_cast<int>('0' + (keysym - XKB_KEY_0));
    if (keysym >= XKB_KEY_KP_0 && keysym <= XKB_KEY_KP_9) return static_cast<int>(0x60 + (keysym - XKB_KEY_KP_0));
    // F10 is 9 past F1, so it gives 0x70 + 9 = 0x79.
    if (keysym >= XKB_KEY_F1 && keysym <= XKB_KEY_F24) return static_cast<int>(0x70 + (keysym - XKB_KEY_F1));
    for (const KeyPair& pair : FixedKeys) {
        if (pair.Keysym == keysym) return pair.Vk;
    }
    return OtherKey;
}

bool IsAltKeysym(unsigned long keysym) {
    // ISO_Level3_Shift is not among these although the table gives it the Alt code 0x12, so
    // pressing it alone goes out as a plain KeyDown.
    return keysym == XKB_KEY_Alt_L || keysym == XKB_KEY_Alt_R || keysym == XKB_KEY_Meta_L || keysym == XKB_KEY_Meta_R;
}

void TranslateKeyDown(unsigned long keysym, bool altHeld, bool control, int character, std::deque<Event>& out) {
    const int vk = VirtualKeyFromKeysym(keysym);
    // Ctrl+Alt+key is an ordinary key (as Windows delivers it); Alt without Ctrl is a system key.
    const bool alt = altHeld && !control;
    // Tested before the modifiers, so a press of Alt itself is a system key even when altHeld is
    // still false or Ctrl is down.
    if (IsAltKeysym(keysym)) {
        out.push_back({EventKind::SysKeyDown, VkMenu, true});
    } else if (alt) {
        out.push_back({EventKind::SysKeyDown, vk, true});
        // The character follows its key event in the queue. 0 counts as a character; only a
        // negative value means none.
        if (character >= 0) out.push_back({EventKind::SysChar, character, true});
    } else if (vk == VkF10) {
        // F10 is a system key on Windows even without Alt, hence false in the last field.
        // Ctrl+Alt+F10 also arrives here, since Ctrl cancels alt.
        out.push_back({EventKind::SysKeyDown, vk, false});
    } else {
        // The character is dropped here; only the Alt branch passes one on.
        out.push_back({EventKind::KeyDown, vk, false});
    }
}

}  // namespace drellion
