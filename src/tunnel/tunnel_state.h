// The variables that drive the tunnel: motion, shape, fade-in tint and the two texture layers.
#pragma once

#include <cstdint>

#include "images/texture_name.h"

namespace drellion {

// Everything the drawing reads and the show's timers change; one per run.
struct TunnelState {
    // Motion: the phase bends the path and scrolls the texture; it is never wrapped.
    float Tunnel_Angle = 0.0f;
    float Tunnel_Speed = 0.0f;

    // Shape: ring n lies at depth -n * Far_Param with radii 3 - n / X_Collapse (and Y).
    float Far_Param = 1.0f;
    float X_Collapse = 12.0f;
    float Y_Collapse = 12.0f;
    float V_Coord = 0.8f;  // below 1 every band shows a seam

    // Fade-in tint of the first fade-in.
    std::uint8_t FadeIN_Red = 0;
    std::uint8_t FadeIN_Green = 0;
    std::uint8_t FadeIN_Blue = 0;
    std::uint8_t FadeIN_Step = 1;
    bool FadeIN_Tint_On = true;

    // Texture layers: slot A and slot B with the same geometry.
    TextureName Texture_A = 0;
    TextureName Texture_B = 0;
    int Texture_Pos = 1;  // 1-based position in the texture list of the texture chosen last
    bool Layer_A_On = true;
    bool Layer_B_On = false;
    float Blend_Factor = 1.0f;
    float Blend_Step = 0.5f;
    bool Blend_Idle = true;
    bool Fade_Into_B = false;
    bool Auto_Textures = true;
};

}  // namespace drellion
