// The audio back end on SDL2: the audio subsystem only, one output device at 44.1 kHz stereo,
// float samples when the device takes them, channels decoded by the mixer's thread.
#pragma once

#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "music/audio_backend.h"
#include "music/mixer.h"

namespace drellion {

// How the device is opened.
struct SdlOutputOptions {
    bool allowFloat = true;    // take float samples if the device does; false: always 16-bit
    int deviceFrames = 1024;   // frames per device callback (23 ms; the rest of the buffer is the queue)
    int longestBufferMs = PlaybackBufferMs;  // the longest playback buffer asked for: the queue's size
};

// AudioBackend over SDL's audio subsystem.
class SdlAudioBackend final : public AudioBackend {
public:
    explicit SdlAudioBackend(SdlOutputOptions options = {});
    // Closes the device and the subsystem if still open.
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    bool VersionSupported() override;
    bool DriverAvailable() override;
    void SetFloatDsp(bool enabled) override;
    bool Init(int rate) override;
    bool ProbeFloat() override;
    void Start() override;
    void SetBufferLength(int ms) override;
    AudioHandle StreamCreateFile(const std::filesystem::path& path, std::uint32_t flags) override;
    AudioHandle MusicLoad(const std::filesystem::path& path, std::uint32_t flags, int rate) override;
    bool StreamFree(AudioHandle stream) override;
    bool MusicFree(AudioHandle module) override;
    AudioHandle ChannelSetFx(AudioHandle channel, int type, int priority) override;
    bool FxSetParameters(AudioHandle fx, const EqParams& params) override;
    bool FxSetParameters(AudioHandle fx, const ReverbParams& params) override;
    bool ChannelPlay(AudioHandle channel, bool restart) override;
    void Stop() override;
    void SetVolume(int volume) override;
    void Free() override;

private:
    // SDL's callback: fills `bytes` bytes of device samples from the mixer.
    static void FillDevice(void* self, std::uint8_t* stream, int bytes);
    // Shuts the subsystem down on a thread of its own, joined by Free.
    void QuitSubsystemMeanwhile();
    // Waits for that thread, if any.
    void JoinQuit();

    SdlOutputOptions options_;
    bool subsystemOpen_ = false;
    std::uint32_t device_ = 0;       // SDL_AudioDeviceID, 0 when closed
    bool deviceFloat_ = false;
    int rate_ = 0;
    bool floatDsp_ = false;
    int bufferMs_ = 500;
    float gain_ = 1.0f;
    std::unique_ptr<Mixer> mixer_;
    std::vector<float> conversion_;  // device thread: float frames before the 16-bit conversion
    std::thread quitting_;           // shuts the subsystem down after a device that did not open
};

}  // namespace drellion
