// Texture changes: the cadence timer that asks for the next texture every 5 to 15 seconds, and
// the two-layer cross-fade with the slots taking turns.
#pragma once

#include <array>
#include <cstdint>

#include "images/texture_list.h"
#include "tunnel/random_source.h"
#include "tunnel/scheduler.h"
#include "tunnel/tunnel_state.h"

namespace drellion {

// The key-down table of the show window, indexed by virtual-key code.
using KeyStateTable = std::array<bool, 256>;

// The cadence and cross-fade timers and the entry that starts a cross-fade.
class TextureChanger {
public:
    // Registers AllTexturesChanger_Timer and FluentTexturesBLENDER_Timer on `scheduler`.
    TextureChanger(Scheduler& scheduler, TunnelState& tunnel, const TextureList& textures, KeyStateTable& keyStates,
                   RandomSource& random);
    TextureChanger(const TextureChanger&) = delete;
    TextureChanger& operator=(const TextureChanger&) = delete;

    // Starts a cross-fade to the next texture when `key` is Enter and one can start.
    void Step_Texture(std::uint8_t key);
    // The cadence: asks for the next texture and re-arms itself with 5000 + U(10000) ms.
    void AllTexturesChanger_TimerTimer();
    // Advances the running cross-fade by `ticks` ticks of its 10 ms period.
    void FluentTexturesBLENDER_TimerTimer(double ticks);

    TimerId AllTexturesChanger_Timer;
    TimerId FluentTexturesBLENDER_Timer;

private:
    Scheduler& scheduler_;
    TunnelState& tunnel_;
    const TextureList& textures_;
    KeyStateTable& keyStates_;
    RandomSource& random_;
};

}  // namespace drellion
