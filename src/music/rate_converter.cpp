// The rate conversion on SDL_AudioStream: float stereo in, float stereo out.
#include "music/rate_converter.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>

namespace drellion {
namespace {

constexpr std::size_t InputFrames = 2048;

// The SDL stream behind the opaque pointer.
SDL_AudioStream* Stream(void* stream) { return static_cast<SDL_AudioStream*>(stream); }

}  // namespace

// Returns `inner` itself when its rate already matches.
std::unique_ptr<SampleSource> RateConverter::Wrap(std::unique_ptr<SampleSource> inner, int rate) {
    if (inner == nullptr || inner->SampleRate() == rate) return inner;
    SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_F32SYS, 2, inner->SampleRate(), AUDIO_F32SYS, 2, rate);
    if (stream == nullptr) return nullptr;
    return std::unique_ptr<SampleSource>(new RateConverter(std::move(inner), stream, rate));
}

// Takes over the source and the SDL stream.
RateConverter::RateConverter(std::unique_ptr<SampleSource> inner, void* stream, int rate)
    : inner_(std::move(inner)), stream_(stream), rate_(rate), input_(2 * InputFrames) {}

// Frees the SDL stream.
RateConverter::~RateConverter() { SDL_FreeAudioStream(Stream(stream_)); }

// Feeds the converter from the inner source until it can fill `frames`; at the inner
// source's end the converter is flushed so its last frames come out too.
std::size_t RateConverter::Read(std::span<float> frames) {
    const int wantedBytes = static_cast<int>(frames.size() * sizeof(float));
    while (SDL_AudioStreamAvailable(Stream(stream_)) < wantedBytes && !innerEnded_) {
        const std::size_t got = inner_->Read(input_);
        if (got > 0 && SDL_AudioStreamPut(Stream(stream_), input_.data(), static_cast<int>(got * 2 * sizeof(float))) != 0) {
            innerEnded_ = true;
        }
        if (got < InputFrames) {
            innerEnded_ = true;
            SDL_AudioStreamFlush(Stream(stream_));
        }
    }
    const int got = SDL_AudioStreamGet(Stream(stream_), frames.data(), wantedBytes);
    return got > 0 ? static_cast<std::size_t>(got) / (2 * sizeof(float)) : 0;
}

// Starts the inner source and the converter afresh.
void RateConverter::Rewind() {
    inner_->Rewind();
    SDL_AudioStreamClear(Stream(stream_));
    innerEnded_ = false;
}

}  // namespace drellion
