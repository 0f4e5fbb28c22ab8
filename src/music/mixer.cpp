// Channel bookkeeping for the GUI thread, the decoder thread's fill loop and the device pull.
#include "music/mixer.h"

#include <algorithm>
#include <chrono>
#include <exception>

#if defined(__SSE__) || defined(_M_X64)
#include <xmmintrin.h>
#endif

namespace drellion {

// One channel: its decoder (decoder thread only once playing), flags and effects.
struct Mixer::Channel {
    // A channel of `kind` decoding from `decoder`, with no effects yet.
    Channel(ChannelKind channelKind, std::uint32_t channelFlags, std::unique_ptr<SampleSource> decoder, int rate)
        : kind(channelKind), flags(channelFlags), source(std::move(decoder)), effects(rate) {}

    ChannelKind kind;
    std::uint32_t flags;
    std::unique_ptr<SampleSource> source;
    EffectChain effects;
    std::atomic<bool> rewind{false};
};

namespace {

// Flushes denormal floats to zero on the calling thread: a reverb tail dying away in silence
// would otherwise cost many times the CPU of the music.
void FlushDenormalsToZero() {
#if defined(__SSE__) || defined(_M_X64)
    _mm_setcsr(_mm_getcsr() | 0x8040);
#endif
}

// Frames of `ms` milliseconds at `rate`.
std::size_t FramesOf(int ms, int rate) { return static_cast<std::size_t>(ms) * static_cast<std::size_t>(rate) / 1000; }

}  // namespace

// Sizes the queue for the longest buffer and starts the decoder thread; 500 ms (or the longest
// buffer if shorter) until set.
Mixer::Mixer(int rate, int longestBufferMs, bool decoderThread)
    : rate_(rate),
      longestBufferMs_(std::clamp(longestBufferMs, 10, MaxBufferMs)),
      queue_(FramesOf(longestBufferMs_, rate) + BlockFrames),
      targetFrames_(FramesOf(std::min(500, longestBufferMs_), rate)) {
    if (decoderThread) decoder_ = std::thread([this] { DecoderLoop(); });
}

// Ends the decoder thread; the channels go with the maps.
Mixer::~Mixer() {
    {
        const std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    if (decoder_.joinable()) decoder_.join();
}

// Clamps to 10 ms … the longest buffer: a target beyond the queue would never be reached, and
// the device, waiting for a refill, would play silence for ever.
void Mixer::SetBufferLength(int ms) {
    targetFrames_.store(FramesOf(std::clamp(ms, 10, longestBufferMs_), rate_));
    wake_.notify_all();
}

// Registers the channel under a new handle.
AudioHandle Mixer::AddChannel(ChannelKind kind, std::unique_ptr<SampleSource> source, std::uint32_t flags) {
    auto channel = std::make_shared<Channel>(kind, flags, std::move(source), rate_);
    const std::lock_guard lock(mutex_);
    const AudioHandle handle = nextHandle_++;
    channels_.emplace(handle, std::move(channel));
    return handle;
}

// Removes the channel, its effect handles and its queued audio (all queued audio: the queue
// holds the sum of the channels).
bool Mixer::FreeChannel(AudioHandle handle, ChannelKind kind) {
    std::shared_ptr<Channel> channel;
    {
        const std::lock_guard lock(mutex_);
        const auto found = channels_.find(handle);
        if (found == channels_.end() || found->second->kind != kind) return false;
        channel = std::move(found->second);
        channels_.erase(found);
        std::erase_if(effects_, [&](const auto& entry) { return entry.second.channel.lock() == channel; });
        if (std::erase(playing_, channel) > 0) {
            ++generation_;
            queue_.Drop();
        }
        producing_.store(!playing_.empty());
    }
    wake_.notify_all();
    return true;
}

// Attaches the effect when the channel allows effects and the type is known.
AudioHandle Mixer::AddEffect(AudioHandle channelHandle, int type, int priority) {
    const std::lock_guard lock(mutex_);
    const auto found = channels_.find(channelHandle);
    if (found == channels_.end() || (found->second->flags & SampleFx) == 0) return 0;
    const int id = found->second->effects.Add(type, priority);
    if (id < 0) return 0;
    const AudioHandle handle = nextHandle_++;
    effects_.emplace(handle, EffectRef{found->second, id});
    return handle;
}

// Hands the parameters to the effect's chain.
bool Mixer::SetEffectParameters(AudioHandle fx, const EffectParameters& params) {
    std::shared_ptr<Channel> channel;
    int id = 0;
    {
        const std::lock_guard lock(mutex_);
        const auto found = effects_.find(fx);
        if (found == effects_.end()) return false;
        channel = found->second.channel.lock();
        id = found->second.id;
    }
    return channel != nullptr && channel->effects.SetParameters(id, params);
}

// Adds the channel to the playing set; a restart rewinds it and drops what is queued.
bool Mixer::Play(AudioHandle handle, bool restart) {
    {
        const std::lock_guard lock(mutex_);
        const auto found = channels_.find(handle);
        if (found == channels_.end()) return false;
        if (restart) {
            found->second->rewind.store(true);
            ++generation_;
            queue_.Drop();
        }
        if (std::find(playing_.begin(), playing_.end(), found->second) == playing_.end()) playing_.push_back(found->second);
        producing_.store(true);
    }
    wake_.notify_all();
    return true;
}

// While the queue is short and something plays.
bool Mixer::WantsBlock() const {
    return !playing_.empty() && queue_.Buffered() < targetFrames_.load() && queue_.Free() >= BlockFrames;
}

// Waits for work, decodes one block outside the lock and queues it unless the queued audio was
// dropped meanwhile (then the block belongs to a freed or restarted channel).
void Mixer::DecoderLoop() {
    FlushDenormalsToZero();
    std::vector<float> mix(2 * BlockFrames);
    std::vector<float> scratch(2 * BlockFrames);
    std::unique_lock lock(mutex_);
    while (!quit_) {
        if (playing_.empty()) {
            wake_.wait(lock, [this] { return quit_ || !playing_.empty(); });
            continue;
        }
        if (!WantsBlock()) {
            // The device wakes this thread as it takes audio; the timeout covers a missed wake.
            wake_.wait_for(lock, std::chrono::milliseconds(20), [this] { return quit_ || WantsBlock(); });
            continue;
        }
        const std::vector<std::shared_ptr<Channel>> playing = playing_;
        const std::uint64_t generation = generation_;
        lock.unlock();
        std::vector<std::shared_ptr<Channel>> ended;
        try {
            ended = RenderBlock(playing, mix, scratch);
        } catch (const std::exception&) {
            ended = playing;  // out of memory for an effect: those channels fall silent
            std::fill(mix.begin(), mix.end(), 0.0f);
        }
        lock.lock();
        if (generation == generation_) queue_.Push(mix);
        for (const auto& channel : ended) std::erase(playing_, channel);
        producing_.store(!playing_.empty());
    }
}

// The decoder loop's work without its waits, on the caller's thread.
void Mixer::DecodeHere() {
    std::vector<float> mix(2 * BlockFrames);
    std::vector<float> scratch(2 * BlockFrames);
    while (WantsBlock()) {
        std::vector<std::shared_ptr<Channel>> ended;
        try {
            ended = RenderBlock(playing_, mix, scratch);
        } catch (const std::exception&) {
            ended = playing_;  // out of memory for an effect: those channels fall silent
            std::fill(mix.begin(), mix.end(), 0.0f);
        }
        queue_.Push(mix);
        for (const auto& channel : ended) std::erase(playing_, channel);
        producing_.store(!playing_.empty());
    }
}

// Sums one block of every playing channel after its effects; a channel that delivers less
// than a block has ended and is padded with silence.
std::vector<std::shared_ptr<Mixer::Channel>> Mixer::RenderBlock(const std::vector<std::shared_ptr<Channel>>& playing,
                                                                std::span<float> mix, std::span<float> scratch) {
    std::vector<std::shared_ptr<Channel>> ended;
    std::fill(mix.begin(), mix.end(), 0.0f);
    const bool floatDsp = floatDsp_.load();
    for (const auto& channel : playing) {
        if (channel->rewind.exchange(false)) channel->source->Rewind();
        const std::size_t got = channel->source->Read(scratch);
        std::fill(scratch.begin() + static_cast<std::ptrdiff_t>(2 * got), scratch.end(), 0.0f);
        if (got < BlockFrames) ended.push_back(channel);
        channel->effects.Process(scratch);
        for (std::size_t i = 0; i < mix.size(); ++i) mix[i] += floatDsp ? scratch[i] : Quantise16(scratch[i]);
    }
    return ended;
}

// Plays queued audio once enough has gathered (a quarter second, or the whole buffer if
// shorter, or whatever is left when nothing plays any more), silence otherwise.
void Mixer::Pull(std::span<float> out) {
    if (!decoder_.joinable()) DecodeHere();
    const std::size_t wanted = out.size() / 2;
    const std::size_t available = queue_.Available();
    const std::size_t resume = std::min(targetFrames_.load(), static_cast<std::size_t>(rate_) / 4);
    std::size_t got = 0;
    if (!starved_ || available >= resume || (!producing_.load() && available > 0)) {
        got = queue_.Pop(out, gain_.load());
        starved_ = got < wanted;
    }
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(2 * got), out.end(), 0.0f);
    wake_.notify_one();
}

}  // namespace drellion
