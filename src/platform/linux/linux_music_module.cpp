// The music player loaded from drellion-music.so when the show opens its audio device.
#include "platform/linux/linux_music_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <optional>

#include "files/messages.h"

namespace drellion {
namespace {

// Passes the show's calls on to the module's player, which it loads at SoundInit.
class ModuleMusicPlayer final : public MusicPlayer {
public:
    ModuleMusicPlayer(std::filesystem::path program, std::function<void(const std::string&)> report)
        : program_(std::move(program)), report_(std::move(report)) {}

    // Loads the module and opens the device through its player.
    void SoundInit() override {
        if (player_ || failed_) return;
        player_ = Load();
        if (!player_) {
            failed_ = true;
            return;
        }
        player_->SetFromSettingsPreview(fromSettingsPreview_);
        if (volume_) player_->SetVolume(*volume_);
        player_->SoundInit();
    }
    void SetVolume(int volume) override {
        volume_ = volume;
        if (player_) player_->SetVolume(volume);
    }
    void MusicPlay(const std::filesystem::path& path) override {
        if (player_) player_->MusicPlay(path);
    }
    // Without a player no device was opened: there is nothing to stop.
    void SoundStop(bool channelOnly) override {
        if (player_) player_->SoundStop(channelOnly);
    }
    bool SoundFailed() const override { return player_ ? player_->SoundFailed() : failed_; }
    void SetFromSettingsPreview(bool fromSettingsPreview) override {
        fromSettingsPreview_ = fromSettingsPreview;
        if (player_) player_->SetFromSettingsPreview(fromSettingsPreview);
    }

private:
    // The module's player, or none once the reason is reported. The module stays loaded for the
    // process's life: the audio threads run its code until the process ends.
    std::unique_ptr<MusicPlayer> Load() {
        std::string why;
        for (const std::filesystem::path& place : MusicModulePlaces(program_)) {
            if (access(place.c_str(), F_OK) != 0) continue;
            void* module = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!module) {
                const char* error = dlerror();
                why = error ? error : place.string();
                continue;
            }
            auto* create = reinterpret_cast<MusicPlayer* (*)()>(dlsym(module, MusicModuleEntry));
            if (!create) {
                why = place.string() + " has no " + MusicModuleEntry;
                continue;
            }
            return std::unique_ptr<MusicPlayer>(create());
        }
        if (why.empty()) {
            const auto places = MusicModulePlaces(program_);
            why = "drellion-music.so is neither in " + places[0].parent_path().string() + " nor in " +
                  places[1].parent_path().string();
        }
        if (report_) report_(MessageText(MessageId::MusicModuleMissing, {why}));
        return nullptr;
    }

    std::filesystem::path program_;
    std::function<void(const std::string&)> report_;
    std::unique_ptr<MusicPlayer> player_;
    bool failed_ = false;
    std::optional<int> volume_;
    bool fromSettingsPreview_ = false;
};

}  // namespace

std::vector<std::filesystem::path> MusicModulePlaces(const std::filesystem::path& program) {
    const std::filesystem::path folder = program.parent_path();
    return {folder / "drellion-music.so", folder.parent_path() / "libexec" / "drellion" / "drellion-music.so"};
}

std::unique_ptr<MusicPlayer> OpenMusicModule(const std::filesystem::path& program,
                                             std::function<void(const std::string&)> report) {
    return std::make_unique<ModuleMusicPlayer>(program, std::move(report));
}

}  // namespace drellion
