// SDL2 calls behind the audio back end: subsystem, device, format choice and the callback.
#include "music/sdl_audio_backend.h"

#include <algorithm>
#include <cmath>
#include <exception>

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include "music/module_source.h"
#include "music/quiet_audio_logs.h"
#include "music/rate_converter.h"
#include "music/vorbis_source.h"

namespace drellion {

// Keeps the options for Init.
SdlAudioBackend::SdlAudioBackend(SdlOutputOptions options) : options_(options) {}

// Whatever the show left open goes now.
SdlAudioBackend::~SdlAudioBackend() { Free(); }

// SDL 2.0.7 or later (audio streams for rate conversion), and not a later major version.
bool SdlAudioBackend::VersionSupported() {
    SDL_version linked;
    SDL_GetVersion(&linked);
    return linked.major == 2 && (linked.minor > 0 || linked.patch >= 7);
}

// Loads an output driver: SDL_AUDIODRIVER's, else the first that works. SDL's own log and
// the sound libraries' console messages are silenced first: a failure here is no message.
bool SdlAudioBackend::DriverAvailable() {
    if (subsystemOpen_) return true;
    JoinQuit();
    SilenceAudioLogs();
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Drellion");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "Music");
    SDL_SetMainReady();
    subsystemOpen_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (subsystemOpen_) SilenceAudioLogs();
    return subsystemOpen_;
}

// Remembered for the mixer, made at Init.
void SdlAudioBackend::SetFloatDsp(bool enabled) {
    floatDsp_ = enabled;
    if (mixer_) mixer_->SetFloatDsp(enabled);
}

// Opens the default device paused: float if it takes float, 16-bit if it takes that, else
// 16-bit with SDL converting to whatever the device really wants. After a failure the
// subsystem is shut down on a thread of its own: shutting ALSA's driver down waits up to
// 100 ms for its hot-plug thread and then lists the devices once more, which would stall the
// launch here, and at Free the end of the show (a screen locker waits for that end).
bool SdlAudioBackend::Init(int rate) {
    if (!subsystemOpen_ || device_ != 0) return false;
    SDL_AudioSpec want{};
    want.freq = rate;
    want.channels = 2;
    want.samples = static_cast<Uint16>(options_.deviceFrames);
    want.callback = &SdlAudioBackend::FillDevice;
    want.userdata = this;
    SDL_AudioSpec have{};
    bool sixteenBit = !options_.allowFloat;
    if (options_.allowFloat) {
        want.format = AUDIO_F32SYS;
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FORMAT_CHANGE);
        if (device_ != 0 && have.format != AUDIO_F32SYS && have.format != AUDIO_S16SYS) {
            SDL_CloseAudioDevice(device_);
            device_ = 0;
            sixteenBit = true;
        }
    }
    if (sixteenBit) {
        want.format = AUDIO_S16SYS;
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        have.format = AUDIO_S16SYS;
    }
    if (device_ == 0) {
        QuitSubsystemMeanwhile();
        return false;
    }
    rate_ = rate;
    deviceFloat_ = have.format == AUDIO_F32SYS;
    conversion_.assign(2 * static_cast<std::size_t>(std::max<int>(have.samples, options_.deviceFrames)), 0.0f);
    mixer_ = std::make_unique<Mixer>(rate, options_.longestBufferMs);
    mixer_->SetFloatDsp(floatDsp_);
    mixer_->SetGain(gain_);
    mixer_->SetBufferLength(bufferMs_);
    return true;
}

// The device takes float samples.
bool SdlAudioBackend::ProbeFloat() { return device_ != 0 && deviceFloat_; }

// Unpauses the device.
void SdlAudioBackend::Start() {
    if (device_ != 0) SDL_PauseAudioDevice(device_, 0);
}

// The queue the mixer keeps ahead of the device.
void SdlAudioBackend::SetBufferLength(int ms) {
    bufferMs_ = ms;
    if (mixer_) mixer_->SetBufferLength(ms);
}

// An Ogg Vorbis stream, brought to the device rate if it has another. Running out of memory
// on a huge file is a failure like any other.
AudioHandle SdlAudioBackend::StreamCreateFile(const std::filesystem::path& path, std::uint32_t flags) {
    if (!mixer_) return 0;
    try {
        std::unique_ptr<SampleSource> source =
            RateConverter::Wrap(VorbisSource::Open(path, (flags & SampleLoop) != 0, (flags & SampleFloat) == 0), rate_);
        if (source == nullptr) return 0;
        return mixer_->AddChannel(ChannelKind::Stream, std::move(source), flags);
    } catch (const std::exception&) {
        return 0;
    }
}

// A tracker module rendered at `rate` (0: the device's), brought to the device rate.
AudioHandle SdlAudioBackend::MusicLoad(const std::filesystem::path& path, std::uint32_t flags, int rate) {
    if (!mixer_) return 0;
    try {
        std::unique_ptr<SampleSource> source = RateConverter::Wrap(
            ModuleSource::Open(path, rate == 0 ? rate_ : rate, (flags & SampleLoop) != 0, (flags & MusicRamps) != 0,
                               (flags & SampleFloat) == 0),
            rate_);
        if (source == nullptr) return 0;
        return mixer_->AddChannel(ChannelKind::Module, std::move(source), flags);
    } catch (const std::exception&) {
        return 0;
    }
}

// Frees a stream handle only.
bool SdlAudioBackend::StreamFree(AudioHandle stream) {
    return mixer_ && mixer_->FreeChannel(stream, ChannelKind::Stream);
}

// Frees a module handle only.
bool SdlAudioBackend::MusicFree(AudioHandle module) {
    return mixer_ && mixer_->FreeChannel(module, ChannelKind::Module);
}

// Attaches an effect through the mixer.
AudioHandle SdlAudioBackend::ChannelSetFx(AudioHandle channel, int type, int priority) {
    return mixer_ ? mixer_->AddEffect(channel, type, priority) : 0;
}

// Sets a band's parameters.
bool SdlAudioBackend::FxSetParameters(AudioHandle fx, const EqParams& params) {
    return mixer_ && mixer_->SetEffectParameters(fx, params);
}

// Sets a reverb's parameters.
bool SdlAudioBackend::FxSetParameters(AudioHandle fx, const ReverbParams& params) {
    return mixer_ && mixer_->SetEffectParameters(fx, params);
}

// Starts a channel.
bool SdlAudioBackend::ChannelPlay(AudioHandle channel, bool restart) {
    return mixer_ && mixer_->Play(channel, restart);
}

// Pauses the device: from now on it plays silence.
void SdlAudioBackend::Stop() {
    if (device_ != 0) SDL_PauseAudioDevice(device_, 1);
}

// The output gain: volume / 100, the volume clamped to 0 … 100.
void SdlAudioBackend::SetVolume(int volume) {
    gain_ = static_cast<float>(std::clamp(volume, 0, 100)) / 100.0f;
    if (mixer_) mixer_->SetGain(gain_);
}

// Closes the device (which ends its callbacks), then the mixer and the subsystem.
void SdlAudioBackend::Free() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    device_ = 0;
    mixer_.reset();
    if (subsystemOpen_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemOpen_ = false;
    JoinQuit();
}

// Nothing of SDL's audio is called meanwhile: the device did not open, and the player makes
// no more calls that reach SDL.
void SdlAudioBackend::QuitSubsystemMeanwhile() {
    subsystemOpen_ = false;
    quitting_ = std::thread([] { SDL_QuitSubSystem(SDL_INIT_AUDIO); });
}

void SdlAudioBackend::JoinQuit() {
    if (quitting_.joinable()) quitting_.join();
}

// Float devices get the mixer's frames directly; 16-bit ones get them rounded and clipped.
void SdlAudioBackend::FillDevice(void* self, std::uint8_t* stream, int bytes) {
    auto* backend = static_cast<SdlAudioBackend*>(self);
    if (backend->deviceFloat_) {
        backend->mixer_->Pull(std::span<float>(reinterpret_cast<float*>(stream), static_cast<std::size_t>(bytes) / sizeof(float)));
        return;
    }
    auto* out = reinterpret_cast<std::int16_t*>(stream);
    std::size_t samples = static_cast<std::size_t>(bytes) / sizeof(std::int16_t);
    while (samples > 0) {
        const std::size_t count = std::min(samples, backend->conversion_.size());
        const std::span<float> part(backend->conversion_.data(), count);
        backend->mixer_->Pull(part);
        for (std::size_t i = 0; i < count; ++i) {
            *out++ = static_cast<std::int16_t>(std::lrint(std::clamp(part[i] * 32768.0f, -32768.0f, 32767.0f)));
        }
        samples -= count;
    }
}

}  // namespace drellion
