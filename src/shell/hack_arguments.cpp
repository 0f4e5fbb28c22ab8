// Parsing of the hack command line and the settings it overrides.
#include "shell/hack_arguments.h"

#include <charconv>
#include <map>

#include "settings/settings_table.h"

namespace drellion {
namespace {

// A window id in decimal or "0x" hex; nothing for other text. An id beyond the protocol's 29
// bits names no window (Xlib would cut it to another's, 2^32 above the root to the root):
// refused as a window that does not exist.
std::optional<std::uint64_t> ParseWindowId(const std::string& given) {
    std::string text = given;
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text = text.substr(2);
    }
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || end != text.data() + text.size()) return std::nullopt;
    if (error == std::errc::result_out_of_range || (error == std::errc() && value > MaxXWindowId)) {
        throw HackArgumentError(MessageId::NoSuchWindow, {given});
    }
    if (error != std::errc()) return std::nullopt;
    return value;
}

// An integer option's value within the range of the setting it overrides.
int ParseRanged(const std::string& option, const std::string& text, SettingId setting) {
    const int low = DefinitionOf(setting).Min;
    const int high = DefinitionOf(setting).Max;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        throw HackArgumentError(MessageId::OptionOutOfRange,
                                {option, std::to_string(low), std::to_string(high), text});
    }
    return value;
}

// Raised for a number option at the end of the command line: "--volume needs a value from 0 to 99".
[[noreturn]] void MissingValue(const std::string& option, SettingId setting) {
    throw HackArgumentError(MessageId::OptionValueMissing, {"-" + option, std::to_string(DefinitionOf(setting).Min),
                                                             std::to_string(DefinitionOf(setting).Max)});
}

// Strips one leading "-" of a "--option", so both spellings read alike.
std::string Normalised(const std::string& argument) {
    return argument.rfind("--", 0) == 0 ? argument.substr(1) : argument;
}

}  // namespace

std::optional<HackArguments> ParseHackArguments(const std::vector<std::string>& arguments,
                                                const char* xscreensaverWindow) {
    // A locker's command line names where to draw, anywhere in it and in either spelling
    // (the settings app's preview adds "--window-id 0x..." to a pane's "--root ...").
    bool root = false;
    bool windowGiven = false;
    for (const std::string& argument : arguments) {
        const std::string option = Normalised(argument);
        root = root || option == "-root";
        windowGiven = windowGiven || option == "-window-id";
    }
    if (!root && !windowGiven) return std::nullopt;
    HackArguments hack;
    const std::map<std::string, std::pair<std::optional<bool> SettingsOverrides::*, bool>> flags = {
        {"-music", {&SettingsOverrides::Music, true}},          {"-no-music", {&SettingsOverrides::Music, false}},
        {"-fps", {&SettingsOverrides::ShowFps, true}},          {"-no-fps", {&SettingsOverrides::ShowFps, false}},
        {"-mouse-exit", {&SettingsOverrides::MouseExit, true}}, {"-no-mouse-exit", {&SettingsOverrides::MouseExit, false}},
        {"-clock", {&SettingsOverrides::Clock, true}},          {"-no-clock", {&SettingsOverrides::Clock, false}},
        {"-clock-24h", {&SettingsOverrides::Clock24h, true}},   {"-clock-12h", {&SettingsOverrides::Clock24h, false}},
    };
    std::optional<std::uint64_t> window;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string option = Normalised(arguments[i]);
        if (option == "-root") continue;
        if (option == "-window-id") {
            if (i + 1 >= arguments.size()) throw HackArgumentError(MessageId::WindowIdMissing);
            window = ParseWindowId(arguments[++i]);
            if (!window || *window == 0) throw HackArgumentError(MessageId::WindowIdInvalid, {arguments[i]});
        } else if (const auto flag = flags.find(option); flag != flags.end()) {
            hack.Overrides.*(flag->second.first) = flag->second.second;
        } else if (option == "-monitors") {
            if (i + 1 >= arguments.size()) throw HackArgumentError(MessageId::MonitorsValueMissing);
            hack.Overrides.Monitors = ParseMonitorMode(arguments[++i]);
            if (!hack.Overrides.Monitors) throw HackArgumentError(MessageId::MonitorsValueInvalid, {arguments[i]});
        } else if (option == "-volume" || option == "-gamma") {
            if (i + 1 >= arguments.size()) MissingValue(option, option == "-volume" ? SettingId::Volume : SettingId::Gamma);
            if (option == "-volume") {
                hack.Overrides.Volume = ParseRanged("--volume", arguments[++i], SettingId::Volume);
            } else {
                hack.Overrides.Gamma = ParseRanged("--gamma", arguments[++i], SettingId::Gamma);
            }
        } else {
            throw HackArgumentError(MessageId::UnknownOption, {arguments[i]});
        }
    }
    // A given window wins over the root; the root is the locker's window when it names one.
    if (window) {
        hack.Window = *window;
    } else if (xscreensaverWindow && *xscreensaverWindow) {
        const auto id = ParseWindowId(xscreensaverWindow);
        if (!id) throw HackArgumentError(MessageId::NotAWindowInEnvironment, {xscreensaverWindow});
        hack.Window = *id;
    } else {
        hack.RootWindow = true;
    }
    return hack;
}

void SetGamma(SaverSettings& settings, int gamma) {
    settings.GammaChanged = gamma != 100;
    settings.GammaExponent = GammaExponentFor(gamma);
}

SaverSettings ApplyOverrides(SaverSettings settings, const SettingsOverrides& overrides) {
    if (overrides.Music) settings.MusicEnabled = *overrides.Music;
    if (overrides.ShowFps) settings.ShowFps = *overrides.ShowFps;
    if (overrides.MouseExit) settings.ExitOnMouseMove = *overrides.MouseExit;
    if (overrides.Gamma) SetGamma(settings, *overrides.Gamma);
    if (overrides.Monitors) settings.Monitors = *overrides.Monitors;
    const bool clockOn = overrides.Clock.value_or(settings.Clock12h || settings.Clock24h);
    if (!clockOn) {
        settings.Clock12h = settings.Clock24h = false;
    } else if (overrides.Clock24h) {
        settings.Clock24h = *overrides.Clock24h;
        settings.Clock12h = !*overrides.Clock24h;
    } else if (!settings.Clock12h && !settings.Clock24h) {
        settings.Clock12h = true;  // clock turned on here, stored format unknown: 12-hour
    }
    return settings;
}

}  // namespace drellion
