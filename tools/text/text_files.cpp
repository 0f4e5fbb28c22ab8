// Writes settings.txt and text.txt: INI text, CR LF line ends, "=" signs in fixed columns.
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "common/image_writers.h"
#include "generators.h"
#include "files/saver_paths.h"
#include "settings/dialog_controls.h"
#include "settings/settings_table.h"

namespace gen {
namespace {

using KeyValues = std::vector<std::pair<std::string, std::string>>;

// `key` padded with spaces so that the "=" that follows stands in 1-based column `column`.
std::string PadTo(const std::string& key, std::size_t column) {
    // A key may fill at most column - 1 characters; at exactly that length the "=" follows it
    // without a space. The check must come first, since the unsigned subtraction below would wrap
    // round for a longer key.
    if (key.size() + 1 > column) throw std::logic_error("key too long for its column: " + key);
    return key + std::string(column - 1 - key.size(), ' ');
}

// A caption key: the component's name padded to 22 characters, then ".Caption".
std::string CaptionKey(const std::string& component) {
    // Column 23 leaves 22 characters before the suffix, so each caption key is 30 characters long
    // and still fits ahead of the "=" in column 33.
    return PadTo(component, 23) + ".Caption";
}

// Writes the text with every line ended by CR LF.
void WriteCrLf(const std::filesystem::path& path, const std::vector<std::string>& lines) {
    EnsureParentFolder(path);
    // Binary mode keeps the C++ library on Windows from turning the "\n" of each "\r\n" into a
    // second CR LF pair. An existing file is replaced.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const std::string& line : lines) out << line << "\r\n";
    // Stream errors stick, so this one check after the loop also reports a file that could not be
    // opened.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

// The lines of one text.txt section, "=" in column 33 and the value after "= ".
void AppendSection(std::vector<std::string>& lines, const std::string& section, const KeyValues& keys) {
    lines.push_back("[" + section + "]");
    // Keys keep the order of the list, as KeyValues is a vector and not a map. "Button_OK" arrives
    // as 30 characters, gets two more spaces, and ends as "= OK".
    for (const auto& [key, value] : keys) lines.push_back(PadTo(key, 33) + "= " + value);
}

}  // namespace

// Each file is gathered in memory and written only once complete, so a key too long for its column
// throws before that file is touched. The settings file goes first and stays written if building
// the captions then fails.
void GenerateTextFiles(const std::filesystem::path& resources, const std::string& homeUrl) {
    // The shipped default of every setting, in the settings table's order.
    std::vector<std::string> settings = {std::string("[") + drellion::DefaultsSection + "]"};
    for (const drellion::SettingDefinition& setting : drellion::SettingsTable()) {
        // Column 35 and two spaces after the "=" differ from the layout AppendSection uses, so
        // these lines are built here. A 10-character key gets 24 spaces before its "=".
        settings.push_back(PadTo(setting.DefaultKey, 35) + "=  " + std::to_string(setting.ShippedDefault));
    }
    settings.push_back("");
    settings.push_back(";URL's");
    // The address line skips PadTo: one space stands on each side of the "=", whatever the key's
    // length.
    settings.push_back(std::string(drellion::WebSiteUrlKey) + " = " + homeUrl);
    WriteCrLf(resources / "text" / "settings.txt", settings);

    std::vector<std::string> text;
    AppendSection(text, drellion::TextGlobalSection, {{drellion::SaverNameKey, "Drellion 3D Screensaver"}});
    text.push_back("");
    // Component names here may have at most 22 characters, or CaptionKey throws and text.txt is
    // not written.
    AppendSection(text, drellion::DialogCaptionSection,
                  {
                      {CaptionKey("Adjustment_Form"), "Drellion 3D Screensaver Configuration"},
                      {CaptionKey("GroupBox_Sound"), "Sound Control"},
                      {CaptionKey("GroupBox_Graphics"), "Graphics"},
                      {CaptionKey("GroupBox_Products"), "Products"},
                      {CaptionKey("GroupBox_Misc"), "Misc Options"},
                      {CaptionKey("CheckBox_Music"), "Enable Music"},
                      {CaptionKey("CheckBox_FPS"), "Show FPS"},
                      {CaptionKey("CheckBox_Mouse"), "Exit on Mouse Move"},
                      {CaptionKey("CheckBox_ShowTime"), "Show Time"},
                      {CaptionKey("RadioButton_12"), "12h format"},
                      {CaptionKey("RadioButton_24"), "24h format"},
                      {CaptionKey("Button_Restore"), "Restore Defaults"},
                      {CaptionKey("Button_Visit"), "Visit..."},
                      {CaptionKey("Button_About"), "About..."},
                      {CaptionKey("Button_OK"), "OK"},
                      {CaptionKey("Button_Cancel"), "Cancel"},
                      {CaptionKey("Label_Master"), "Volume"},
                      {CaptionKey("Label_Gam"), "Gamma Control:"},
                      {CaptionKey("Label_Products"), "Visit our official web-site for more great 3D screensavers"},
                  });
    text.push_back("");
    AppendSection(text, drellion::AboutCaptionSection,
                  {
                      {CaptionKey("About_Form"), "About"},
                      {CaptionKey("Label_Bout_1"), "Programming and design: the Drellion team"},
                      {CaptionKey("Label_Bout_2"), "Music: synthesised by the Drellion generator"},
                      {CaptionKey("Label_Bout_3"), "Developed by Drellion"},
                      {CaptionKey("Label_Bout_4"), "(c) 2026 the Drellion team"},
                      {CaptionKey("Button_Bout_OK"), "OK"},
                  });
    // The blank lines between sections were pushed by hand above; none follows this last section.
    WriteCrLf(resources / "text" / "text.txt", text);
}

}  // namespace gen
