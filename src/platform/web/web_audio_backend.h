// The audio back end of the web build: the mixer (decoding, the effect chain, the output gain)
// without a thread, pulled by the page's Web Audio graph as it plays.
#pragma once

#include <memory>
#include <span>

#include "music/audio_backend.h"
#include "music/mixer.h"

namespace drellion {

// AudioBackend whose device is the page's Web Audio output: the page asks for samples with
// PullWebAudio once the user's first gesture has let sound start.
class WebAudioBackend final : public AudioBackend {
public:
    WebAudioBackend() = default;
    ~WebAudioBackend() override;
    WebAudioBackend(const WebAudioBackend&) = delete;
    WebAudioBackend& operator=(const WebAudioBackend&) = delete;

    bool VersionSupported() override { return true; }
    bool DriverAvailable() override { return true; }
    void SetFloatDsp(bool enabled) override;
    bool Init(int rate) override;
    bool ProbeFloat() override { return mixer_ != nullptr; }
    void Start() override { started_ = true; }
    void SetBufferLength(int ms) override;
    AudioHandle StreamCreateFile(const std::filesystem::path& path, std::uint32_t flags) override;
    // Tracker modules are not played in the browser.
    AudioHandle MusicLoad(const std::filesystem::path&, std::uint32_t, int) override { return 0; }
    bool StreamFree(AudioHandle stream) override;
    bool MusicFree(AudioHandle module) override;
    AudioHandle ChannelSetFx(AudioHandle channel, int type, int priority) override;
    bool FxSetParameters(AudioHandle fx, const EqParams& params) override;
    bool FxSetParameters(AudioHandle fx, const ReverbParams& params) override;
    bool ChannelPlay(AudioHandle channel, bool restart) override;
    void Stop() override { started_ = false; }
    void SetVolume(int volume) override;
    void Free() override;

    // Fills `out` (interleaved stereo float) for the page's output: the mixer's samples
    // while started, silence otherwise.
    void Pull(std::span<float> out);
    // The one back end the page pulls from (null when none is open).
    static WebAudioBackend* Current();

private:
    int rate_ = 0;
    bool floatDsp_ = true;
    bool started_ = false;
    int bufferMs_ = 500;
    float gain_ = 1.0f;
    std::unique_ptr<Mixer> mixer_;
};

}  // namespace drellion
