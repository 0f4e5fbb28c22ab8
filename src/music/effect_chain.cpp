// Attaching effects, handing their parameters over, and running them in order.
#include "music/effect_chain.h"

#include <algorithm>

#include "music/peaking_equaliser.h"
#include "music/reverb.h"

namespace drellion {
namespace {

// A new effect of `type` with `params`.
std::unique_ptr<StereoEffect> MakeEffect(int type, int rate, const EffectParameters& params) {
    if (type == FxTypeParamEq) return std::make_unique<PeakingEqualiser>(rate, std::get<EqParams>(params));
    return std::make_unique<Reverb>(rate, std::get<ReverbParams>(params));
}

}  // namespace

// Inserts the effect after every one of higher or equal priority.
int EffectChain::Add(int type, int priority) {
    if (type != FxTypeParamEq && type != FxTypeReverb) return -1;
    const EffectParameters params =
        type == FxTypeParamEq ? EffectParameters{DefaultEqParams} : EffectParameters{DefaultReverbParams};
    const std::lock_guard lock(mutex_);
    const int id = nextId_++;
    const auto place = std::find_if(slots_.begin(), slots_.end(), [priority](const Slot& s) { return s.priority < priority; });
    slots_.insert(place, Slot{id, type, priority, params, nextVersion_++});
    changes_.fetch_add(1, std::memory_order_release);
    return id;
}

// Stores the parameters for the decoder thread to pick up.
bool EffectChain::SetParameters(int id, const EffectParameters& params) {
    const std::lock_guard lock(mutex_);
    const auto slot = std::find_if(slots_.begin(), slots_.end(), [id](const Slot& s) { return s.id == id; });
    if (slot == slots_.end()) return false;
    if ((slot->type == FxTypeParamEq) != std::holds_alternative<EqParams>(params)) return false;
    slot->params = params;
    slot->version = nextVersion_++;
    changes_.fetch_add(1, std::memory_order_release);
    return true;
}

// Rebuilds the running list in slot order, keeping each effect's sound and reconfiguring only
// those whose parameters changed.
void EffectChain::Synchronise() {
    std::vector<Slot> slots;
    {
        const std::lock_guard lock(mutex_);
        slots = slots_;
        seenChanges_ = changes_.load(std::memory_order_acquire);
    }
    std::vector<Live> next;
    next.reserve(slots.size());
    for (const Slot& slot : slots) {
        const auto old = std::find_if(live_.begin(), live_.end(), [&](const Live& l) { return l.id == slot.id; });
        if (old == live_.end()) {
            next.push_back(Live{slot.id, slot.version, MakeEffect(slot.type, rate_, slot.params)});
            continue;
        }
        if (old->version != slot.version) old->effect->Configure(slot.params);
        old->version = slot.version;
        next.push_back(std::move(*old));
    }
    live_ = std::move(next);
}

// Picks up changes, then runs the effects in order.
void EffectChain::Process(std::span<float> frames) {
    if (changes_.load(std::memory_order_acquire) != seenChanges_) Synchronise();
    for (Live& live : live_) live.effect->Process(frames);
}

}  // namespace drellion
