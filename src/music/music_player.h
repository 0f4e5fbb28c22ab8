// The show's music: the built-in track in an endless loop with its effect chain, at the
// stored volume. Every failure is silent: SoundFailed is set and the show runs on.
#pragma once

#include <filesystem>
#include <memory>

namespace drellion {

// The four operations the show calls, in the order it calls them.
class MusicPlayer {
public:
    virtual ~MusicPlayer() = default;

    // Opens the audio device; called once, when the loading screen is up.
    virtual void SoundInit() = 0;
    // Sets the saver's own output gain from the stored volume (value / 100, clamped to
    // 0 … 100); called once the settings are read, before SoundInit, only when music is
    // enabled.
    virtual void SetVolume(int volume) = 0;
    // Loads the track at `path` and starts it looping with the effects on.
    virtual void MusicPlay(const std::filesystem::path& path) = 0;
    // Frees the current track only (`channelOnly`), or shuts the audio down.
    virtual void SoundStop(bool channelOnly) = 0;
    // Opening the device or loading the track failed.
    virtual bool SoundFailed() const = 0;
    // Tells the player the show runs as the settings dialog's preview ("u"): its full
    // SoundStop then leaves the output gain as it is. Set before SoundStop.
    virtual void SetFromSettingsPreview(bool fromSettingsPreview) = 0;
};

// A player with no device: the show runs without music.
class SilentMusicPlayer final : public MusicPlayer {
public:
    void SoundInit() override {}
    void SetVolume(int) override {}
    void MusicPlay(const std::filesystem::path&) override {}
    void SoundStop(bool) override {}
    bool SoundFailed() const override { return true; }
    void SetFromSettingsPreview(bool) override {}
};

}  // namespace drellion
