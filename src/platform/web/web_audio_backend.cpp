// The mixer behind the page's Web Audio output.
#include "platform/web/web_audio_backend.h"

#include <algorithm>
#include <exception>
#include <vector>

#include <emscripten/emscripten.h>

#include "music/vorbis_source.h"

namespace drellion {
namespace {

// The back end the page pulls from.
WebAudioBackend* current = nullptr;

}  // namespace

WebAudioBackend::~WebAudioBackend() { Free(); }

WebAudioBackend* WebAudioBackend::Current() { return current; }

// Remembered for the mixer.
void WebAudioBackend::SetFloatDsp(bool enabled) {
    floatDsp_ = enabled;
    if (mixer_) mixer_->SetFloatDsp(enabled);
}

// The page's audio context runs at `rate` (it is made with that rate); the mixer decodes as
// the page pulls.
bool WebAudioBackend::Init(int rate) {
    if (mixer_) return false;
    rate_ = rate;
    mixer_ = std::make_unique<Mixer>(rate, PlaybackBufferMs, false);
    mixer_->SetFloatDsp(floatDsp_);
    mixer_->SetGain(gain_);
    mixer_->SetBufferLength(bufferMs_);
    current = this;
    return true;
}

void WebAudioBackend::SetBufferLength(int ms) {
    bufferMs_ = ms;
    if (mixer_) mixer_->SetBufferLength(ms);
}

// An Ogg Vorbis stream at the output's rate (the page's context resamples for the device).
AudioHandle WebAudioBackend::StreamCreateFile(const std::filesystem::path& path, std::uint32_t flags) {
    if (!mixer_) return 0;
    try {
        std::unique_ptr<VorbisSource> source =
            VorbisSource::Open(path, (flags & SampleLoop) != 0, (flags & SampleFloat) == 0);
        if (source == nullptr || source->SampleRate() != rate_) return 0;
        return mixer_->AddChannel(ChannelKind::Stream, std::move(source), flags);
    } catch (const std::exception&) {
        return 0;
    }
}

bool WebAudioBackend::StreamFree(AudioHandle stream) { return mixer_ && mixer_->FreeChannel(stream, ChannelKind::Stream); }

bool WebAudioBackend::MusicFree(AudioHandle module) { return mixer_ && mixer_->FreeChannel(module, ChannelKind::Module); }

AudioHandle WebAudioBackend::ChannelSetFx(AudioHandle channel, int type, int priority) {
    return mixer_ ? mixer_->AddEffect(channel, type, priority) : 0;
}

bool WebAudioBackend::FxSetParameters(AudioHandle fx, const EqParams& params) {
    return mixer_ && mixer_->SetEffectParameters(fx, params);
}

bool WebAudioBackend::FxSetParameters(AudioHandle fx, const ReverbParams& params) {
    return mixer_ && mixer_->SetEffectParameters(fx, params);
}

bool WebAudioBackend::ChannelPlay(AudioHandle channel, bool restart) { return mixer_ && mixer_->Play(channel, restart); }

// The saver's own gain: volume / 100, the volume clamped to 0 … 100.
void WebAudioBackend::SetVolume(int volume) {
    gain_ = static_cast<float>(std::clamp(volume, 0, 100)) / 100.0f;
    if (mixer_) mixer_->SetGain(gain_);
}

void WebAudioBackend::Free() {
    mixer_.reset();
    started_ = false;
    if (current == this) current = nullptr;
}

void WebAudioBackend::Pull(std::span<float> out) {
    if (!started_ || !mixer_) {
        std::fill(out.begin(), out.end(), 0.0f);
        return;
    }
    mixer_->Pull(out);
}

}  // namespace drellion

// The page's Web Audio callback: `frames` stereo frames, interleaved, into a buffer that stays
// valid until the next call; silence while no music plays.
extern "C" EMSCRIPTEN_KEEPALIVE float* drellion_audio_fill(int frames) {
    static std::vector<float> buffer;
    buffer.assign(2 * static_cast<std::size_t>(std::max(frames, 0)), 0.0f);
    if (drellion::WebAudioBackend* backend = drellion::WebAudioBackend::Current()) backend->Pull(buffer);
    return buffer.data();
}
