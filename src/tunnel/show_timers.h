// The show's choreography: a chain of wait and ramp timers (intro, speed presets, shape
// ramps, cycle end), the texture cadence and cross-fade, and the tunnel's motion.
#pragma once

#include <array>
#include <cstdint>

#include "images/texture_list.h"
#include "overlays/overlay_placement.h"
#include "settings/saver_settings.h"
#include "tunnel/random_source.h"
#include "tunnel/scheduler.h"
#include "tunnel/tunnel_state.h"

namespace drellion {

// The key-down table of the show window, indexed by virtual-key code.
using KeyStateTable = std::array<bool, 256>;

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

    // Starts a fade-in (show start and every cycle end).
    void Start_Tunnel();
    // Starts a show cycle; called when a fade-in completes.
    void Start_Show_Cycle();
    // End-of-show reset of speed and shape; stops no timer.
    void Stop_Tunnel();
    // Starts a cross-fade to the next texture when `key` is Enter and one can start.
    void Step_Texture(std::uint8_t key);

    // Timer handlers, named after their timers.
    void TunnnelFadeIN_TimerTimer();
    void Wait_before_Preset_00_TimerTimer();
    void Wait_before_Preset_01_TimerTimer();
    void Preset_01_TimerTimer();
    void Wait_before_Preset_02_TimerTimer();
    void Preset_02_TimerTimer();
    void Wait_before_Preset_03_TimerTimer();
    void Preset_03_TimerTimer();
    void Wait_before_Preset_04_TimerTimer();
    void Preset_04_TimerTimer();
    void Wait_before_Preset_05_TimerTimer();
    void Preset_05_TimerTimer();
    void Wait_before_Preset_06_TimerTimer();
    void Preset_06_TimerTimer();
    void Wait_before_Change_Params_01_TimerTimer();
    void Far_Param_Timer_01Timer();
    void Wait_before_Change_Params_02_TimerTimer();
    void Far_Param_Timer_02Timer();
    void Wait_before_Change_Params_05_TimerTimer();
    void X_Collapse_Timer_01Timer();
    void Wait_before_Change_Params_06_TimerTimer();
    void X_Collapse_Timer_02Timer();
    void Wait_before_Change_Params_07_TimerTimer();
    void Y_Collapse_Timer_01Timer();
    void Wait_before_Change_Params_08_TimerTimer();
    void Y_Collapse_Timer_02Timer();
    void Set_New_texx_TimerTimer();
    void AllTexturesChanger_TimerTimer();
    // Frame-paced handlers take the elapsed time in ticks of their 10 ms period.
    void FluentTexturesBLENDER_TimerTimer(double ticks);
    void Angle_Speed_TimerTimer(double ticks);

    // The timers, for the frame loop (which enables Angle_Speed_Timer) and for tests.
    TimerId TunnnelFadeIN_Timer, Wait_before_Preset_00_Timer;
    TimerId Wait_before_Preset_01_Timer, Preset_01_Timer, Wait_before_Preset_02_Timer, Preset_02_Timer;
    TimerId Wait_before_Preset_03_Timer, Preset_03_Timer, Wait_before_Preset_04_Timer, Preset_04_Timer;
    TimerId Wait_before_Preset_05_Timer, Preset_05_Timer, Wait_before_Preset_06_Timer, Preset_06_Timer;
    TimerId Wait_before_Change_Params_01_Timer, Far_Param_Timer_01, Wait_before_Change_Params_02_Timer,
        Far_Param_Timer_02;
    TimerId Wait_before_Change_Params_05_Timer, X_Collapse_Timer_01, Wait_before_Change_Params_06_Timer,
        X_Collapse_Timer_02;
    TimerId Wait_before_Change_Params_07_Timer, Y_Collapse_Timer_01, Wait_before_Change_Params_08_Timer,
        Y_Collapse_Timer_02;
    TimerId Set_New_texx_Timer, AllTexturesChanger_Timer, FluentTexturesBLENDER_Timer, Angle_Speed_Timer;

    // Working values of the ramps.
    float Speed_Step = 0.0f;
    float Far_Param_Step = 1.0f;
    bool Far_Param_Falling = false;
    float Collapse_Step = 1.0f;

private:
    // |N(sigma)| + c as a float.
    float HalfNormal(double sigma, double c);

    Scheduler& scheduler_;
    ShowContext c_;
};

}  // namespace drellion
