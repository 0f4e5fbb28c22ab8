// The browser as the saver's platform: the page's in-memory files, the browser's clock, the
// canvas show, Web Audio music, and the page's console for messages. Only the show runs here:
// the page has its own settings panel, and there is no preview, password or gamma.
#pragma once

#include "platform/platform.h"

namespace drellion {

// Where the page keeps the saver's data folder in its in-memory file system.
inline constexpr const char* WebDataDir = "/drellion";

// SaverPlatform of the web page.
class WebSaverPlatform final : public SaverPlatform {
public:
    std::filesystem::path DataDir() override { return WebDataDir; }
    std::filesystem::path LegacyDataDir() override { return {}; }
    const Clock& TheClock() override { return clock_; }
    // The page's own panel stands for the dialog: nothing opens here.
    int RunSettingsDialog(const SaverPaths&, const TextValues&) override { return 1; }
    std::unique_ptr<PreviewPlatform> OpenPreview(std::int64_t, const RgbPicture&) override { return nullptr; }
    int ChangePassword(std::int64_t) override { return 0; }
    std::unique_ptr<ShowPlatform> OpenShow(MonitorMode monitors) override;
    std::unique_ptr<MusicPlayer> OpenMusic() override;
    // The page shows the message in place of the show, and the console has it.
    void ReportError(const std::string& message) override;
    // A line on the console.
    void ReportQuietly(const std::string& message) override;
    std::unique_ptr<DisplayGamma> OpenDisplayGamma(const std::string&) override { return nullptr; }
    std::string ReadUntilShowEnds() override { return {}; }
    // One page, one music.
    bool ClaimDeskMusic() override { return true; }
    // A page is one run: nothing of another run shares its files.
    std::int64_t ProcessId() override { return 1; }
    // The page has one run and its files live in the page's own memory.
    RunMachine ThisMachine() override { return MakeRunMachine("0", "web"); }
    bool ProcessRunning(std::int64_t pid) override { return pid == 1; }
    // The page's one run has no other to be told from.
    std::string ProcessStamp(std::int64_t pid) override { return pid == 1 ? "page" : ""; }

private:
    SystemClock clock_;  // steady time from the browser's performance clock, local time from Date
};

}  // namespace drellion
