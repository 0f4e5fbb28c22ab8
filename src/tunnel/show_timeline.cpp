// The chain of the show cycle: fade-in, seam ramp, the six speed presets and the cycle end.
#include <cmath>

#include "tunnel/show_timers.h"

namespace drellion {

// Drives the show as a ring of timers in which a step's handler disables its own timer and then
// enables or arms the next one. A fade-in starts a cycle, V_Coord ramps to 1, and six pairs of a
// one-shot wait and a ramp then move Tunnel_Speed before the shape timers take over.
// Set_New_texx_TimerTimer closes the ring by starting another fade-in. The first two waits hand
// their ramps a step through Speed_Step, so a wait has to run before its ramp.
ShowTimers::ShowTimers(Scheduler& scheduler, ShowContext context) : scheduler_(scheduler), c_(context) {
    Scheduler& s = scheduler_;
    TunnnelFadeIN_Timer = s.Add("TunnnelFadeIN_Timer", 25, [this] { TunnnelFadeIN_TimerTimer(); });
    Wait_before_Preset_00_Timer = s.Add("Wait_before_Preset_00_Timer", 30, [this] { Wait_before_Preset_00_TimerTimer(); });
    Wait_before_Preset_01_Timer = s.Add("Wait_before_Preset_01_Timer", 2000, [this] { Wait_before_Preset_01_TimerTimer(); });
    Preset_01_Timer = s.Add("Preset_01_Timer", 100, [this] { Preset_01_TimerTimer(); });
    Wait_before_Preset_02_Timer = s.Add("Wait_before_Preset_02_Timer", 2000, [this] { Wait_before_Preset_02_TimerTimer(); });
    Preset_02_Timer = s.Add("Preset_02_Timer", 100, [this] { Preset_02_TimerTimer(); });
    Wait_before_Preset_03_Timer = s.Add("Wait_before_Preset_03_Timer", 2000, [this] { Wait_before_Preset_03_TimerTimer(); });
    Preset_03_Timer = s.Add("Preset_03_Timer", 100, [this] { Preset_03_TimerTimer(); });
    Wait_before_Preset_04_Timer = s.Add("Wait_before_Preset_04_Timer", 2000, [this] { Wait_before_Preset_04_TimerTimer(); });
    Preset_04_Timer = s.Add("Preset_04_Timer", 100, [this] { Preset_04_TimerTimer(); });
    Wait_before_Preset_05_Timer = s.Add("Wait_before_Preset_05_Timer", 2000, [this] { Wait_before_Preset_05_TimerTimer(); });
    Preset_05_Timer = s.Add("Preset_05_Timer", 100, [this] { Preset_05_TimerTimer(); });
    Wait_before_Preset_06_Timer = s.Add("Wait_before_Preset_06_Timer", 2000, [this] { Wait_before_Preset_06_TimerTimer(); });
    Preset_06_Timer = s.Add("Preset_06_Timer", 100, [this] { Preset_06_TimerTimer(); });
    Wait_before_Change_Params_01_Timer =
        s.Add("Wait_before_Change_Params_01_Timer", 2000, [this] { Wait_before_Change_Params_01_TimerTimer(); });
    Far_Param_Timer_01 = s.Add("Far_Param_Timer_01", 100, [this] { Far_Param_Timer_01Timer(); });
    Wait_before_Change_Params_02_Timer =
        s.Add("Wait_before_Change_Params_02_Timer", 2000, [this] { Wait_before_Change_Params_02_TimerTimer(); });
    Far_Param_Timer_02 = s.Add("Far_Param_Timer_02", 100, [this] { Far_Param_Timer_02Timer(); });
    Wait_before_Change_Params_05_Timer =
        s.Add("Wait_before_Change_Params_05_Timer", 2000, [this] { Wait_before_Change_Params_05_TimerTimer(); });
    X_Collapse_Timer_01 = s.Add("X_Collapse_Timer_01", 100, [this] { X_Collapse_Timer_01Timer(); });
    Wait_before_Change_Params_06_Timer =
        s.Add("Wait_before_Change_Params_06_Timer", 2000, [this] { Wait_before_Change_Params_06_TimerTimer(); });
    X_Collapse_Timer_02 = s.Add("X_Collapse_Timer_02", 100, [this] { X_Collapse_Timer_02Timer(); });
    Wait_before_Change_Params_07_Timer =
        s.Add("Wait_before_Change_Params_07_Timer", 2000, [this] { Wait_before_Change_Params_07_TimerTimer(); });
    Y_Collapse_Timer_01 = s.Add("Y_Collapse_Timer_01", 100, [this] { Y_Collapse_Timer_01Timer(); });
    Wait_before_Change_Params_08_Timer =
        s.Add("Wait_before_Change_Params_08_Timer", 2000, [this] { Wait_before_Change_Params_08_TimerTimer(); });
    Y_Collapse_Timer_02 = s.Add("Y_Collapse_Timer_02", 100, [this] { Y_Collapse_Timer_02Timer(); });
    Set_New_texx_Timer = s.Add("Set_New_texx_Timer", 100, [this] { Set_New_texx_TimerTimer(); });
    // Added after the chain's timers, so that a chain timer due at the same moment runs first.
    AllTexturesChanger_Timer = s.Add("AllTexturesChanger_Timer", 4000, [this] { AllTexturesChanger_TimerTimer(); });
    FluentTexturesBLENDER_Timer =
        s.AddFramePaced("FluentTexturesBLENDER_Timer", 1, [this](double t) { FluentTexturesBLENDER_TimerTimer(t); });
    // A frame-paced handler is passed a tick count, so the angle advances by speed times ticks
    // however unevenly the frames arrive.
    Angle_Speed_Timer = s.AddFramePaced("Angle_Speed_Timer", 1, [this](double t) { Angle_Speed_TimerTimer(t); });
}

// Folding the sign away makes c the floor: a draw of -0.004 with c = 0.01 gives 0.014. For a ramp
// step that floor guarantees progress on every tick.
float ShowTimers::HalfNormal(double sigma, double c) {
    return static_cast<float>(std::fabs(c_.Random.N(sigma)) + c);
}

// From 50 in steps of 2, green reaches 254 after 102 ticks and the 103rd ends the fade-in, about
// two seconds at 20 ms. FadeIN_Tint_On is not touched here, so once a fade-in has cleared it,
// later ones run without turning it back on.
void ShowTimers::Start_Tunnel() {
    c_.Tunnel.FadeIN_Red = c_.Tunnel.FadeIN_Green = c_.Tunnel.FadeIN_Blue = 50;
    c_.Tunnel.FadeIN_Step = 2;
    scheduler_.Arm(TunnnelFadeIN_Timer, 20);
}

void ShowTimers::TunnnelFadeIN_TimerTimer() {
    TunnelState& t = c_.Tunnel;
    // Red, then blue, then green; green reaching full brightness ends the fade-in.
    for (std::uint8_t* channel : {&t.FadeIN_Red, &t.FadeIN_Blue}) {
        *channel = *channel > 253 ? 255 : static_cast<std::uint8_t>(*channel + t.FadeIN_Step);
    }
    // Testing before adding keeps the 8-bit channel from wrapping: 253 + 2 still fits, while 254 +
    // 2 would become 0. A step above 2 would need a lower bound.
    if (t.FadeIN_Green > 253) {
        t.FadeIN_Green = 255;
        t.FadeIN_Tint_On = false;
        // Without this, green would stay at 255 and every further tick would start another cycle.
        scheduler_.Disable(TunnnelFadeIN_Timer);
        Start_Show_Cycle();
    } else {
        t.FadeIN_Green = static_cast<std::uint8_t>(t.FadeIN_Green + t.FadeIN_Step);
    }
}

void ShowTimers::Start_Show_Cycle() {
    c_.Random.Reseed();
    // Must come before the next line, which would otherwise arm the changer with no other texture
    // to change to. Nothing here sets the flag back to true.
    if (c_.Textures.Texture_Count <= 1) c_.Tunnel.Auto_Textures = false;
    if (c_.Tunnel.Auto_Textures) scheduler_.Arm(AllTexturesChanger_Timer, 7000 + c_.Random.U(5000));
    scheduler_.Enable(Wait_before_Preset_00_Timer);
}

// A rise from 0.8 takes about 20 ticks. When V_Coord is already 1, the first tick reaches 1.01 and
// ends the ramp at once.
void ShowTimers::Wait_before_Preset_00_TimerTimer() {
    c_.Tunnel.V_Coord += 0.01f;
    if (c_.Tunnel.V_Coord < 1.0f) return;
    scheduler_.Disable(Wait_before_Preset_00_Timer);
    // Drops the overshoot, which would otherwise grow by 0.01 with each cycle.
    c_.Tunnel.V_Coord = 1.0f;
    c_.Overlays.Clock_Text_X = c_.Settings.Clock12h ? 0.23f : 0.32f;
    if (c_.Settings.ShowFps) c_.Overlays.FPS_Text_X = -0.54f;
    // With a Show_Pause of 5000 to 20000 ms, the opening speed holds for 35 to 50 seconds.
    scheduler_.Arm(Wait_before_Preset_01_Timer, c_.Random.Show_Pause() + 30000);
}

void ShowTimers::Wait_before_Preset_01_TimerTimer() {
    scheduler_.Disable(Wait_before_Preset_01_Timer);
    // Drawn once here, so the ramp keeps one pace throughout; it has to be set before the ramp is
    // enabled.
    Speed_Step = HalfNormal(0.01, 0.01);
    scheduler_.Enable(Preset_01_Timer);
}

void ShowTimers::Preset_01_TimerTimer() {
    c_.Tunnel.Tunnel_Speed -= Speed_Step;
    // The bound is redrawn on each tick, so the end speed varies. At -0.32 a draw of 0.05 puts the
    // bound at -0.35 and the ramp goes on; at -0.34 a draw of 0.01 puts it at -0.31 and the ramp
    // ends, leaving the speed at -0.34.
    if (c_.Tunnel.Tunnel_Speed > -0.3f - static_cast<float>(std::fabs(c_.Random.N(0.1)))) return;
    scheduler_.Disable(Preset_01_Timer);
    scheduler_.Arm(Wait_before_Preset_02_Timer, c_.Random.Show_Pause() + 2000);
}

void ShowTimers::Wait_before_Preset_02_TimerTimer() {
    scheduler_.Disable(Wait_before_Preset_02_Timer);
    // Positive again, because Preset_02_TimerTimer adds the step where Preset_01_TimerTimer
    // subtracts it.
    Speed_Step = HalfNormal(0.005, 0.01);
    scheduler_.Enable(Preset_02_Timer);
}

void ShowTimers::Preset_02_TimerTimer() {
    c_.Tunnel.Tunnel_Speed += Speed_Step;
    if (c_.Tunnel.Tunnel_Speed < 0.0f) return;
    // Replaces whatever the last step overshot to, so the crawl has the same speed in every cycle.
    c_.Tunnel.Tunnel_Speed = 0.05f;
    scheduler_.Disable(Preset_02_Timer);
    scheduler_.Arm(Wait_before_Preset_03_Timer, 1500 + c_.Random.U(3500));
}

// Draws no step, since the ramp it enables moves by a constant.
void ShowTimers::Wait_before_Preset_03_TimerTimer() {
    scheduler_.Disable(Wait_before_Preset_03_Timer);
    scheduler_.Enable(Preset_03_Timer);
}

// From 0.05 to 0.45 takes about 80 ticks, or 8 seconds. The speed is not pinned at the end, so
// Preset_04_TimerTimer starts from wherever this stops.
void ShowTimers::Preset_03_TimerTimer() {
    c_.Tunnel.Tunnel_Speed += 0.005f;
    if (c_.Tunnel.Tunnel_Speed < 0.45f) return;
    scheduler_.Disable(Preset_03_Timer);
    scheduler_.Arm(Wait_before_Preset_04_Timer, c_.Random.Show_Pause() + 5000);
}

void ShowTimers::Wait_before_Preset_04_TimerTimer() {
    scheduler_.Disable(Wait_before_Preset_04_Timer);
    scheduler_.Enable(Preset_04_Timer);
}

// About 45 ticks bring 0.45 down to standstill, and the speed is then set slightly positive so the
// tunnel keeps moving forwards.
void ShowTimers::Preset_04_TimerTimer() {
    c_.Tunnel.Tunnel_Speed -= 0.01f;
    if (c_.Tunnel.Tunnel_Speed > 0.0f) return;
    c_.Tunnel.Tunnel_Speed = 0.02f;
    scheduler_.Disable(Preset_04_Timer);
    scheduler_.Arm(Wait_before_Preset_05_Timer, 1500 + c_.Random.U(3500));
}

void ShowTimers::Wait_before_Preset_05_TimerTimer() {
    scheduler_.Disable(Wait_before_Preset_05_Timer);
    scheduler_.Enable(Preset_05_Timer);
}

// From 0.02 to 0.3 takes about 56 ticks.
void ShowTimers::Preset_05_TimerTimer() {
    c_.Tunnel.Tunnel_Speed += 0.005f;
    if (c_.Tunnel.Tunnel_Speed < 0.3f) return;
    scheduler_.Disable(Preset_05_Timer);
    scheduler_.Arm(Wait_before_Preset_06_Timer, c_.Random.Show_Pause() + 2000);
}

void ShowTimers::Wait_before_Preset_06_TimerTimer() {
    scheduler_.Disable(Wait_before_Preset_06_Timer);
    scheduler_.Enable(Preset_06_Timer);
}

void ShowTimers::Preset_06_TimerTimer() {
    c_.Tunnel.Tunnel_Speed -= 0.01f;
    // Preset_05_TimerTimer stops at or just above 0.3, so one step normally satisfies this: 0.302
    // - 0.01 = 0.292. The new speed, at least 0.25, then lasts through the shape chain.
    if (c_.Tunnel.Tunnel_Speed > 0.3f) return;
    c_.Tunnel.Tunnel_Speed = HalfNormal(0.25, 0.25);
    scheduler_.Disable(Preset_06_Timer);
    scheduler_.Arm(Wait_before_Change_Params_01_Timer, c_.Random.Show_Pause() + 2000);
}

void ShowTimers::Set_New_texx_TimerTimer() {
    scheduler_.Disable(Set_New_texx_Timer);
    // 13 is the Enter key code, so the cycle end changes texture by the same path as a key press.
    Step_Texture(13);
    // One outcome of U(3) selects the slower range, from 0.15 up; the others give 0.25 or more.
    c_.Tunnel.Tunnel_Speed = c_.Random.U(3) == 2 ? HalfNormal(0.15, 0.15) : HalfNormal(0.3, 0.25);
    Start_Tunnel();
}

// Restores the values the ramps come to rest at: 12 for both collapses and 1 for V_Coord. A ramp
// still enabled carries on from these on its next tick, and Far_Param keeps its value.
void ShowTimers::Stop_Tunnel() {
    c_.Tunnel.Tunnel_Speed = 0.3f;
    c_.Tunnel.V_Coord = 1.0f;
    c_.Tunnel.X_Collapse = 12.0f;
    c_.Tunnel.Y_Collapse = 12.0f;
}

}  // namespace drellion
