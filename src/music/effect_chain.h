// A channel's effects in processing order (higher priority first, then order of attachment).
// The GUI thread attaches effects and sets parameters; the decoder thread processes audio with
// them and picks the changes up at its next block without the GUI waiting for it.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "music/stereo_effect.h"

namespace drellion {

// The effects of one channel.
class EffectChain {
public:
    // A chain for audio at `rate` Hz.
    explicit EffectChain(int rate) : rate_(rate) {}

    // Attaches an effect of `type` (FxTypeParamEq or FxTypeReverb) at `priority` with the type's
    // default parameters; its number in the chain, or -1 for an unknown type.
    int Add(int type, int priority);
    // Sets the parameters of effect `id`; false when it does not exist or is of the other type.
    bool SetParameters(int id, const EffectParameters& params);
    // Runs the block through every effect in order (decoder thread).
    void Process(std::span<float> frames);

private:
    // An effect as the GUI thread sees it.
    struct Slot {
        int id;
        int type;
        int priority;
        EffectParameters params;
        std::uint64_t version;
    };
    // An effect as the decoder thread runs it.
    struct Live {
        int id;
        std::uint64_t version;
        std::unique_ptr<StereoEffect> effect;
    };

    // Brings the running effects in line with the slots (decoder thread).
    void Synchronise();

    int rate_;
    std::mutex mutex_;                         // guards slots_, nextId_ and nextVersion_
    std::vector<Slot> slots_;
    int nextId_ = 0;
    std::uint64_t nextVersion_ = 1;
    std::atomic<std::uint64_t> changes_{0};    // bumped on every change of slots_
    std::uint64_t seenChanges_ = 0;            // decoder thread only
    std::vector<Live> live_;                   // decoder thread only
};

}  // namespace drellion
