// Brings a source recorded at another rate to the output rate (SDL's audio stream resampler),
// streaming continuously so the source's own loop stays seamless.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "music/sample_source.h"

namespace drellion {

// A source played at `rate` Hz whatever rate its inner source has.
class RateConverter final : public SampleSource {
public:
    // Wraps `inner`; nullptr when no converter can be made for the two rates.
    static std::unique_ptr<SampleSource> Wrap(std::unique_ptr<SampleSource> inner, int rate);
    ~RateConverter() override;
    RateConverter(const RateConverter&) = delete;
    RateConverter& operator=(const RateConverter&) = delete;

    int SampleRate() const override { return rate_; }
    std::size_t Read(std::span<float> frames) override;
    void Rewind() override;

private:
    RateConverter(std::unique_ptr<SampleSource> inner, void* stream, int rate);

    std::unique_ptr<SampleSource> inner_;
    void* stream_;  // SDL_AudioStream
    int rate_;
    bool innerEnded_ = false;
    std::vector<float> input_;
};

}  // namespace drellion
