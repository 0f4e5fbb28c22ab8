// The XScreenSaver settings file asks for nothing the hack's command line does not understand,
// covers every setting the hack can override, and its sliders span the settings' ranges.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "settings/settings_table.h"
#include "shell/hack_arguments.h"

namespace drellion {
namespace {

// The text of the installed XScreenSaver settings file.
std::string ConfigText() {
    // The macro has to be a string literal, since it is joined to the rest of the path at compile
    // time. A file that cannot be opened gives an empty text and no error, so the callers have to
    // notice that themselves.
    std::ifstream in(DRELLION_SOURCE_DIR "/packaging/xscreensaver/drellion.xml");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The value of attribute `name` in one XML element, or "" when it has none.
std::string Attribute(const std::string& element, const std::string& name) {
    std::smatch match;
    // The space before the name and the "=" right after it keep "arg" from matching inside a
    // longer attribute name or in "arg-set". The name goes into the pattern as it is, so it must
    // hold no regex characters.
    const std::regex pattern("\\s" + name + "=\"([^\"]*)\"");
    return std::regex_search(element, match, pattern) ? match[1].str() : std::string();
}

// The words of an option string ("--volume 55" gives two).
std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

TEST(XScreenSaverSettings, EveryControlWritesOptionsTheHackParses) {
    const std::string text = ConfigText();
    ASSERT_FALSE(text.empty());
    // An element ends at the first ">", so an attribute value must not contain that character.
    const std::regex elementPattern(R"(<(command|number|boolean|option)\b[^>]*>)");
    std::vector<std::vector<std::string>> commandLines;
    // The iterators point into the text, which is why it is a named local that outlives the loop.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), elementPattern); it != std::sregex_iterator(); ++it) {
        const std::string element = it->str();
        const std::string kind = (*it)[1].str();
        if (kind == "command") {
            EXPECT_EQ(Attribute(element, "arg"), "--root");
        } else if (kind == "number") {
            const std::string arg = Attribute(element, "arg");
            // Both ends of the slider and its default are tried, each as a command line of its
            // own.
            for (const char* bound : {"low", "high", "default"}) {
                std::string filled = arg;
                // The value takes the place of the "%" in the argument. Without a "%" find returns
                // npos and replace throws std::out_of_range, which ends the test.
                filled.replace(filled.find('%'), 1, Attribute(element, bound));
                commandLines.push_back(Words(filled));
            }
        } else {
            // Check boxes and menu options may carry one of these attributes or none, and a
            // missing one adds no command line.
            for (const char* name : {"arg-set", "arg-unset"}) {
                if (const std::string arg = Attribute(element, name); !arg.empty()) commandLines.push_back(Words(arg));
            }
        }
    }
    // Gathers what the separate command lines set, so that the checks after the loop can tell
    // which settings have a control at all.
    SettingsOverrides seen;
    for (const std::vector<std::string>& options : commandLines) {
        std::vector<std::string> arguments = {"--root"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        const std::string shown = options.empty() ? "" : options[0] + (options.size() > 1 ? " " + options[1] : "");
        std::optional<HackArguments> parsed;
        // An exception is reported with the option's text and leaves `parsed` empty, so the next
        // line ends the test before the result is used.
        EXPECT_NO_THROW(parsed = ParseHackArguments(arguments, nullptr)) << shown;
        ASSERT_TRUE(parsed) << shown;
        const SettingsOverrides& o = parsed->Overrides;
        // Each has_value() counts as 0 or 1. A setting added to SettingsOverrides needs a term
        // here and a line in the merge below, or its control counts as 0.
        const int set = o.Volume.has_value() + o.Gamma.has_value() + o.Music.has_value() + o.ShowFps.has_value() +
                        o.MouseExit.has_value() + o.Clock.has_value() + o.Clock24h.has_value() +
                        o.Monitors.has_value();
        EXPECT_EQ(set, 1) << shown << ": each control sets exactly one setting";
        // A later value replaces an earlier one, so for volume and gamma only their presence is
        // checked at the end.
        if (o.Volume) seen.Volume = o.Volume;
        if (o.Gamma) seen.Gamma = o.Gamma;
        if (o.Music) seen.Music = o.Music;
        if (o.ShowFps) seen.ShowFps = o.ShowFps;
        if (o.MouseExit) seen.MouseExit = o.MouseExit;
        if (o.Clock) seen.Clock = o.Clock;
        if (o.Clock24h) seen.Clock24h = o.Clock24h;
        if (o.Monitors) seen.Monitors = o.Monitors;
    }
    // Every setting is reachable; the check boxes write only the way away from the defaults.
    EXPECT_TRUE(seen.Volume && seen.Gamma);
    // An optional holding false differs from an empty one, so these comparisons also fail when no
    // control wrote the setting.
    EXPECT_EQ(seen.Music, std::optional<bool>(false));
    EXPECT_EQ(seen.ShowFps, std::optional<bool>(true));
    EXPECT_EQ(seen.MouseExit, std::optional<bool>(true));
    EXPECT_EQ(seen.Clock, std::optional<bool>(false));
    EXPECT_EQ(seen.Clock24h, std::optional<bool>(true));
    EXPECT_EQ(seen.Monitors, std::optional<MonitorMode>(MonitorMode::All));
}

TEST(XScreenSaverSettings, SlidersSpanTheSettingsRangesAndStartAtTheShippedDefaults) {
    const std::string text = ConfigText();
    const std::regex numberPattern(R"(<number\b[^>]*>)");
    int sliders = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), numberPattern); it != std::sregex_iterator(); ++it) {
        const std::string element = it->str();
        std::string arg = Attribute(element, "arg");
        // The low bound serves only to make the option parse, because the parsed result tells
        // which setting the slider belongs to.
        arg.replace(arg.find('%'), 1, Attribute(element, "low"));
        std::vector<std::string> arguments = {"--root"};
        for (const std::string& word : Words(arg)) arguments.push_back(word);
        const auto parsed = ParseHackArguments(arguments, nullptr);
        ASSERT_TRUE(parsed) << element;
        // The setting the slider overrides.
        const SettingId setting = parsed->Overrides.Volume ? SettingId::Volume : SettingId::Gamma;
        // Gamma was merely assumed above when the volume was not set, so a slider that sets
        // neither is stopped here.
        ASSERT_TRUE(parsed->Overrides.Volume || parsed->Overrides.Gamma) << element;
        const SettingDefinition& definition = DefinitionOf(setting);
        // The bounds are compared as text, so the file has to write them just as std::to_string
        // does: "0" and not "00".
        EXPECT_EQ(Attribute(element, "low"), std::to_string(definition.Min)) << definition.Control;
        EXPECT_EQ(Attribute(element, "high"), std::to_string(definition.Max)) << definition.Control;
        EXPECT_EQ(Attribute(element, "default"), std::to_string(definition.ShippedDefault)) << definition.Control;
        ++sliders;
    }
    // With an empty text or no matching element the loop body does not run at all, and this count
    // is what makes the test fail then.
    EXPECT_EQ(sliders, 2) << "volume and gamma";
}

}  // namespace
}  // namespace drellion
