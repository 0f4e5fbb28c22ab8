// Input events as the shells hand them to the core: shaped like Win32 messages and carrying
// Windows virtual-key codes, whatever the window system.
#pragma once

#include <cstdint>

namespace drellion {

// Virtual-key codes the core looks at.
inline constexpr int VkReturn = 0x0D;
inline constexpr int VkMenu = 0x12;  // Alt
inline constexpr int VkSpace = 0x20;
inline constexpr int VkF4 = 0x73;
inline constexpr int VkF10 = 0x79;

// What happened.
enum class EventKind {
    KeyDown,     // a key without Alt: Code = virtual-key code
    KeyUp,       // Code = virtual-key code
    SysKeyDown,  // a key with Alt held, F10, or Alt alone: Code = virtual-key code
    SysChar,     // the character of an Alt combination: Code = character code
    MouseMove,
    ButtonDown,  // left, right or middle button
    Wheel,
    Close,       // the window is asked to close or was destroyed
    Quit,        // the show was asked to end (a click or the 40th mouse move posts it)
    Size,        // Width × Height
    DisplayChange,  // monitors came, went or moved (WM_DISPLAYCHANGE); the shell re-planned its windows
};

// One event.
struct Event {
    EventKind Kind = EventKind::Close;
    int Code = 0;
    bool AltDown = false;  // Alt was held when the event happened
    int Width = 0;
    int Height = 0;
};

}  // namespace drellion
