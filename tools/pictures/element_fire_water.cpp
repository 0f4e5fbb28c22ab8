// Element pictures of heat, cold, water and sky: lava, ice, caustics and the dusk clouds with the sun glare.
#include "element_painters.h"
#include "noise.h"
#include "palette.h"
#include "picture_families.h"
#include "shading.h"

namespace gen::pic {

// 24: black basalt crust split into Voronoi plates, molten rock glowing through the cracks.
Canvas LavaCrust(int w, int h) {
    const Palette heat{{0.0f, Hex(0x000000)}, {0.25f, Hex(0x500400)}, {0.5f, Hex(0xC02000)},
                       {0.75f, Hex(0xFF7010)}, {0.9f, Hex(0xFFC850)}, {1.0f, Hex(0xFFF4C0)}};
    Field height(w, h), glow(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Vec2 q = WarpOffset(x / 220.0f, y / 220.0f, 2401, 4);
            const float px = x / 58.0f + 0.9f * q.X, py = y / 58.0f + 0.9f * q.Y;
            const Cell big = Worley(px, py, 2402);
            // Reuses the warped coordinates, so the fine cracks bend with the big plates. The
            // factor 3.1 makes these cells about 19 pixels wide.
            const Cell small = Worley(px * 3.1f, py * 3.1f, 2403);
            const float river = Smoothstep(0.2f, 0.6f, Fbm(x / 170.0f + 3.0f, y / 170.0f, 2404, 4));
            // Crack width in cell units: from about 2 pixels where river is 0 to nearly 8 where it
            // is 1.
            const float width = 0.035f + 0.1f * river;
            const float crack = std::exp(-big.Border / width);
            // Fading by 1 - crack keeps the fine cracks from adding to the glow inside a wide one.
            const float fine = std::exp(-small.Border / 0.06f) * 0.35f * (1.0f - crack);
            // Each plate leans left or right by an amount hashed from its Id. Measuring from the
            // plate's centre keeps the tilt at 0 there, so plates tip without being lifted.
            const float tilt = (HashUnit(static_cast<int>(big.Id), 0, 2405) - 0.5f) * (px - big.Center.X) * 6.0f;
            height.At(x, y) = 7.0f * Smoothstep(0.0f, 0.2f + 0.3f * river, big.Border) + tilt - 1.5f * fine * 2.0f +
                              1.3f * Fbm(x / 9.0f, y / 9.0f, 2406, 4) + 0.6f * RidgedFbm(x / 25.0f, y / 25.0f, 2407, 3);
            // The clamp keeps glow within the palette's range: a full crack in a full river gives
            // 1.05.
            glow.At(x, y) = Clamp01(crack * (0.75f + 0.3f * river) + fine * (0.4f + river));
        }
    }
    const std::vector<Light> light = ShadeHeights(height, 1.0f, 20.0f);
    const Field underglow = Blur(glow, 6);
    Canvas c(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * w + x;
            const Color rock = Mix(Hex(0x161210), Hex(0x3A302A), HashUnit(x, y, 2408) * 0.5f + 0.25f * Fbm(x / 30.0f, y / 30.0f, 2409, 3));
            const float g = glow.Values[i];
            // Rock fades out as the glow rises. The palette starts at black, so heat adds nothing
            // where g is 0. The blurred glow adds red light to nearby rock, mostly in proportion
            // to Slope.
            c.Pixels[i] = Lit(rock, light[i], 0.15f, Hex(0xFFD8B0) * 0.35f) * (1.0f - g) + heat.At(g) * 1.1f +
                          Hex(0xFF3000) * (0.5f * underglow.Values[i] * light[i].Slope + 0.12f * underglow.Values[i]);
        }
    }
    // Runs on the finished canvas, because it picks its bright parts from the final colours.
    Bloom(c, 0.75f, 5, 0.45f);
    return c;
}

// 25: deep blue ice broken into cells by white fractures, frost on top, bubbles and cold glints.
Canvas FracturedIce(int w, int h) {
    const Palette depth{{0.0f, Hex(0x041A3A)}, {0.35f, Hex(0x0E4A80)}, {0.6f, Hex(0x3A90C8)}, {0.85f, Hex(0xA8DCF0)}, {1.0f, Hex(0xF0FCFF)}};
    Field height(w, h), lines(w, h), tone(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Vec2 q = WarpOffset(x / 160.0f, y / 160.0f, 2501, 4);
            const float px = x / 80.0f + 0.5f * q.X, py = y / 80.0f + 0.5f * q.Y;
            const Cell big = Worley(px, py, 2502, 1.0f);
            const Cell mid = Worley(px * 2.6f + 7.0f, py * 2.6f, 2503, 1.0f);
            // One value per big cell, used for both height and tone, so each block sits at its own
            // level and has its own shade.
            const float cellDepth = HashUnit(static_cast<int>(big.Id), 1, 2504);
            // The secondary fractures peak at 0.55 and are scaled by a hash of their cell, so some
            // almost vanish. Where both kinds meet, the sum can pass 1 and is clamped when stored.
            const float crack = std::exp(-big.Border / 0.018f) + 0.55f * std::exp(-mid.Border / 0.02f) * HashUnit(static_cast<int>(mid.Id), 2, 2505);
            // A product of two masks: frost needs a strong ridge and a patch where the broad noise
            // is above -0.2.
            const float frost = Smoothstep(0.55f, 0.9f, RidgedFbm(x / 30.0f, y / 30.0f, 2506, 5)) * Smoothstep(-0.2f, 0.4f, Fbm(x / 120.0f, y / 120.0f, 2507, 3));
            height.At(x, y) = 3.0f * cellDepth + 2.0f * Smoothstep(0.0f, 0.08f, big.Border) + 1.2f * frost + 0.5f * Fbm(x / 14.0f, y / 14.0f, 2508, 3);
            lines.At(x, y) = Clamp01(crack);
            tone.At(x, y) = Clamp01(0.35f + 0.35f * Fbm(px * 1.5f + q.Y, py * 1.5f, 2509, 6) + 0.25f * cellDepth + 0.5f * frost);
        }
    }
    const std::vector<Light> light = ShadeHeights(height, 1.3f, 60.0f);
    const Field haze = Blur(lines, 4);
    Canvas c(w, h);
    for (std::size_t i = 0; i < c.Pixels.size(); ++i) {
        const Color body = depth.At(tone.Values[i]);
        c.Pixels[i] = Lit(body, light[i], 0.45f, Hex(0xE8F8FF) * 0.9f) + Hex(0xD8F4FF) * (0.85f * lines.Values[i]) +
                      Hex(0x60B8E8) * (0.35f * haze.Values[i]);
    }
    // A fixed seed puts the bubbles in the same places on each run. Each bubble takes three draws
    // in the order x, y, radius, so an extra draw would move the bubbles after it.
    Rng rng(2510);
    for (int b = 0; b < 70; ++b) {
        const float bx = rng.Range(0.0f, w), by = rng.Range(0.0f, h), br = rng.Range(1.5f, 5.0f);
        // The ring ends at 1.2 radii, at most 1 pixel beyond the largest radius, so a margin of 2
        // holds the whole bubble.
        for (int y = static_cast<int>(by - br - 2); y <= static_cast<int>(by + br + 2); ++y) {
            for (int x = static_cast<int>(bx - br - 2); x <= static_cast<int>(bx + br + 2); ++x) {
                // Bubbles near an edge reach outside the canvas, and At requires coordinates
                // inside it.
                if (x < 0 || y < 0 || x >= w || y >= h) continue;
                const float d = std::sqrt((x - bx) * (x - bx) + (y - by) * (y - by)) / br;
                // In units of the radius, the ring starts at 0.6, peaks at 1 and is gone at 1.2.
                const float ring = Smoothstep(0.6f, 1.0f, d) * Smoothstep(1.2f, 1.0f, d);
                // The highlight sits 0.4 radii up and to the left of the centre and fades out half
                // a radius from there.
                const float glint = Smoothstep(0.5f, 0.0f, std::sqrt((x - bx + br * 0.4f) * (x - bx + br * 0.4f) + (y - by + br * 0.4f) * (y - by + br * 0.4f)) / br);
                c.At(x, y) = c.At(x, y) * (1.0f - 0.3f * ring) + Hex(0xE0F6FF) * (0.5f * ring + 0.7f * glint);
            }
        }
    }
    return c;
}

// 26: sunlight through rippling water: a bright caustic network with coloured fringes over a rippled sandy floor.
Canvas WaterCaustics(int w, int h) {
    // The caustic brightness at a point: two Voronoi networks sharpened and combined.
    const auto caustic = [](float x, float y) {
        const Vec2 q = WarpOffset(x / 90.0f, y / 90.0f, 2601, 3);
        const Cell a = Worley(x / 42.0f + 0.6f * q.X, y / 42.0f + 0.6f * q.Y, 2602);
        // Uses the warp turned by a quarter turn, so the finer network doesn't bend in step with
        // the coarse one.
        const Cell b = Worley(x / 23.0f - 0.5f * q.Y, y / 23.0f + 0.5f * q.X, 2603);
        // The powers thin the cell borders into bright lines: in the first network Border 0 gives
        // 1.2, 0.1 about 0.17 and 0.3125 nothing. Clamping first keeps negative values out of pow.
        return std::pow(Clamp01(1.0f - a.Border * 3.2f), 5.0f) * 1.2f + std::pow(Clamp01(1.0f - b.Border * 3.5f), 6.0f) * 0.6f;
    };
    Field height(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float warp = 10.0f * Fbm(x / 80.0f, y / 80.0f, 2604, 4);
            height.At(x, y) = 2.2f * std::sin((y + warp) / 6.0f + 0.3f * std::sin(x / 40.0f)) + 14.0f * Fbm(x / 200.0f, y / 200.0f, 2605, 3) +
                              0.6f * Fbm(x / 4.0f, y / 4.0f, 2606, 2);
        }
    }
    const std::vector<Light> light = ShadeHeights(height, 0.7f, 12.0f);
    Canvas c(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * w + x;
            // Red and blue sample the pattern slightly to either side of green, so sharp lines get
            // coloured fringes while even areas stay neutral. This evaluates the whole pattern
            // three times per pixel.
            const float r = caustic(x - 1.2f, y - 0.8f), g = caustic(x, y), b = caustic(x + 1.2f, y + 0.8f);
            // Deep areas get a darker floor and weaker caustics, whose weight drops from 0.85 to
            // 0.5.
            const float deep = Smoothstep(-0.6f, 0.6f, Fbm(x / 150.0f, y / 150.0f, 2607, 4));
            const Color floor = Mix(Hex(0x3A8A90), Hex(0x0A3A5A), deep) * (0.9f + 0.2f * HashUnit(x, y, 2608));
            c.Pixels[i] = Lit(floor, light[i], 0.35f, Hex(0xC0FFF8) * 0.2f) * 0.75f + Color{r, g, b} * (0.85f - 0.35f * deep) * Hex(0xD0FFF0);
        }
    }
    Bloom(c, 0.8f, 3, 0.35f);
    return c;
}

// 30: towering dusk clouds lit gold from a burnt-out sun in the top-right corner: a white core,
// a soft halo and a faint lens streak. The core stays solid white well past 16 × 16 pixels.
Canvas DuskClouds(int w, int h) {
    const Palette sky{{0.0f, Hex(0x1A1038)}, {0.45f, Hex(0x4A2A68)}, {0.75f, Hex(0xA04A60)}, {1.0f, Hex(0xF09A58)}};
    const float sunX = w - 1.0f, sunY = 0.0f;
    Field density(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Vec2 q = WarpOffset(x / 180.0f, y / 120.0f, 3001, 4);
            const float billow = Fbm(x / 110.0f + 0.7f * q.X, y / 75.0f + 0.5f * q.Y, 3002, 7, 0.55f);
            const float bands = 0.25f * std::sin(y / 55.0f + 1.5f * q.X);
            density.At(x, y) = Smoothstep(-0.45f, 0.35f, billow + bands + 0.25f * Turbulence(x / 25.0f, y / 25.0f, 3003, 4));
        }
    }
    // Directional light is taken from this smoothed copy so that it follows the cloud masses, not
    // fine noise; the raw density still decides how opaque the cloud is.
    const Field soft = Blur(density, 2);
    Canvas c(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float dx = x - sunX, dy = y - sunY, d = std::sqrt(dx * dx + dy * dy);
            // Towards the sun: cloud sides facing it are lit, the rest sinks into violet shadow.
            const float ux = -dx / std::max(d, 1.0f), uy = -dy / std::max(d, 1.0f);
            // The step of 7 pixels can leave the canvas near its borders; Sample clamps it to the
            // edge.
            const float facing = soft.At(x, y) - soft.Sample(x + ux * 7.0f, y + uy * 7.0f);
            const float lit = Clamp01(0.5f - 2.6f * facing);
            // Closeness to the sun: 1 at its centre and about 0.37 at 260 pixels. It drives the
            // sky gradient, the cloud tint and the rim light.
            const float near = std::exp(-d / 260.0f);
            const float dens = density.At(x, y);
            const Color skyColor = sky.At(Clamp01(0.25f + 0.9f * near - 0.15f * y / h));
            Color cloud = Mix(Hex(0x22183A), Hex(0x6A3A5A), Clamp01(0.3f + near)) + Hex(0xFFB060) * (lit * lit * (0.4f + 1.2f * near));
            cloud = cloud * (0.85f + 0.3f * Fbm(x / 6.0f, y / 6.0f, 3004, 2));
            // The rim light favours half-dense edges: dens × (1 - dens) × 4 is 1 at 0.5 but 0.36
            // at 0.9, and squaring takes that to 0.13 for a fully lit pixel.
            Color col = Mix(skyColor, cloud, dens) + Hex(0xFFE0B0) * (0.45f * std::pow(lit * dens * (1.0f - dens) * 4.0f, 2.0f) * near);
            // The glare: solid white core, halo, a faint horizontal streak and two ghosts towards the centre.
            const float halo = std::exp(-(d - 48.0f) / 55.0f) * 0.9f + std::exp(-d / 190.0f) * 0.35f;
            // Fades within a few pixels vertically but over hundreds horizontally. The sun is on
            // row 0, so the streak runs along the top edge.
            const float streak = std::exp(-std::fabs(dy) / 2.5f) * std::exp(-std::fabs(dx) / 240.0f) * 0.55f;
            const float ghostA = Smoothstep(16.0f, 13.0f, std::sqrt((x - 0.55f * w) * (x - 0.55f * w) + (y - 0.32f * h) * (y - 0.32f * h))) * 0.12f;
            const float ghostB = Smoothstep(8.0f, 6.0f, std::sqrt((x - 0.38f * w) * (x - 0.38f * w) + (y - 0.47f * h) * (y - 0.47f * h))) * 0.1f;
            // Inside the core the halo formula would keep growing, so a constant 1 stands in for
            // it.
            col += Hex(0xFFF0D8) * (d > 48.0f ? halo : 1.0f) + Hex(0xFFE8D0) * streak + Hex(0x80FFD0) * ghostA + Hex(0xC0A0FF) * ghostB;
            // Overwrites sky, cloud and glare within 48 pixels of the corner, so no cloud detail
            // shows through the core. This has to come after the glare is added.
            if (d < 48.0f) col = {1.5f, 1.5f, 1.5f};
            c.At(x, y) = col;
        }
    }
    return c;
}

// Picks the painter by picture number; anything outside 24 to 32, including 33, gives Malachite.
// The painters' noise seeds start with their picture number, as in 2401 for picture 24, which
// keeps the patterns of different pictures apart; a new painter should follow suit.
Canvas PaintElementPicture(int number, int width, int height) {
    switch (number) {
        case 24: return LavaCrust(width, height);
        case 25: return FracturedIce(width, height);
        case 26: return WaterCaustics(width, height);
        case 27: return OrganicCells(width, height);
        case 28: return RockStrata(width, height);
        case 29: return SandRipples(width, height);
        case 30: return DuskClouds(width, height);
        case 31: return AmethystGeode(width, height);
        case 32: return MossyCobbles(width, height);
        default: return Malachite(width, height);
    }
}

}  // namespace gen::pic
