// GetDeviceGammaRamp and SetDeviceGammaRamp per monitor, with the ramp as three channels of
// 256 entries.
#include "platform/win32/win32_gamma.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/win32/win32_text.h"

namespace drellion {
namespace {

// The layout the system takes: red, green, blue, 256 entries each.
using RampTable = std::array<std::array<WORD, Win32GammaSize>, 3>;

// The output name of the whole screen's device context.
constexpr char ScreenOutput[] = "screen";

// Records are a few kilobytes; anything larger is not ours.
constexpr DWORD MaxRecordBytes = 1 << 20;

// EnumDisplayMonitors calls this once per monitor, with `devices` carrying the address of the
// caller's vector. It returns TRUE even when a monitor's details cannot be read, because FALSE
// would end the enumeration and lose the monitors after it.
BOOL CALLBACK AddMonitorDevice(HMONITOR monitor, HDC, LPRECT, LPARAM devices) {
    MONITORINFOEXW info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info)) reinterpret_cast<std::vector<std::wstring>*>(devices)->push_back(info.szDevice);
    return TRUE;
}

// The devices of every monitor of the desktop.
std::vector<std::wstring> MonitorDevices() {
    std::vector<std::wstring> devices;
    EnumDisplayMonitors(nullptr, nullptr, &AddMonitorDevice, reinterpret_cast<LPARAM>(&devices));
    return devices;
}

// Runs `use` with the device context of `output`; false when there is none.
template <typename Use>
bool WithOutputContext(const std::string& output, Use use) {
    // The two kinds of context are given back differently: one from GetDC with ReleaseDC, one from
    // CreateDCW with DeleteDC. Both are gone by the time this returns, so `use` must not keep the
    // handle.
    if (output == ScreenOutput) {
        HDC screen = GetDC(nullptr);
        if (!screen) return false;
        const bool result = use(screen);
        ReleaseDC(nullptr, screen);
        return result;
    }
    const std::wstring device = WideFromUtf8(output);
    HDC context = CreateDCW(device.c_str(), device.c_str(), nullptr, nullptr);
    if (!context) return false;
    const bool result = use(context);
    DeleteDC(context);
    return result;
}

// The session number is part of the file name, so programs in session 2 share "drellion-gamma-2"
// and leave the record of session 1 alone. An empty path means that there is no temporary folder,
// and EditSharedRecord then returns false.
std::filesystem::path RecordPath() {
    wchar_t folder[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    // A result above MAX_PATH is the length that would have been needed, and the buffer then holds
    // no usable path.
    if (length == 0 || length > MAX_PATH) return {};
    DWORD session = 0;
    ProcessIdToSessionId(GetCurrentProcessId(), &session);
    return std::filesystem::path(folder) / (L"drellion-gamma-" + std::to_wstring(session));
}

}  // namespace

std::optional<GammaRamps> ReadGammaRamp(HDC deviceContext) {
    RampTable table{};
    // The system fills the table as one block of 3 x 256 words, which the nested arrays provide
    // without gaps.
    if (!deviceContext || !GetDeviceGammaRamp(deviceContext, table.data())) return std::nullopt;
    GammaRamps ramps;
    ramps.Red.assign(table[0].begin(), table[0].end());
    ramps.Green.assign(table[1].begin(), table[1].end());
    ramps.Blue.assign(table[2].begin(), table[2].end());
    return ramps;
}

bool WriteGammaRamp(HDC deviceContext, const GammaRamps& ramps) {
    const GammaChannel* channels[] = {&ramps.Red, &ramps.Green, &ramps.Blue};
    RampTable table{};
    for (int c = 0; c < 3; ++c) {
        // The length is checked before the copy because a longer channel would run past its row of
        // the table. A wrong length in any channel returns before the device is touched, so its
        // ramp stays as it was.
        if (channels[c]->size() != Win32GammaSize) return false;
        std::copy(channels[c]->begin(), channels[c]->end(), table[c].begin());
    }
    return deviceContext && SetDeviceGammaRamp(deviceContext, table.data());
}

Win32DisplayGamma::Win32DisplayGamma() : recordPath_(RecordPath()) {}

OutputRamps Win32DisplayGamma::ReadRamps() {
    OutputRamps ramps;
    for (const std::wstring& device : MonitorDevices()) {
        const std::string name = Utf8FromWide(device);
        // Names that are empty or contain white space are left out, so each output name in the
        // result is a single word.
        if (name.empty() || name.find_first_of(" \t\r\n") != std::string::npos) continue;
        WithOutputContext(name, [&](HDC context) {
            const auto read = ReadGammaRamp(context);
            if (read) ramps.push_back({name, *read});
            return read.has_value();
        });
    }
    // The screen context is tried only when no monitor gave a ramp, so the result never mixes
    // "screen" with single monitors. It is empty when this fails too.
    if (ramps.empty()) {
        WithOutputContext(ScreenOutput, [&](HDC context) {
            const auto read = ReadGammaRamp(context);
            if (read) ramps.push_back({ScreenOutput, *read});
            return read.has_value();
        });
    }
    return ramps;
}

bool Win32DisplayGamma::WriteRamps(const OutputRamps& ramps) {
    bool any = false;
    for (const OutputRamp& output : ramps) {
        // `|=` does not stop at the first success, so every output gets its ramp. The result is
        // true when at least one accepted it.
        any |= WithOutputContext(output.Output, [&](HDC context) { return WriteGammaRamp(context, output.Ramps); });
    }
    return any;
}

// Reads the record, passes it to `edit` and writes the answer back, all under one exclusive lock,
// so edits from several processes cannot overwrite each other. `edit` is not called when locking
// or reading fails. It must not call this method itself, as the second handle would wait forever
// for the first one's lock.
bool Win32DisplayGamma::EditSharedRecord(const std::function<std::string(const std::string&)>& edit) {
    if (recordPath_.empty()) return false;
    // Sharing for reading and writing lets other processes open the record meanwhile and queue at
    // the lock instead of failing here. A missing record is created empty, so `edit` then receives
    // an empty text.
    HANDLE file = CreateFileW(recordPath_.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    OVERLAPPED whole{};
    // Without the fail-immediately flag this waits for its turn. The zeroed OVERLAPPED starts the
    // range at offset 0, and the two MAXDWORD halves make it cover a file of any length.
    bool ok = LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole) != 0;
    // Kept apart from `ok`, which a later step may turn false while the lock still has to be
    // released.
    const bool locked = ok;
    std::string text;
    LARGE_INTEGER size{};
    ok = ok && GetFileSizeEx(file, &size) && size.QuadPart <= MaxRecordBytes;
    if (ok) {
        text.resize(static_cast<std::size_t>(size.QuadPart));
        DWORD read = 0;
        ok = text.empty() || (ReadFile(file, text.data(), static_cast<DWORD>(text.size()), &read, nullptr) &&
                              read == text.size());
    }
    if (ok) {
        const std::string updated = edit(text);
        if (updated != text) {
            DWORD written = 0;
            LARGE_INTEGER start{};
            // Reading left the file position at the end, so it goes back to the start first.
            // SetEndOfFile then cuts off what remains of a longer old record: 200 bytes written
            // over 300 would otherwise keep the last 100.
            ok = SetFilePointerEx(file, start, nullptr, FILE_BEGIN) &&
                 (updated.empty() || (WriteFile(file, updated.data(), static_cast<DWORD>(updated.size()), &written,
                                                nullptr) &&
                                      written == updated.size())) &&
                 SetEndOfFile(file);
        }
    }
    if (locked) UnlockFileEx(file, 0, MAXDWORD, MAXDWORD, &whole);
    CloseHandle(file);
    return ok;
}

}  // namespace drellion
