// The show cycle as one chain of stages: fade-in, seam ramp, the six speed presets, the shape
// chain and the cycle end; and the tunnel's motion alongside.
#include "tunnel/show_timers.h"

#include <utility>

namespace drellion {

ShowTimers::ShowTimers(Scheduler& scheduler, ShowContext context)
    : scheduler_(scheduler),
      c_(context),
      chain_(scheduler, context.Random, CycleStages()),
      changer_(scheduler, context.Tunnel, context.Textures, context.KeyStates, context.Random),
      TunnnelFadeIN_Timer(chain_.Timer("TunnnelFadeIN_Timer")),
      Set_New_texx_Timer(chain_.Timer("Set_New_texx_Timer")),
      AllTexturesChanger_Timer(changer_.AllTexturesChanger_Timer),
      FluentTexturesBLENDER_Timer(changer_.FluentTexturesBLENDER_Timer),
      Angle_Speed_Timer(scheduler.AddFramePaced("Angle_Speed_Timer", 1,
                                                [this](double ticks) { Angle_Speed_TimerTimer(ticks); })) {}

std::vector<Stage> ShowTimers::CycleStages() {
    TunnelState& t = c_.Tunnel;
    float& speed = t.Tunnel_Speed;
    constexpr Delay pause = ShowPausePlus(2000);
    constexpr Delay shortPause = UniformMs(1500, 3500);
    std::vector<Stage> stages = {
        Custom("TunnnelFadeIN_Timer", 25, "Wait_before_Preset_00_Timer", [this] { TunnnelFadeIN_TimerTimer(); }),

        // The seams close (V_Coord rises from 0.8 in the first cycle, is 1 already later), then
        // the clock and FPS texts come on screen.
        Ramp("Wait_before_Preset_00_Timer", 30, t.V_Coord, Plus(0.01f), AtLeast(1.0f))
            .EndsWith(Fixed(1.0f))
            .Then([this] { PlaceOverlayTexts(); })
            .Arms("Wait_before_Preset_01_Timer", ShowPausePlus(30000)),

        // Slow down, pass standstill and fly backwards, down to a bound drawn afresh on every
        // tick (−0.3 or lower).
        Wait("Wait_before_Preset_01_Timer", 2000, "Preset_01_Timer").Sets(Speed_Step, HalfNormalPlus(0.01, 0.01)),
        Ramp("Preset_01_Timer", 100, speed, Minus(&Speed_Step), AtMost(MinusHalfNormal(-0.3f, 0.1)))
            .Arms("Wait_before_Preset_02_Timer", pause),

        // Brake to standstill, then crawl forwards at 0.05.
        Wait("Wait_before_Preset_02_Timer", 2000, "Preset_02_Timer").Sets(Speed_Step, HalfNormalPlus(0.005, 0.01)),
        Ramp("Preset_02_Timer", 100, speed, Plus(&Speed_Step), AtLeast(0.0f))
            .EndsWith(Fixed(0.05f))
            .Arms("Wait_before_Preset_03_Timer", shortPause),

        // Accelerate to 0.45 and cruise.
        Wait("Wait_before_Preset_03_Timer", 2000, "Preset_03_Timer"),
        Ramp("Preset_03_Timer", 100, speed, Plus(0.005f), AtLeast(0.45f))
            .Arms("Wait_before_Preset_04_Timer", ShowPausePlus(5000)),

        // Slow to standstill, then crawl at 0.02.
        Wait("Wait_before_Preset_04_Timer", 2000, "Preset_04_Timer"),
        Ramp("Preset_04_Timer", 100, speed, Minus(0.01f), AtMost(0.0f))
            .EndsWith(Fixed(0.02f))
            .Arms("Wait_before_Preset_05_Timer", shortPause),

        // Accelerate to 0.3 and cruise.
        Wait("Wait_before_Preset_05_Timer", 2000, "Preset_05_Timer"),
        Ramp("Preset_05_Timer", 100, speed, Plus(0.005f), AtLeast(0.3f)).Arms("Wait_before_Preset_06_Timer", pause),

        // Settle at 0.3 (usually on the first tick) and take a new cruising speed for the shape
        // chain.
        Wait("Wait_before_Preset_06_Timer", 2000, "Preset_06_Timer"),
        Ramp("Preset_06_Timer", 100, speed, Minus(0.01f), AtMost(0.3f))
            .EndsWith(HalfNormalPlus(0.25, 0.25))
            .Arms("Wait_before_Change_Params_01_Timer", pause),
    };
    for (Stage& stage : shape_.Stages(t)) stages.push_back(std::move(stage));
    stages.push_back(
        Custom("Set_New_texx_Timer", 100, "TunnnelFadeIN_Timer", [this] { Set_New_texx_TimerTimer(); }));
    return stages;
}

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
    if (t.FadeIN_Green > 253) {
        t.FadeIN_Green = 255;
        t.FadeIN_Tint_On = false;
        scheduler_.Disable(TunnnelFadeIN_Timer);
        Start_Show_Cycle();
    } else {
        t.FadeIN_Green = static_cast<std::uint8_t>(t.FadeIN_Green + t.FadeIN_Step);
    }
}

void ShowTimers::Start_Show_Cycle() {
    c_.Random.Reseed();
    if (c_.Textures.Texture_Count <= 1) c_.Tunnel.Auto_Textures = false;
    if (c_.Tunnel.Auto_Textures) scheduler_.Arm(AllTexturesChanger_Timer, 7000 + c_.Random.U(5000));
    scheduler_.Enable(chain_.Timer("Wait_before_Preset_00_Timer"));
}

void ShowTimers::PlaceOverlayTexts() {
    c_.Overlays.Clock_Text_X = c_.Settings.Clock12h ? 0.23f : 0.32f;
    if (c_.Settings.ShowFps) c_.Overlays.FPS_Text_X = -0.54f;
}

void ShowTimers::Set_New_texx_TimerTimer() {
    scheduler_.Disable(Set_New_texx_Timer);
    Step_Texture(13);
    const Draw speed = c_.Random.U(3) == 2 ? HalfNormalPlus(0.15, 0.15) : HalfNormalPlus(0.3, 0.25);
    c_.Tunnel.Tunnel_Speed = speed.Take(c_.Random);
    Start_Tunnel();
}

void ShowTimers::Angle_Speed_TimerTimer(double ticks) {
    c_.Tunnel.Tunnel_Angle += static_cast<float>(c_.Tunnel.Tunnel_Speed * ticks);
}

void ShowTimers::Stop_Tunnel() {
    c_.Tunnel.Tunnel_Speed = 0.3f;
    c_.Tunnel.V_Coord = 1.0f;
    c_.Tunnel.X_Collapse = 12.0f;
    c_.Tunnel.Y_Collapse = 12.0f;
}

}  // namespace drellion
