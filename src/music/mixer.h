// The channels of an open device and the decoder thread that keeps the playback buffer full:
// it decodes every playing channel, runs its effects, sums them and queues the result; the
// device callback pulls from that queue and applies the output gain.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "music/audio_backend.h"
#include "music/effect_chain.h"
#include "music/sample_queue.h"
#include "music/sample_source.h"

namespace drellion {

// What a channel handle refers to; a free call for the other kind fails.
enum class ChannelKind { Stream, Module };

// Channels, effects and the playback buffer of one open device.
class Mixer {
public:
    static constexpr std::size_t BlockFrames = 1024;  // frames decoded per pass
    static constexpr int MaxBufferMs = 5000;

    // A mixer at `rate` Hz with its decoder thread waiting for something to play, and a queue
    // for buffers of up to `longestBufferMs` (at most MaxBufferMs): the whole queue is written
    // round and round, so every millisecond of it is resident memory.
    // Without `decoderThread` (a browser build without threads) nothing decodes in the
    // background: each Pull first decodes, on the caller's thread, what the buffer lacks.
    explicit Mixer(int rate, int longestBufferMs = MaxBufferMs, bool decoderThread = true);
    // Stops the decoder thread and frees every channel.
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Effects on float samples (true) or on 16-bit values (false).
    void SetFloatDsp(bool enabled) { floatDsp_.store(enabled); }
    // Keeps `ms` of decoded audio queued (10 ms up to the longest buffer the queue was made for).
    void SetBufferLength(int ms);
    // The gain applied as the device takes the samples.
    void SetGain(float gain) { gain_.store(gain); }

    // Adds a channel that decodes from `source`; its handle.
    AudioHandle AddChannel(ChannelKind kind, std::unique_ptr<SampleSource> source, std::uint32_t flags);
    // Frees a channel of `kind` with its effects and drops its queued audio; false otherwise.
    bool FreeChannel(AudioHandle channel, ChannelKind kind);
    // Attaches an effect to a channel created with SampleFx; its handle, or 0.
    AudioHandle AddEffect(AudioHandle channel, int type, int priority);
    // Sets an effect's parameters; false for an unknown handle or the wrong record.
    bool SetEffectParameters(AudioHandle fx, const EffectParameters& params);
    // Starts a channel (from its first frame when `restart`); false for an unknown handle.
    bool Play(AudioHandle channel, bool restart);

    // Fills `out` (interleaved stereo) for the device: queued audio times the gain, silence
    // where there is none. Runs on the device's thread and never waits for a lock.
    void Pull(std::span<float> out);

private:
    struct Channel;
    // The effect behind a handle: its channel and its number there.
    struct EffectRef {
        std::weak_ptr<Channel> channel;
        int id;
    };

    // The decoder thread: fills the queue up to the buffer length while anything plays.
    void DecoderLoop();
    // Without a decoder thread: decodes blocks into the queue until it holds the buffer length.
    void DecodeHere();
    // Decodes one block of every channel in `playing` into `mix`; the channels that ended.
    std::vector<std::shared_ptr<Channel>> RenderBlock(const std::vector<std::shared_ptr<Channel>>& playing,
                                                      std::span<float> mix, std::span<float> scratch);
    // True when the decoder thread has a block to make.
    bool WantsBlock() const;

    const int rate_;
    const int longestBufferMs_;
    SampleQueue queue_;
    std::atomic<bool> floatDsp_{true};
    std::atomic<float> gain_{1.0f};
    std::atomic<std::size_t> targetFrames_;
    std::atomic<bool> producing_{false};  // some channel plays
    bool starved_ = true;                 // device thread only: waiting for the queue to refill

    mutable std::mutex mutex_;  // guards everything below; never held while decoding
    std::condition_variable wake_;
    bool quit_ = false;
    std::uint64_t generation_ = 0;  // bumped whenever queued audio is dropped
    AudioHandle nextHandle_ = 1;
    std::map<AudioHandle, std::shared_ptr<Channel>> channels_;
    std::map<AudioHandle, EffectRef> effects_;
    std::vector<std::shared_ptr<Channel>> playing_;
    std::thread decoder_;
};

}  // namespace drellion
