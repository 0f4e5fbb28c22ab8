// The show's choreography: a chain of wait and ramp timers (intro, speed presets, shape
// ramps, cycle end), the texture cadence and cross-fade, and the tunnel's motion.
#pragma once

#include <cstdint>
#include <vector>

#include "images/texture_list.h"
#include "overlays/overlay_placement.h"
#include "settings/saver_settings.h"
#include "tunnel/random_source.h"
#include "tunnel/scheduler.h"
#include "tunnel/shape_animators.h"
#include "tunnel/stage_chain.h"
#include "tunnel/texture_changer.h"
#include "tunnel/tunnel_state.h"

namespace drellion {

// What the timers read and change; all owned by the show.
struct ShowContext {
    TunnelState& Tunnel;
    const TextureList& Textures;
    OverlayPlacement& Overlays;
    const SaverSettings& Settings;
    KeyStateTable& KeyStates;
    RandomSource& Random;
};

// The timers of the show and their handlers, registered on a scheduler.
class ShowTimers {
public:
    ShowTimers(Scheduler& scheduler, ShowContext context);
    ShowTimers(const ShowTimers&) = delete;
    ShowTimers& operator=(const ShowTimers&) = delete;

    // Starts a fade-in (show start and every cycle end).
    void Start_Tunnel();
    // Starts a show cycle; called when a fade-in completes.
    void Start_Show_Cycle();
    // End-of-show reset of speed and shape; stops no timer.
    void Stop_Tunnel();
    // Starts a cross-fade to the next texture when `key` is Enter and one can start.
    void Step_Texture(std::uint8_t key) { changer_.Step_Texture(key); }

    // The stages of the show cycle, from the fade-in to the cycle end.
    const StageChain& Chain() const { return chain_; }

private:
    // The whole cycle's stages in chain order.
    std::vector<Stage> CycleStages();
    // The fade-in: the tint rises by FadeIN_Step a tick; green at full brightness ends it.
    void TunnnelFadeIN_TimerTimer();
    // Places the clock and FPS texts on screen once the first seam ramp has closed the seams.
    void PlaceOverlayTexts();
    // The cycle end: the next texture, a fresh speed, and an unseen fade-in.
    void Set_New_texx_TimerTimer();
    // Moves the tunnel by `ticks` ticks of its 10 ms period.
    void Angle_Speed_TimerTimer(double ticks);

    Scheduler& scheduler_;
    ShowContext c_;
    float Speed_Step = 0.0f;  // per-tick change of Tunnel_Speed in Preset_01_Timer and Preset_02_Timer
    ShapeAnimators shape_;
    // The chain's timers are made before the cadence's, so that a chain timer due at the same
    // moment as the cadence runs first.
    StageChain chain_;
    TextureChanger changer_;

public:
    // The timers the frame loop (which enables Angle_Speed_Timer) and tests reach directly;
    // every stage's timer is Chain().Timer(name).
    TimerId TunnnelFadeIN_Timer, Set_New_texx_Timer;
    TimerId AllTexturesChanger_Timer, FluentTexturesBLENDER_Timer, Angle_Speed_Timer;
};

}  // namespace drellion
