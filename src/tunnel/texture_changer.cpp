// Texture changes: the cadence timer and the two-layer cross-fade, slots taking turns.
#include "tunnel/texture_changer.h"

namespace drellion {

TextureChanger::TextureChanger(Scheduler& scheduler, TunnelState& tunnel, const TextureList& textures,
                               KeyStateTable& keyStates, RandomSource& random)
    : AllTexturesChanger_Timer(
          scheduler.Add("AllTexturesChanger_Timer", 4000, [this] { AllTexturesChanger_TimerTimer(); })),
      FluentTexturesBLENDER_Timer(scheduler.AddFramePaced(
          "FluentTexturesBLENDER_Timer", 1, [this](double ticks) { FluentTexturesBLENDER_TimerTimer(ticks); })),
      scheduler_(scheduler),
      tunnel_(tunnel),
      textures_(textures),
      keyStates_(keyStates),
      random_(random) {}

void TextureChanger::Step_Texture(std::uint8_t key) {
    if (key != 0) keyStates_[key] = true;
    TunnelState& t = tunnel_;
    // A picture still on its way to the GPU cannot be faded in: the request goes like one
    // that comes while a cross-fade runs.
    const int next = t.Texture_Pos + 1 > textures_.Texture_Count ? 1 : t.Texture_Pos + 1;
    if (t.Blend_Idle && textures_.Texture_Count > 1 && keyStates_[13] && textures_.IsUploaded(next)) {
        t.Tunnel_Speed *= 1.1f;
        t.Blend_Idle = false;
        if (t.Layer_A_On) t.Layer_B_On = true;
        if (t.Layer_B_On) t.Layer_A_On = true;
        t.Texture_Pos = next;
        t.Fade_Into_B = !t.Fade_Into_B;
        t.Blend_Factor = t.Fade_Into_B ? 1.0f : 0.0f;
        (t.Fade_Into_B ? t.Texture_B : t.Texture_A) = textures_.Id(t.Texture_Pos);
        t.Blend_Step = 0.045f / static_cast<float>(random_.U(15) + 1);
        scheduler_.Enable(FluentTexturesBLENDER_Timer);
    }
    if (key != 0) keyStates_[key] = false;
}

void TextureChanger::FluentTexturesBLENDER_TimerTimer(double ticks) {
    TunnelState& t = tunnel_;
    const float change = static_cast<float>(t.Blend_Step * ticks);
    // The incoming slot's factor runs to its end; then the old layer goes off and both slots
    // name the texture on show.
    if (t.Fade_Into_B) {
        t.Blend_Factor -= change;
        if (t.Blend_Factor > 0.0f) return;
        t.Layer_A_On = false;
        t.Texture_A = t.Texture_B;
        t.Blend_Factor = 1.0f;
    } else {
        t.Blend_Factor += change;
        if (t.Blend_Factor < 1.0f) return;
        t.Layer_B_On = false;
        t.Texture_B = t.Texture_A;
        t.Blend_Factor = 0.0f;
    }
    scheduler_.Disable(FluentTexturesBLENDER_Timer);
    t.Tunnel_Speed /= 1.1f;
    t.Blend_Idle = true;
}

void TextureChanger::AllTexturesChanger_TimerTimer() {
    scheduler_.Disable(AllTexturesChanger_Timer);
    scheduler_.SetInterval(AllTexturesChanger_Timer, 5000 + random_.U(10000));
    if (textures_.Texture_Count > 1) Step_Texture(13);
    scheduler_.Enable(AllTexturesChanger_Timer);
}

}  // namespace drellion
