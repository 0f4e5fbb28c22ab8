// Height → normal → light: turns a height field into diffuse and specular terms, light from the upper left.
#pragma once

#include "canvas.h"

namespace gen::pic {

// The light reaching one pixel of a shaded height field.
struct Light {
    float Diffuse = 1;   // Lambert term, 1 on a flat surface, up to about 1.7 on slopes facing the light
    float Specular = 0;  // Blinn-Phong highlight, 0..1
    float Slope = 0;     // steepness of the surface, 0 flat .. 1 vertical
};

// The lighting of every pixel of `height` (heights in pixels times `relief`), with a Blinn-Phong
// exponent of `shininess`; the light comes from the upper left and a little from the front.
std::vector<Light> ShadeHeights(const Field& height, float relief, float shininess);

// Shadows cast by a height field under a low light from the upper left: 1 lit, down to 0 in shade.
// `slope` is how fast the light ray climbs per pixel, `reach` how far it is followed.
Field CastShadows(const Field& height, float slope, int reach);

// A lit colour: albedo times (ambient + diffuse), plus the highlight tinted by `shine`.
inline Color Lit(Color albedo, const Light& light, float ambient, Color shine) {
    return albedo * (ambient + (1.0f - ambient) * light.Diffuse) + shine * light.Specular;
}

}  // namespace gen::pic
