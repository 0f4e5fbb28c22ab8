// Keyboard, mouse, size and close messages as core events; the core applies the exit rules.
#include "platform/win32/win32_input.h"

namespace drellion {

// Maps one window message to at most one core event, leaving `event` untouched when it returns
// false. Key messages carry wParam's low 16 bits and the Alt state, a size message takes its width
// and height from lParam's low and high halves, and mouse messages carry just their kind.
bool TranslateShowMessage(UINT message, WPARAM wParam, LPARAM lParam, bool altDown, Event& event) {
    const int code = static_cast<int>(wParam & 0xFFFF);
    switch (message) {
    case WM_SIZE:
        event = {EventKind::Size, 0, false, LOWORD(lParam), HIWORD(lParam)};
        return true;
    case WM_KEYDOWN:
        event = {EventKind::KeyDown, code, altDown};
        return true;
    case WM_KEYUP:
        event = {EventKind::KeyUp, code, altDown};
        return true;
    case WM_SYSKEYDOWN:
        event = {EventKind::SysKeyDown, code, altDown};
        return true;
    case WM_SYSCHAR:
        event = {EventKind::SysChar, code, altDown};
        return true;
    case WM_MOUSEMOVE:
        event = {EventKind::MouseMove};
        return true;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        event = {EventKind::ButtonDown};
        return true;
    case WM_MOUSEWHEEL:
        event = {EventKind::Wheel};
        return true;
    // Closing one window can pass through several of these stages, so the receiver may see Close
    // more than once.
    case WM_CLOSE:
    case WM_DESTROY:
    case WM_QUIT:
        event = {EventKind::Close};
        return true;
    default:
        return false;
    }
}

}  // namespace drellion
