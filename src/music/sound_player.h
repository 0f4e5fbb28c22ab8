// The music player's state machine: SoundInit, MusicPlay, SoundSetupFx and SoundStop over an
// audio back end, with the flags, effect parameters and order of calls the saver relies on.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "music/audio_backend.h"
#include "music/effect_params.h"
#include "music/music_player.h"

namespace drellion {

// The saver's music: one looping track with three flat equaliser bands and a silent reverb.
class SoundPlayer final : public MusicPlayer {
public:
    explicit SoundPlayer(std::unique_ptr<AudioBackend> backend);
    ~SoundPlayer() override;
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    void SoundInit() override;
    void SetVolume(int volume) override;
    void MusicPlay(const std::filesystem::path& path) override;
    void SoundStop(bool channelOnly) override;
    bool SoundFailed() const override { return SoundFailed_; }
    void SetFromSettingsPreview(bool fromSettingsPreview) override { FromSettingsPreview_ = fromSettingsPreview; }

    // The device is open and a track may be played.
    bool SoundReady() const { return SoundReady_; }
    // The handle of the track last loaded (kept after it is freed).
    AudioHandle MusicChannel() const { return MusicChannel_; }
    // SampleFloat when the device takes float samples, else 0; added to the track's flags.
    std::uint32_t FloatSampleFlag() const { return FloatSampleFlag_; }
    // The three equaliser bands, then the reverb.
    const std::array<AudioHandle, 4>& FxHandles() const { return FxHandles_; }
    // The band record as last applied (the third band's).
    const EqParams& CurrentEqParams() const { return EqParams_; }
    // The reverb record as applied.
    const ReverbParams& CurrentReverbParams() const { return ReverbParams_; }

private:
    // Attaches the three bands and the reverb to MusicChannel and sets their parameters.
    void SoundSetupFx();
    // Marks the audio as failed for the rest of the run.
    void Fail();

    std::unique_ptr<AudioBackend> backend_;
    bool SoundReady_ = false;
    bool SoundFailed_ = false;
    bool FromSettingsPreview_ = false;
    AudioHandle MusicChannel_ = 0;
    std::uint32_t FloatSampleFlag_ = 0;
    std::array<AudioHandle, 4> FxHandles_{};
    EqParams EqParams_{};
    ReverbParams ReverbParams_{};
};

// The shipped chain: band centres in Hz, then the common bandwidth and gain, then the reverb.
inline constexpr std::array<float, 3> ShippedBandCentres{125.0f, 1000.0f, 8000.0f};
inline constexpr float ShippedBandwidth = 18.0f;
inline constexpr float ShippedBandGain = 0.0f;
inline constexpr ReverbParams ShippedReverb{0.0f, -96.0f, 1200.0f, 0.1f};

}  // namespace drellion
