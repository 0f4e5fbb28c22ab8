// Each monitor's gamma ramp through its own device context, and the record every show of the
// user's session shares (a locked file in the temporary folder).
#pragma once

#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/platform.h"

namespace drellion {

// Entries per channel of a Windows gamma ramp.
inline constexpr int Win32GammaSize = 256;

// The ramp of a device context, or nothing when it cannot be read.
std::optional<GammaRamps> ReadGammaRamp(HDC deviceContext);

// Sets the ramp of a device context (256 entries per channel); false when refused.
bool WriteGammaRamp(HDC deviceContext, const GammaRamps& ramps);

// DisplayGamma over every monitor of the desktop. A monitor is named by its device
// ("\\.\DISPLAY1"); when no monitor's ramp can be read on its own, the screen's device
// context stands for all of them as the output "screen".
class Win32DisplayGamma final : public DisplayGamma {
public:
    Win32DisplayGamma();

    OutputRamps ReadRamps() override;
    bool WriteRamps(const OutputRamps& ramps) override;
    bool EditSharedRecord(const std::function<std::string(const std::string&)>& edit) override;

private:
    std::filesystem::path recordPath_;
};

}  // namespace drellion
