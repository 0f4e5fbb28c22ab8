// The web build's program: the page calls main once its first files are in the in-memory file
// system, then the show runs a pass of the frame loop per animation frame of the browser.
//
// The page's files, under /page: stored.ini (the settings text kept in the browser's local
// storage), address.txt (the address's parameters, one "name=value" a line); the program
// writes settings-table.json there for the panel.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "files/data_folder.h"
#include "files/extracted_files.h"
#include "images/texture_group.h"
#include "platform/web/web_saver_platform.h"
#include "platform/web/web_show_platform.h"
#include "settings/dialog_controls.h"
#include "settings/ini_file.h"
#include "settings/saver_settings.h"
#include "settings/settings_check.h"
#include "shell/show_run.h"
#include "shell/start_saver.h"

namespace drellion {
namespace {

// Everything of the page's one show.
struct WebSession {
    WebSaverPlatform Platform;
    ExtractedFiles Files;
    ShowLaunch Launch;
    std::unique_ptr<MusicPlayer> Music;
    std::unique_ptr<ShowPlatform> Show;
    std::unique_ptr<ShowRun> Run;
    double PassMs = 0;  // time spent in passes, for the benchmarks
    long Passes = 0;
};

WebSession* session = nullptr;

// The whole text of a file of the page (empty when it is not there).
std::string ReadPageFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes a file for the page.
void WritePageFile(const char* path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// "name=value" lines as pairs (a line without "=" is a name with an empty value).
SettingOverrides ParseNamedValues(const std::string& text) {
    SettingOverrides values;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        const std::size_t equals = line.find('=');
        values.emplace_back(line.substr(0, equals), equals == std::string::npos ? "" : line.substr(equals + 1));
    }
    return values;
}

// `text` as a JSON string.
std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) < 0x20) continue;
        out += c;
    }
    return out + "\"";
}

// The caption a setting has in the dialog: its own, or that of the label beside its track bar.
std::string SettingLabel(const IniFile& texts, SettingId id) {
    AdjustmentControl captioned = ControlOf(id);
    if (id == SettingId::Volume) captioned = AdjustmentControl::Label_Master;
    if (id == SettingId::Gamma) captioned = AdjustmentControl::Label_Gam;
    std::string label = texts.ReadString(DialogCaptionSection, CaptionKey(ControlName(captioned)), ControlName(captioned));
    while (!label.empty() && label.back() == ':') label.pop_back();
    return label;
}

// The settings table for the page's panel: each setting's name, kind, label, default, range, and
// its value in the stored text (checked, the address's parameters left out).
std::string SettingsTableJson(const SaverPaths& paths) {
    const SettingValues defaults = ReadDefaultSettings(paths.SettingsTxtPath);
    const IniFile texts(paths.TextTxtPath);
    const std::string stored = CheckUserSettings(ReadPageFile("/page/stored.ini"), {}, defaults).Text;
    std::string json = "{\"title\":" +
                       JsonString(texts.ReadString(DialogCaptionSection, CaptionKey("Adjustment_Form"), "Settings")) +
                       ",\"section\":" + JsonString(UserSettingsSection) + ",\"settings\":[";
    for (const SettingDefinition& setting : SettingsTable()) {
        if (setting.Id != SettingsTable().front().Id) json += ",";
        json += "{\"name\":" + JsonString(setting.Control) + ",\"key\":" + JsonString(UserKey(setting)) +
                ",\"kind\":" + JsonString(setting.Kind == SettingKind::Position ? "position" : "checked") +
                ",\"label\":" + JsonString(SettingLabel(texts, setting.Id)) +
                ",\"default\":" + std::to_string(ValueOf(defaults, setting.Id)) + ",\"value\":" +
                std::to_string(ParseIniInteger(FindIniValue(stored, UserSettingsSection, UserKey(setting)).value_or(""))
                                   .value_or(ValueOf(defaults, setting.Id))) +
                ",\"min\":" + std::to_string(setting.Min) + ",\"max\":" + std::to_string(setting.Max) + "}";
    }
    return json + "]}";
}

// The settings of the run: the stored text checked and the address's parameters over it,
// written as the user's file; one console line for each value not taken.
SaverSettings SettingsOfThePage(WebSession& web) {
    const SaverPaths& paths = web.Launch.Paths;
    const CheckedSettings checked = CheckUserSettings(
        ReadPageFile("/page/stored.ini"), ParseNamedValues(ReadPageFile("/page/address.txt")),
        ReadDefaultSettings(paths.SettingsTxtPath));
    for (const std::string& complaint : checked.Complaints) web.Platform.ReportQuietly(complaint);
    WritePageFile(paths.UserSettingsPath.c_str(), checked.Text);
    const SettingsFiles files{paths.SettingsTxtPath, paths.UserSettingsPath};
    SaverSettings settings = LoadSettings(files, [&](int volume) { web.Music->SetVolume(volume); });
    if (settings.GammaChanged) {
        const std::string gamma = IniFile(paths.UserSettingsPath)
                                      .ReadString(UserSettingsSection, UserKey(DefinitionOf(SettingId::Gamma)), "");
        web.Platform.ReportQuietly(MessageText(MessageId::WebGammaIgnored, {gamma}));
    }
    return settings;
}

// One animation frame: one pass of the show.
EM_BOOL OnAnimationFrame(double, void*) {
    const double start = emscripten_get_now();
    const bool goesOn = session->Run->Pass();
    session->PassMs += emscripten_get_now() - start;
    ++session->Passes;
    if (!goesOn) session->Run->End();
    return goesOn ? EM_TRUE : EM_FALSE;
}

// Starts the page's show up to its loading screen and asks the page for the group's pictures,
// the opening pair first.
int StartPage() {
    session = new WebSession;
    WebSession& web = *session;
    try {
        SaverPaths paths = OpenDataFolder(web.Platform.DataDir());
        ExtractTextFiles(paths, web.Files);
        web.Launch.Paths = paths;
        web.Launch.Texts = ReadTextValues(paths);
        web.Launch.InputEnds = false;
        WritePageFile("/page/settings-table.json", SettingsTableJson(paths));
    } catch (const SaverError& error) {
        web.Platform.ReportError(error.what());
        return 1;
    }
    web.Music = web.Platform.OpenMusic();
    web.Music->SoundInit();
    const SaverSettings settings = SettingsOfThePage(web);
    try {
        web.Show = web.Platform.OpenShow(settings.Monitors);
    } catch (const ShowStartError& error) {
        web.Platform.ReportError(error.what());
        return 1;
    }
    web.Run = std::make_unique<ShowRun>(web.Launch, *web.Show, *web.Music, settings, web.Platform, web.Files);
    // The pictures are asked for first: they download while the loading screen is drawn.
    const PictureRange pictures = TextureGroupRange(web.Run->TextureGroup());
    const std::vector<int> order = PositionsFirstPairFirst(pictures.Count(), web.Run->FirstPosition());
    EM_ASM({ Module.drellionLoadPictures($0, $1, $2, $3); }, pictures.First, pictures.Last,
           pictures.First + order[0] - 1, pictures.First + order[order.size() > 1 ? 1 : 0] - 1);
    web.Run->PutUpLoadingScreen();
    return 0;
}

}  // namespace
}  // namespace drellion

using drellion::session;

// The page has put the opening pair of pictures and the track in place (the other pictures
// follow while the show runs): the loading goes on behind the loading screen, then the frames
// follow the browser's animation callback.
extern "C" EMSCRIPTEN_KEEPALIVE void drellion_pictures_arrived() {
    if (!session || !session->Run) return;
    try {
        if (!session->Run->Load()) return;
    } catch (const std::exception& error) {
        session->Platform.ReportError(error.what());
        return;
    }
    emscripten_request_animation_frame_loop(drellion::OnAnimationFrame, nullptr);
}

// The panel's values ("name=value" lines in /page/panel.txt) put into the stored settings text
// (/page/stored.ini); the text to store goes to /page/saved.ini. The number of values not taken.
extern "C" EMSCRIPTEN_KEEPALIVE int drellion_save_panel() {
    if (!session) return -1;
    const drellion::CheckedSettings checked = drellion::CheckUserSettings(
        drellion::ReadPageFile("/page/stored.ini"), drellion::ParseNamedValues(drellion::ReadPageFile("/page/panel.txt")),
        drellion::ReadDefaultSettings(session->Launch.Paths.SettingsTxtPath));
    drellion::WritePageFile("/page/saved.ini", checked.Text);
    return static_cast<int>(checked.Complaints.size());
}

// Milliseconds spent in the show's passes so far, and how many passes: for the benchmarks.
extern "C" EMSCRIPTEN_KEEPALIVE double drellion_pass_ms() { return session ? session->PassMs : 0.0; }
extern "C" EMSCRIPTEN_KEEPALIVE int drellion_passes() { return session ? static_cast<int>(session->Passes) : 0; }
extern "C" EMSCRIPTEN_KEEPALIVE void drellion_reset_pass_count() {
    if (session) session->PassMs = 0, session->Passes = 0;
}

int main() { return drellion::StartPage(); }
