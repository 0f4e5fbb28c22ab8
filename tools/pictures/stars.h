// Star fields for the space pictures: faint dust of stars, a few bright ones with glow and spikes.
#pragma once

#include <cstdint>

#include "canvas.h"

namespace gen::pic {

// How a star field is scattered.
struct StarField {
    std::uint64_t Seed = 1;
    int Faint = 1500;          // sub-pixel stars
    int Medium = 120;          // small stars with a little glow
    int Bright = 6;            // large stars with a halo
    float Spikes = 0.0f;       // strength of the cross spikes on bright stars
    float Brightness = 1.0f;   // overall gain
    const Field* Density = nullptr;  // optional 0..1 weight of where stars may fall
};

// Adds the stars of `field` onto the canvas (additively).
void AddStars(Canvas& canvas, const StarField& field);

// Adds one star: a Gaussian core of `radius`, a halo of `halo` pixels and optional spikes.
void AddStar(Canvas& canvas, float x, float y, Color color, float radius, float halo, float spikes);

// A random star colour, from hot blue-white to cool orange.
Color StarColor(float u);

}  // namespace gen::pic
