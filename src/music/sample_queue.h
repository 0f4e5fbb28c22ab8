// The decoded audio waiting for the device: a single-producer, single-consumer ring of stereo
// float frames. The decoder thread pushes, the device callback pops, neither ever blocks.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace drellion {

// A ring of `capacity` stereo frames with monotonic write and read counts.
class SampleQueue {
public:
    // An empty ring for `capacity` frames.
    explicit SampleQueue(std::size_t capacity) : data_(2 * capacity), capacity_(capacity) {}

    // Frames the producer may push without touching frames the consumer may still be reading.
    std::size_t Free() const { return capacity_ - static_cast<std::size_t>(written_.load() - read_.load()); }
    // Frames queued and not dropped by Drop (producer side; at most what the consumer sees).
    std::size_t Buffered() const {
        const std::uint64_t start = std::max(read_.load(), dropTo_.load());
        return static_cast<std::size_t>(written_.load() - start);
    }
    // Appends the frames of `frames` (producer; at most Free() of them are taken).
    void Push(std::span<const float> frames) {
        const std::uint64_t written = written_.load(std::memory_order_relaxed);
        const std::size_t count = std::min(frames.size() / 2, Free());
        const std::size_t slot = static_cast<std::size_t>(written % capacity_);
        const std::size_t first = std::min(count, capacity_ - slot);
        std::copy_n(frames.data(), 2 * first, data_.data() + 2 * slot);
        std::copy_n(frames.data() + 2 * first, 2 * (count - first), data_.data());
        written_.store(written + count, std::memory_order_release);
    }
    // Marks everything pushed so far as dropped: the consumer skips it (producer side).
    void Drop() { dropTo_.store(written_.load(std::memory_order_relaxed), std::memory_order_release); }

    // Frames the consumer can pop now, after skipping dropped ones.
    std::size_t Available() {
        SkipDropped();
        return static_cast<std::size_t>(written_.load(std::memory_order_acquire) - read_.load(std::memory_order_relaxed));
    }
    // Pops up to out.size() / 2 frames times `gain` into `out`; returns how many (consumer).
    std::size_t Pop(std::span<float> out, float gain) {
        const std::size_t count = std::min(out.size() / 2, Available());
        const std::uint64_t read = read_.load(std::memory_order_relaxed);
        const std::size_t slot = static_cast<std::size_t>(read % capacity_);
        const std::size_t first = std::min(count, capacity_ - slot);
        std::transform(data_.begin() + static_cast<std::ptrdiff_t>(2 * slot),
                       data_.begin() + static_cast<std::ptrdiff_t>(2 * (slot + first)), out.begin(),
                       [gain](float x) { return x * gain; });
        std::transform(data_.begin(), data_.begin() + static_cast<std::ptrdiff_t>(2 * (count - first)),
                       out.begin() + static_cast<std::ptrdiff_t>(2 * first), [gain](float x) { return x * gain; });
        read_.store(read + count, std::memory_order_release);
        return count;
    }

private:
    // Moves the read count past dropped frames (consumer).
    void SkipDropped() {
        const std::uint64_t dropTo = dropTo_.load(std::memory_order_acquire);
        if (dropTo > read_.load(std::memory_order_relaxed)) read_.store(dropTo, std::memory_order_release);
    }

    std::vector<float> data_;
    std::size_t capacity_;
    std::atomic<std::uint64_t> written_{0};
    std::atomic<std::uint64_t> read_{0};
    std::atomic<std::uint64_t> dropTo_{0};
};

}  // namespace drellion
