// Texture changes: the cadence timer and the two-layer cross-fade, slots taking turns.
#include "tunnel/show_timers.h"

namespace drellion {

void ShowTimers::Step_Texture(std::uint8_t key) {
    if (key != 0) c_.KeyStates[key] = true;
    TunnelState& t = c_.Tunnel;
    if (t.Blend_Idle && c_.Textures.Texture_Count > 1 && c_.KeyStates[13]) {
        t.Tunnel_Speed *= 1.1f;
        t.Blend_Idle = false;
        if (t.Layer_A_On) t.Layer_B_On = true;
        if (t.Layer_B_On) t.Layer_A_On = true;
        t.Texture_Pos += 1;
        if (t.Texture_Pos > c_.Textures.Texture_Count) t.Texture_Pos = 1;
        t.Fade_Into_B = !t.Fade_Into_B;
        t.Blend_Factor = t.Fade_Into_B ? 1.0f : 0.0f;
        (t.Fade_Into_B ? t.Texture_B : t.Texture_A) = c_.Textures.Id(t.Texture_Pos);
        t.Blend_Step = 0.045f / static_cast<float>(c_.Random.U(15) + 1);
        scheduler_.Enable(FluentTexturesBLENDER_Timer);
    }
    if (key != 0) c_.KeyStates[key] = false;
}

void ShowTimers::FluentTexturesBLENDER_TimerTimer(double ticks) {
    TunnelState& t = c_.Tunnel;
    const float change = static_cast<float>(t.Blend_Step * ticks);
    if (t.Fade_Into_B) {
        t.Blend_Factor -= change;
        if (t.Blend_Factor > 0.0f) return;
        scheduler_.Disable(FluentTexturesBLENDER_Timer);
        t.Tunnel_Speed /= 1.1f;
        t.Layer_A_On = false;
        t.Texture_A = t.Texture_B;
        t.Blend_Factor = 1.0f;
    } else {
        t.Blend_Factor += change;
        if (t.Blend_Factor < 1.0f) return;
        scheduler_.Disable(FluentTexturesBLENDER_Timer);
        t.Tunnel_Speed /= 1.1f;
        t.Layer_B_On = false;
        t.Texture_B = t.Texture_A;
        t.Blend_Factor = 0.0f;
    }
    t.Blend_Idle = true;
}

void ShowTimers::AllTexturesChanger_TimerTimer() {
    scheduler_.Disable(AllTexturesChanger_Timer);
    scheduler_.SetInterval(AllTexturesChanger_Timer, 5000 + c_.Random.U(10000));
    if (c_.Textures.Texture_Count > 1) Step_Texture(13);
    scheduler_.Enable(AllTexturesChanger_Timer);
}

}  // namespace drellion
