// The two embedded text files, compared byte for byte with their fixed layout.
#include <gtest/gtest.h>

#include <string>

#include "resources/find_resource.h"
#include "settings/ini_file.h"

namespace drellion {
namespace {

// The resource's bytes as a string.
std::string ResourceText(const char* name) {
    // The bytes are copied unchanged, CR included, so the comparisons below see the real line
    // ends.
    const auto bytes = FindResource(name, "TXT");
    return std::string(bytes.begin(), bytes.end());
}

// The text with every "\n" written as CR LF.
std::string WithCrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        // The CR goes in ahead of its LF, so "a\nb" becomes "a\r\nb". Text passed in must not hold
        // CR LF already, or it would turn into CR CR LF.
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// The entire resource is compared, so key order, blank lines, padding and the line end after the
// last value count too. A deliberate edit to the text has to be repeated here. DRELLION_HOME_URL
// must be a string literal, because it is joined to its neighbours at compile time.
TEST(TextResources, SettingsTxtHasItsExactLayout) {
    // The "=" stands in column 35, values after two spaces; the address comes from the build.
    const std::string expected = WithCrLf(
        "[Settings_DEFAULT_PARAMS_URL_Section]\n"
        "DEFAULT_PARAMS_TrackBar_Volume    =  55\n"
        "DEFAULT_PARAMS_TrackBar_Gamma     =  100\n"
        "DEFAULT_PARAMS_CheckBox_Music     =  1\n"
        "DEFAULT_PARAMS_CheckBox_FPS       =  0\n"
        "DEFAULT_PARAMS_CheckBox_Mouse     =  0\n"
        "DEFAULT_PARAMS_CheckBox_ShowTime  =  1\n"
        "DEFAULT_PARAMS_RadioButton_12     =  1\n"
        "DEFAULT_PARAMS_RadioButton_24     =  0\n"
        "\n"
        ";URL's\n"
        "main_web_site_url = " DRELLION_HOME_URL "\n");
    EXPECT_EQ(ResourceText("Settings_txt"), expected);
}

// For example, "Button_OK" has 9 characters and gets 13 blanks; ".Caption" then ends in column 30,
// and two more blanks put the "=" in column 33.
TEST(TextResources, TextTxtHasItsExactLayout) {
    // The "=" stands in column 33; caption keys are the name padded to 22, then ".Caption".
    const std::string expected = WithCrLf(
        "[GLOBAL_PARAMS]\n"
        "SCR_NAME                        = Drellion 3D Screensaver\n"
        "\n"
        "[Adjustment_Form_Section_TITLES]\n"
        "Adjustment_Form       .Caption  = Drellion 3D Screensaver Configuration\n"
        "GroupBox_Sound        .Caption  = Sound Control\n"
        "GroupBox_Graphics     .Caption  = Graphics\n"
        "GroupBox_Products     .Caption  = Products\n"
        "GroupBox_Misc         .Caption  = Misc Options\n"
        "CheckBox_Music        .Caption  = Enable Music\n"
        "CheckBox_FPS          .Caption  = Show FPS\n"
        "CheckBox_Mouse        .Caption  = Exit on Mouse Move\n"
        "CheckBox_ShowTime     .Caption  = Show Time\n"
        "RadioButton_12        .Caption  = 12h format\n"
        "RadioButton_24        .Caption  = 24h format\n"
        "Button_Restore        .Caption  = Restore Defaults\n"
        "Button_Visit          .Caption  = Visit...\n"
        "Button_About          .Caption  = About...\n"
        "Button_OK             .Caption  = OK\n"
        "Button_Cancel         .Caption  = Cancel\n"
        "Label_Master          .Caption  = Volume\n"
        "Label_Gam             .Caption  = Gamma Control:\n"
        "Label_Products        .Caption  = Visit our official web-site for more great 3D screensavers\n"
        "\n"
        "[Bout_Form_Section_TITLES]\n"
        "About_Form            .Caption  = About\n"
        "Label_Bout_1          .Caption  = Programming and design: the Drellion team\n"
        "Label_Bout_2          .Caption  = Music: synthesised by the Drellion generator\n"
        "Label_Bout_3          .Caption  = Developed by Drellion\n"
        "Label_Bout_4          .Caption  = (c) 2026 the Drellion team\n"
        "Button_Bout_OK        .Caption  = OK\n");
    EXPECT_EQ(ResourceText("Text_txt"), expected);
}

TEST(TextResources, TheReaderFindsTheValuesTheSaverAsksFor) {
    // Asked for in capitals here and in mixed case above; both spellings work because the resource
    // lookup ignores case.
    const std::string settings = ResourceText("SETTINGS_TXT");
    const std::string text = ResourceText("TEXT_TXT");
    // The file has a blank after the "=" and a CR at the end of the line; neither may reach the
    // value.
    EXPECT_EQ(FindIniValue(text, "GLOBAL_PARAMS", "SCR_NAME"), "Drellion 3D Screensaver");
    // Section and key differ from the file in case alone. The eight blanks must stay:
    // "Button_Bout_OK" has 14 characters, and its padding to 22 is part of the key.
    EXPECT_EQ(FindIniValue(text, "bout_form_section_titles", "BUTTON_BOUT_OK        .CAPTION"), "OK");
    EXPECT_EQ(FindIniValue(settings, "Settings_DEFAULT_PARAMS_URL_Section", "main_web_site_url"), DRELLION_HOME_URL);
    // The number stands behind two blanks in the file, and the dereference depends on the key
    // being present.
    EXPECT_EQ(ParseIniInteger(*FindIniValue(settings, "Settings_DEFAULT_PARAMS_URL_Section",
                                            "DEFAULT_PARAMS_TrackBar_Volume")),
              55);
}

}  // namespace
}  // namespace drellion
