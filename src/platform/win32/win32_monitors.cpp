// EnumDisplayMonitors, with each monitor's refresh rate from its display settings.
#include "platform/win32/win32_monitors.h"

#include <windows.h>

namespace drellion {
namespace {

// Lists the desktop's monitors through a callback that appends to the vector whose address travels
// in the LPARAM, so the result keeps the order of enumeration.
BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
    MONITORINFOEXW info = {};
    info.cbSize = sizeof info;
    // A monitor that cannot be described is left out; TRUE keeps the enumeration going.
    if (!GetMonitorInfoW(monitor, &info)) return TRUE;
    const RECT& area = info.rcMonitor;
    MonitorInfo listed;
    // Right and bottom are exclusive: edges at 1920 and 3840 give a width of 1920. Left and top
    // may be negative.
    listed.Area = {area.left, area.top, area.right - area.left, area.bottom - area.top};
    listed.Primary = (info.dwFlags & MONITORINFOF_PRIMARY) != 0;
    DEVMODEW mode = {};
    mode.dmSize = sizeof mode;
    // 0 and 1 mean "the hardware's default": counted as 60 Hz.
    if (EnumDisplaySettingsW(info.szDevice, ENUM_CURRENT_SETTINGS, &mode) && mode.dmDisplayFrequency > 1) {
        listed.RefreshHz = static_cast<int>(mode.dmDisplayFrequency);
    }
    reinterpret_cast<std::vector<MonitorInfo>*>(list)->push_back(listed);
    return TRUE;
}

}  // namespace

std::vector<MonitorInfo> ListDesktopMonitors() {
    std::vector<MonitorInfo> monitors;
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
    return monitors;
}

}  // namespace drellion
