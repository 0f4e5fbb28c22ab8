// The mixer without a device: what the device pulls is the channel's audio frame for frame at
// the gain; freeing or restarting drops what was queued; a short sound is played out; a queue
// made for short buffers plays whatever buffer length is asked for.
#include "music/mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace drellion {
namespace {

constexpr float Step = 1.0f / 1048576.0f;  // 2^-20: counts stay exact in float

// Frame n (from 0) carries (n + 1) · Step on the left and −(n + 1) · Step on the right, up to
// `length` frames (or for ever); each read takes `delay`, like a slow decoder.
class CountingSource final : public SampleSource {
public:
    explicit CountingSource(std::size_t length = SIZE_MAX, std::chrono::milliseconds delay = {})
        : length_(length), delay_(delay) {}
    int SampleRate() const override { return 44100; }
    std::size_t Read(std::span<float> frames) override {
        std::this_thread::sleep_for(delay_);
        std::size_t done = 0;
        for (; done < frames.size() / 2 && next_ < length_; ++done, ++next_) {
            frames[2 * done] = static_cast<float>(next_ + 1) * Step;
            frames[2 * done + 1] = -static_cast<float>(next_ + 1) * Step;
        }
        return done;
    }
    void Rewind() override { next_ = 0; }

private:
    std::size_t length_;
    std::chrono::milliseconds delay_;
    std::size_t next_ = 0;
};

// The count a frame carries once the gain is taken out, 0 for silence.
long CountOf(float left, float gain) { return std::lround(left / gain / Step); }

// Pulls 256-frame blocks (with a short pause, so the decoder thread keeps up) until sound
// arrives; then `blocks` more. Returns the left channel of everything from the first sound.
std::vector<float> PullSound(Mixer& mixer, std::size_t blocks) {
    std::vector<float> left;
    std::vector<float> block(512);
    for (int tries = 0; tries < 5000 && left.empty(); ++tries) {
        mixer.Pull(block);
        for (std::size_t i = 0; i < 256; ++i) {
            if (!left.empty() || block[2 * i] != 0.0f) left.push_back(block[2 * i]);
        }
        if (left.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (std::size_t b = 0; b < blocks; ++b) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        mixer.Pull(block);
        for (std::size_t i = 0; i < 256; ++i) left.push_back(block[2 * i]);
    }
    return left;
}

// The last count reached when the sound frames of `left` count up by one from `first` (silence
// where the decoder fell behind is skipped); minus the count expected at the first wrong frame.
long CountsUpFrom(const std::vector<float>& left, long first, float gain) {
    long expected = first;
    for (const float x : left) {
        if (x == 0.0f) continue;
        if (CountOf(x, gain) != expected) return -expected;
        ++expected;
    }
    return expected - 1;
}

TEST(Mixer, TheDevicePullsTheChannelFrameForFrameAtTheGain) {
    Mixer mixer(44100);
    mixer.SetBufferLength(1000);
    mixer.SetGain(0.55f);
    const AudioHandle channel = mixer.AddChannel(ChannelKind::Stream, std::make_unique<CountingSource>(), SampleFx | SampleLoop);
    ASSERT_TRUE(mixer.Play(channel, false));
    const long reached = CountsUpFrom(PullSound(mixer, 200), 1, 0.55f);
    EXPECT_GT(reached, 200 * 256 / 2) << "frames skipped, repeated or at the wrong gain";
    mixer.SetGain(0.25f);
    EXPECT_GT(CountsUpFrom(PullSound(mixer, 10), reached + 1, 0.25f), reached + 10 * 256 / 2)
        << "the new gain applies at once, to audio already queued, and the count goes on";
}

TEST(Mixer, FreeingOrRestartingAChannelDropsWhatWasQueuedForIt) {
    for (const bool restart : {false, true}) {
        Mixer mixer(44100);
        mixer.SetBufferLength(1000);
        // A slow decoder: the free or restart below lands while a block is being decoded.
        const AudioHandle first = mixer.AddChannel(
            ChannelKind::Stream, std::make_unique<CountingSource>(SIZE_MAX, std::chrono::milliseconds(4)), SampleLoop);
        ASSERT_TRUE(mixer.Play(first, false));
        ASSERT_FALSE(PullSound(mixer, 4).empty());
        if (restart) {
            ASSERT_TRUE(mixer.Play(first, true));
        } else {
            EXPECT_FALSE(mixer.FreeChannel(first, ChannelKind::Module)) << "a stream is no module";
            ASSERT_TRUE(mixer.FreeChannel(first, ChannelKind::Stream));
            const AudioHandle second = mixer.AddChannel(ChannelKind::Module, std::make_unique<CountingSource>(), SampleLoop);
            ASSERT_TRUE(mixer.Play(second, false));
        }
        EXPECT_GT(CountsUpFrom(PullSound(mixer, 50), 1, 1.0f), 50 * 256 / 2)
            << (restart ? "after a restart" : "after a free") << " the queue holds only audio from the first frame on";
    }
}

TEST(Mixer, ADryQueueRefillsAQuarterSecondBeforeTheDeviceGetsSoundAgain) {
    Mixer mixer(44100);
    mixer.SetBufferLength(1000);
    // Decodes at about six times real time; the pulls below come faster still.
    const AudioHandle channel = mixer.AddChannel(
        ChannelKind::Stream, std::make_unique<CountingSource>(SIZE_MAX, std::chrono::milliseconds(4)), SampleLoop);
    ASSERT_TRUE(mixer.Play(channel, false));
    std::vector<float> left;
    std::vector<float> block(512);
    for (int pulls = 0; pulls < 20000 && left.size() < 44100 / 4; ++pulls) {
        mixer.Pull(block);
        for (std::size_t i = 0; i < 256; ++i) {
            if (!left.empty() || block[2 * i] != 0.0f) left.push_back(block[2 * i]);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    ASSERT_GE(left.size(), 44100u / 4);
    left.resize(44100 / 4);
    EXPECT_EQ(CountsUpFrom(left, 1, 1.0f), 44100 / 4) << "the first quarter second comes without a gap";
    EXPECT_EQ(std::count(left.begin(), left.end(), 0.0f), 0);
}

TEST(Mixer, AShortSoundIsPlayedOutEvenBelowTheRefillMark) {
    Mixer mixer(44100);
    mixer.SetBufferLength(1000);
    const AudioHandle channel = mixer.AddChannel(ChannelKind::Stream, std::make_unique<CountingSource>(1500), 0);
    ASSERT_TRUE(mixer.Play(channel, false));
    const std::vector<float> left = PullSound(mixer, 20);
    EXPECT_EQ(CountsUpFrom(left, 1, 1.0f), 1500) << "all 1500 frames, in order, then silence";
}

TEST(Mixer, AQueueMadeForShortBuffersStillPlaysWhenALongerOneIsAskedFor) {
    // 100 ms of queue: a buffer of 1 s or 5 s cannot be filled, and a device waiting for the
    // quarter-second refill would get silence for ever; the buffer is cut to the queue instead.
    for (const int asked : {1000, Mixer::MaxBufferMs}) {
        Mixer mixer(44100, 100);
        mixer.SetBufferLength(asked);
        const AudioHandle channel =
            mixer.AddChannel(ChannelKind::Stream, std::make_unique<CountingSource>(), SampleLoop);
        ASSERT_TRUE(mixer.Play(channel, false));
        EXPECT_GT(CountsUpFrom(PullSound(mixer, 40), 1, 1.0f), 40 * 256 / 2) << "asked for " << asked << " ms";
    }
}

TEST(Mixer, EffectsNeedAChannelMadeForThem) {
    Mixer mixer(44100);
    const AudioHandle plain = mixer.AddChannel(ChannelKind::Stream, std::make_unique<CountingSource>(), SampleLoop);
    const AudioHandle withFx = mixer.AddChannel(ChannelKind::Stream, std::make_unique<CountingSource>(), SampleFx);
    EXPECT_EQ(mixer.AddEffect(plain, FxTypeParamEq, 1), 0u);
    EXPECT_EQ(mixer.AddEffect(withFx, 5, 1), 0u);
    const AudioHandle band = mixer.AddEffect(withFx, FxTypeParamEq, 1);
    ASSERT_NE(band, 0u);
    EXPECT_TRUE(mixer.SetEffectParameters(band, EqParams{1000, 18, 0}));
    EXPECT_FALSE(mixer.SetEffectParameters(band, ReverbParams{0, -96, 1200, 0.1f}));
    ASSERT_TRUE(mixer.FreeChannel(withFx, ChannelKind::Stream));
    EXPECT_FALSE(mixer.SetEffectParameters(band, EqParams{1000, 18, 0})) << "the effect went with its channel";
    EXPECT_FALSE(mixer.Play(withFx, false));
}

}  // namespace
}  // namespace drellion
