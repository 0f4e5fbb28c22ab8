// Element pictures of life and stone: cells, rock strata, sand ripples, a geode, mossy cobbles, malachite.
#include "element_painters.h"
#include "noise.h"
#include "palette.h"
#include "shading.h"

namespace gen::pic {

// 27: glossy pink cells pressed together, dark membranes between them, violet nuclei with grainy chromatin.
Canvas OrganicCells(int w, int h) {
    Field height(w, h), membrane(w, h), nucleus(w, h), grain(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Vec2 q = WarpOffset(x / 120.0f, y / 120.0f, 2701, 4);
            // From here on positions are in cell units, 44 pixels to a unit, so the Border, Center
            // and radius thresholds below are fractions of a cell, not pixels.
            const float px = x / 44.0f + 0.35f * q.X, py = y / 44.0f + 0.35f * q.Y;
            const Cell cell = Worley(px, py, 2702, 0.85f);
            // The nucleus shift is hashed from the cell's Id, so all pixels of one cell agree on
            // where its nucleus sits. The second argument, 0 or 1, separates the x and y shifts.
            const float ox = (HashUnit(static_cast<int>(cell.Id), 0, 2703) - 0.5f) * 0.25f;
            const float oy = (HashUnit(static_cast<int>(cell.Id), 1, 2703) - 0.5f) * 0.25f;
            const float nx = px - cell.Center.X - ox, ny = py - cell.Center.Y - oy;
            const float nr = std::sqrt(nx * nx + ny * ny) + 0.05f * Fbm(px * 6.0f, py * 6.0f, 2704, 3);
            // The edges are given in descending order, which makes Smoothstep fall: 1 up to nr =
            // 0.16, 0.5 at 0.18 and 0 from 0.2 outwards. The other painters use the same trick.
            const float nuc = Smoothstep(0.2f, 0.16f, nr);
            // The square root steepens the rise next to the membrane and flattens the top, giving
            // a swollen look: Border 0.1 gives 0.16 before the root and 0.40 after it.
            const float dome = std::sqrt(Smoothstep(0.0f, 0.4f, cell.Border));
            height.At(x, y) = 9.0f * dome + 2.0f * nuc * Smoothstep(0.2f, 0.0f, nr) + 0.5f * Fbm(x / 5.0f, y / 5.0f, 2705, 3);
            membrane.At(x, y) = std::exp(-cell.Border / 0.05f);
            nucleus.At(x, y) = nuc;
            grain.At(x, y) = 0.5f + 0.5f * Fbm(x / 3.5f, y / 3.5f, 2706, 3);
        }
    }
    // Shading takes the finished height field, hence the two passes over the pixels. The result is
    // read with the same row-major index as the fields and the canvas.
    const std::vector<Light> light = ShadeHeights(height, 1.0f, 50.0f);
    Canvas c(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * w + x;
            const float tint = 0.5f + 0.5f * Fbm(x / 90.0f, y / 90.0f, 2707, 3);
            Color albedo = Mix(Hex(0xE07A98), Hex(0xC84870), tint) * (0.85f + 0.25f * grain.Values[i]);
            albedo = Mix(albedo, Mix(Hex(0x3A1048), Hex(0x7A3890), grain.Values[i]), nucleus.Values[i]);
            // The membrane is mixed in last so that it covers cytoplasm and nucleus alike. The
            // clamp matters because Mix extrapolates beyond t = 1, and the factor 1.2 can push it
            // there.
            albedo = Mix(albedo, Hex(0x4A0818), Clamp01(membrane.Values[i] * 1.2f));
            c.Pixels[i] = Lit(albedo, light[i], 0.2f, Hex(0xFFE8F0) * 0.6f);
        }
    }
    return c;
}

// 28: folded sedimentary strata: ochre, red, cream and grey beds, hard beds standing out, split by joints.
Canvas RockStrata(int w, int h) {
    const Palette beds{{0.0f, Hex(0x3A2A22)}, {0.15f, Hex(0x9A4A2A)}, {0.3f, Hex(0xC89050)}, {0.45f, Hex(0xE0D0A8)},
                       {0.6f, Hex(0x7A7068)}, {0.75f, Hex(0xB86A3A)}, {0.9f, Hex(0xD8B888)}, {1.0f, Hex(0x5A4A40)}};
    Field height(w, h), bed(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float fold = 40.0f * std::sin(x / 95.0f + 0.7f) + 28.0f * Fbm(x / 260.0f, y / 260.0f, 2801, 4);
            // The bed coordinate: 58 pixels make one unit. Kind, hardness and lamination are all
            // read from lay, so they bend together with the fold.
            const float lay = (y + fold + 6.0f * Fbm(x / 40.0f, y / 40.0f, 2802, 4)) / 58.0f;
            const float kind = 0.5f + 0.5f * ValueNoise(lay * 2.1f, 3.7f, 2803);
            // Hardness uses its own seed and noise row, so a bed's colour doesn't decide whether
            // it stands out.
            const float hard = Smoothstep(0.3f, 0.7f, 0.5f + 0.5f * ValueNoise(lay * 3.3f, 9.1f, 2804));
            // Dividing x by 26 but y by 70 stretches the cells vertically, so the joints run
            // mostly up and down.
            const Cell joint = Worley(x / 26.0f, y / 70.0f, 2805);
            const float crack = std::exp(-joint.Border / 0.04f) * hard;
            // The sine repeats about every 6 pixels down the picture (2π × 58 / 60), before the
            // noise disturbs it. The height below uses it only where the bed is soft.
            const float lamina = 0.5f + 0.5f * std::sin(lay * 60.0f + 2.0f * Fbm(x / 20.0f, y / 20.0f, 2806, 2));
            height.At(x, y) = 9.0f * hard + 0.6f * lamina * (1.0f - hard) + 1.5f * RidgedFbm(x / 12.0f, y / 12.0f, 2807, 4) - 4.0f * crack;
            bed.At(x, y) = kind;
        }
    }
    // Light and shadow both read this slightly blurred copy, so they describe the same relief;
    // giving one of them the raw heights would make them disagree at sharp edges.
    const Field eroded = Blur(height, 1);
    const std::vector<Light> light = ShadeHeights(eroded, 1.0f, 20.0f);
    const Field shadow = CastShadows(eroded, 0.6f, 16);
    Canvas c(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * w + x;
            const Color albedo = beds.At(bed.Values[i]) * (0.85f + 0.25f * HashUnit(x, y, 2808) + 0.1f * Fbm(x / 6.0f, y / 6.0f, 2809, 2));
            c.Pixels[i] = Lit(albedo, light[i], 0.2f, Hex(0xFFF0D8) * 0.1f) * (0.45f + 0.55f * shadow.Values[i]);
        }
    }
    return c;
}

// 29: wind ripples over a dune, dark heavy-mineral sand gathered in the troughs, low light raking across.
Canvas SandRipples(int w, int h) {
    Field height(w, h), trough(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float bend = 16.0f * Fbm(x / 110.0f, y / 110.0f, 2901, 4);
            const float spacing = 11.0f + 3.0f * Fbm(x / 200.0f, y / 200.0f, 2902, 3);
            // Counts ripples down the picture. The 0.25 × x term slants the crests: going 4 pixels
            // right has the same effect as going 1 pixel down.
            const float r = (y + bend + 0.25f * x) / spacing;
            const float t = Fract(r + 0.15f * Fbm(x / 25.0f, y / 25.0f, 2903, 3));
            // An uneven ripple: a long rise over 72% of the phase and a short fall over the rest.
            // Both branches give 1 at 0.72, and the profile is 0 at both ends, so there is no step
            // at the crest or where Fract wraps. Phases 0.36 and 0.86 both give 0.5.
            const float profile = t < 0.72f ? Smoothstep(0.0f, 0.72f, t) : Smoothstep(1.0f, 0.72f, t);
            const float dune = 35.0f * Fbm(x / 300.0f, y / 300.0f, 2904, 3);
            height.At(x, y) = dune + 2.6f * profile + 0.35f * HashUnit(x, y, 2905);
            // Dark sand needs both a low profile, below 0.35, and a patch where the noise is above
            // -0.2, so some troughs stay pale.
            trough.At(x, y) = Smoothstep(0.35f, 0.0f, profile) * Smoothstep(-0.2f, 0.4f, Fbm(x / 90.0f, y / 60.0f, 2906, 4));
        }
    }
    const std::vector<Light> light = ShadeHeights(height, 1.0f, 14.0f);
    Canvas c(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * w + x;
            Color albedo = Mix(Hex(0xC89858), Hex(0xE8CC90), HashUnit(x, y, 2907) * 0.6f + 0.2f * Fbm(x / 50.0f, y / 50.0f, 2908, 3));
            albedo = Mix(albedo, Hex(0x3A2C28) * (0.8f + 0.4f * HashUnit(x, y, 2909)), trough.Values[i] * 0.9f);
            // Raises contrast while leaving 1.7 unchanged: a Diffuse of 0.85 drops to about 0.60.
            const float shade = std::pow(light[i].Diffuse / 1.7f, 1.5f) * 1.7f;
            c.Pixels[i] = albedo * (0.12f + 0.85f * shade) + Hex(0xFFF4E0) * (0.2f * light[i].Specular);
        }
    }
    return c;
}

// 31: a split geode: faceted amethyst points inside, a white chalcedony lining, agate bands and rough rind outside.
Canvas AmethystGeode(int w, int h) {
    const Palette agate{{0.0f, Hex(0xE8E8F0)}, {0.2f, Hex(0x9AA8C0)}, {0.4f, Hex(0xD8C8B0)}, {0.55f, Hex(0x8A5030)},
                        {0.7f, Hex(0xE0B080)}, {0.85f, Hex(0x5A3020)}, {1.0f, Hex(0x6A625A)}};
    // The radius depends on the height alone, so the geode stays round at any aspect ratio. With h
    // = 400 it is 380 pixels, and the crystal cavity fades out between about 213 and 236 pixels
    // from the centre.
    const float cx = 0.5f * w, cy = 0.55f * h, radius = 0.95f * h;
    Field height(w, h), zone(w, h), tip(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Vec2 q = WarpOffset(x / 140.0f, y / 140.0f, 3101, 4);
            const float r = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) / radius + 0.07f * q.X;
            const Cell crystal = Worley(x / 27.0f + 0.3f * q.Y, y / 27.0f, 3102, 1.0f);
            const float peak = 0.6f + 0.8f * HashUnit(static_cast<int>(crystal.Id), 0, 3103);
            // Multiplying Border by 27 turns cell units back into pixels. The height grows
            // linearly with it, without the rounding used for domes, so each crystal gets straight
            // sides; peak, hashed from the Id, varies the steepness from crystal to crystal.
            const float point = crystal.Border * 27.0f * 1.2f * peak + 0.6f * Fbm(x / 5.0f, y / 5.0f, 3108, 2);
            const float inner = Smoothstep(0.62f, 0.56f, r);
            height.At(x, y) = inner * point + (1.0f - inner) * (6.0f + 0.8f * std::sin(r * 90.0f) + 2.0f * Fbm(x / 10.0f, y / 10.0f, 3104, 4));
            // The warped radius is stored so that the colour pass follows the same wavy outline as
            // the relief.
            zone.At(x, y) = r;
            tip.At(x, y) = Clamp01(crystal.Border * 3.5f * peak);
        }
    }
    const std::vector<Light> light = ShadeHeights(height, 1.0f, 70.0f);
    Canvas c(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * w + x;
            const float r = zone.Values[i];
            // Must keep the thresholds used for the heights above, or the amethyst colour would no
            // longer line up with the crystal relief.
            const float inner = Smoothstep(0.62f, 0.56f, r);
            // The term in r lightens the crystals towards the centre: at r = 0.06 it adds 0.2 to
            // the tip value. Only tips above 0.6 go on to the pale lilac.
            const Color amethyst = Mix(Mix(Hex(0x24082E), Hex(0x7A30A8), Smoothstep(0.0f, 0.6f, tip.Values[i] + 0.4f * (0.56f - r))),
                                       Hex(0xE0C8F0), Smoothstep(0.6f, 1.0f, tip.Values[i]));
            // Maps r from 0.6 to 1.02 onto the whole agate palette, with a little noise to roughen
            // the bands.
            const float band = Clamp01((r - 0.6f) / 0.42f + 0.02f * Fbm(x / 8.0f, y / 8.0f, 3105, 2));
            Color shell = agate.At(band) * (0.85f + 0.2f * HashUnit(x, y, 3106));
            // Beyond the nominal radius the rind replaces the agate outright. inner is 0 there, so
            // the mix below leaves it unchanged.
            if (r > 1.0f) shell = Hex(0x5A524A) * (0.7f + 0.5f * (0.5f + 0.5f * Fbm(x / 7.0f, y / 7.0f, 3107, 4)));
            const Color albedo = Mix(shell, amethyst, inner);
            c.Pixels[i] = Lit(albedo, light[i], 0.18f, Hex(0xFFF0FF) * (0.25f + 0.85f * inner));
        }
    }
    return c;
}

// 32: rounded cobbles with moss growing in the joints and orange lichen rosettes on their backs.
Canvas MossyCobbles(int w, int h) {
    Field height(w, h), moss(w, h), lichen(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Vec2 q = WarpOffset(x / 150.0f, y / 150.0f, 3201, 4);
            const Cell stone = Worley(x / 62.0f + 0.3f * q.X, y / 62.0f + 0.3f * q.Y, 3202, 0.8f);
            const float dome = std::sqrt(Smoothstep(0.0f, 0.35f, stone.Border));
            const float patches = Fbm(x / 70.0f, y / 70.0f, 3203, 5);
            // The noise shifts the moss limit. With patches at 0 the moss ends at Border 0.12; at
            // 0.5 it climbs to 0.18, and negative values draw it back into the joint.
            const float m = Smoothstep(0.12f, 0.02f, stone.Border - 0.12f * patches) * (0.7f + 0.3f * Fbm(x / 4.0f, y / 4.0f, 3204, 2));
            const Cell spot = Worley(x / 16.0f, y / 16.0f, 3205);
            // About three spots in ten pass the hash test and become discs some 4 to 5 pixels in
            // radius. Multiplying by dome fades them out towards the joints, where the moss grows.
            const float l = Smoothstep(0.32f, 0.26f, spot.F1) * (HashUnit(static_cast<int>(spot.Id), 3, 3206) < 0.3f ? 1.0f : 0.0f) * dome;
            height.At(x, y) = 12.0f * dome + 1.5f * Fbm(x / 11.0f, y / 11.0f, 3207, 4) + 2.5f * m * (0.6f + 0.4f * HashUnit(x, y, 3208)) + 0.5f * l;
            moss.At(x, y) = Clamp01(m);
            // The sine of the distance makes the rosette rings, about 1.7 pixels apart, varying
            // between 0.2 and 1 of the disc's strength.
            lichen.At(x, y) = l * (0.6f + 0.4f * std::sin(spot.F1 * 60.0f));
        }
    }
    const std::vector<Light> light = ShadeHeights(height, 1.0f, 25.0f);
    const Field shadow = CastShadows(height, 0.5f, 16);
    Canvas c(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * w + x;
            Color albedo = Mix(Hex(0x6A6660), Hex(0x9A948A), 0.5f + 0.5f * Fbm(x / 40.0f, y / 40.0f, 3209, 4)) * (0.85f + 0.25f * HashUnit(x, y, 3210));
            albedo = Mix(albedo, Mix(Hex(0x2A4A10), Hex(0x9AB840), HashUnit(x, y, 3211) * 0.7f + 0.3f * moss.Values[i]), moss.Values[i]);
            // Lichen goes on after the moss, so it stays visible where the two overlap.
            albedo = Mix(albedo, Hex(0xD8902A), lichen.Values[i]);
            c.Pixels[i] = Lit(albedo, light[i], 0.2f, Hex(0xFFFFF0) * 0.12f) * (0.4f + 0.6f * shadow.Values[i]);
        }
    }
    return c;
}

// 33: polished malachite: concentric light and dark green bands grown round several centres, meeting in seams.
Canvas Malachite(int w, int h) {
    const Palette green{{0.0f, Hex(0x06281A)}, {0.3f, Hex(0x0E5A36)}, {0.55f, Hex(0x1E8A58)}, {0.8f, Hex(0x5AC890)}, {1.0f, Hex(0xB0F0D0)}};
    Field height(w, h), band(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Vec2 q = WarpOffset(x / 200.0f, y / 200.0f, 3301, 4);
            const Cell nest = Worley(x / 210.0f + 0.35f * q.X, y / 210.0f + 0.35f * q.Y, 3302, 0.8f);
            // Distance from the nest centre in pixels, with up to several pixels of noise so that
            // the rings are not perfect circles.
            const float d = nest.F1 * 210.0f + 10.0f * Fbm(x / 60.0f, y / 60.0f, 3303, 5);
            // The noise makes the band widths uneven. Each nest reads its own row of it, so
            // neighbouring nests band differently; the modulo keeps that row a small number that a
            // float holds exactly.
            const float v = d / 9.0f + 1.5f * ValueNoise(d / 30.0f, static_cast<float>(nest.Id % 97u), 3304);
            const float stripe = 0.5f + 0.5f * std::sin(v * 2.0f);
            const float fine = 0.5f + 0.5f * std::sin(v * 7.3f);
            // Border is converted to pixels, so the seam fades to about 0.37 of its strength 3
            // pixels from the boundary.
            const float seam = std::exp(-nest.Border * 210.0f / 3.0f);
            // The power narrows the light bands: a stripe of 0.5 becomes 0.33. The weights add up
            // to 1, but the seam term can pull the sum below 0, hence the clamp.
            const float value = Clamp01(std::pow(stripe, 1.6f) * 0.8f + 0.2f * fine - 0.6f * seam);
            band.At(x, y) = value;
            height.At(x, y) = 1.2f * value + 0.2f * Fbm(x / 3.0f, y / 3.0f, 3305, 2);
        }
    }
    const std::vector<Light> light = ShadeHeights(height, 1.0f, 60.0f);
    Canvas c(w, h);
    // Everything that depends on position is already in the fields, so one flat loop is enough.
    for (std::size_t i = 0; i < c.Pixels.size(); ++i) {
        c.Pixels[i] = Lit(green.At(band.Values[i]), light[i], 0.4f, Hex(0xF0FFF8) * 0.5f);
    }
    return c;
}

}  // namespace gen::pic
