// Pictures 1–11, deep space: warped nebulae, filaments, star fields, dust lanes, a ringed planet.
#include <numbers>

#include "noise.h"
#include "palette.h"
#include "picture_families.h"
#include "shading.h"
#include "stars.h"

namespace gen::pic {
namespace {

// Paints the eleven deep-space pictures, one function each, with PaintSpacePicture choosing the
// painter by number. A painter walks the pixels, turns noise at scaled and warped coordinates into
// a brightness, and stores a colour in its canvas. Along the way it may fill fields of the same
// size, such as gas density or sky visibility, which the later passes read. Those passes run in a
// fixed order: relighting and bloom work on the finished gas, and every painter except the moon
// adds its stars last, so stars are never relit. Seeds are constants, so changing one repaints
// that layer.
constexpr float kPi = std::numbers::pi_v<float>;

// Fine grain that keeps dark sky from going flat: a faint speckle of value noise.
float SkyGrain(int x, int y, std::uint32_t seed) {
    // The hash term gives each pixel its own value within ±0.006, and the value noise adds soft
    // blotches about three pixels wide within ±0.02. Both are centred on zero, so the grain can be
    // negative and does not lift the average brightness.
    return 0.012f * (HashUnit(x, y, seed) - 0.5f) + 0.02f * ValueNoise(x / 3.0f, y / 3.0f, seed + 1);
}

// Multiplies the canvas by a light pass over `density` so clouds read as lit volumes.
void LightVolume(Canvas& canvas, const Field& density, float relief, float low, float high) {
    // The blur comes before the normals are taken because central differences would otherwise turn
    // single-pixel noise into harsh speckle. The field must have the canvas's dimensions, since
    // both are read with the same index below.
    const std::vector<Light> light = ShadeHeights(Blur(density, 1), relief, 24.0f);
    for (std::size_t i = 0; i < canvas.Pixels.size(); ++i) {
        // Diffuse is capped at 1.6 and rescaled, so the multiplier runs from low to high. With
        // 0.75 and 1.12, a flat spot (Diffuse 1) gets 0.75 + 0.37 / 1.6, about 0.98, and so nearly
        // keeps its colour. The highlight is weighted by the unblurred density, which leaves empty
        // sky without glints.
        canvas.Pixels[i] = canvas.Pixels[i] * (low + (high - low) * std::min(light[i].Diffuse, 1.6f) / 1.6f) +
                           Color{0.9f, 0.85f, 1.0f} * (0.15f * light[i].Specular * density.Values[i]);
    }
}

// 1: a magenta and teal nebula of fBm fed through fBm twice: large glowing clouds, ridged gas
// filaments at a middle scale, fine turbulent grain, ragged dark dust lanes and a star field.
Canvas WarpedNebula(int w, int h) {
    const Palette gas{{0.0f, Hex(0x040309)}, {0.28f, Hex(0x170A2C)}, {0.48f, Hex(0x4A1456)},
                      {0.66f, Hex(0xA82E74)}, {0.82f, Hex(0xEE8070)}, {1.0f, Hex(0xFFE8CC)}};
    Canvas c(w, h);
    Field density(w, h), stars(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float px = x / 220.0f, py = y / 220.0f;
            const Vec2 q = WarpOffset(px, py, 101, 5);
            // The first offset q moves the point at which the second offset r is read, and r in
            // turn moves the cloud lookup. This nesting gives the folded shapes; the constants 1.7
            // and 9.2 shift r to another part of the noise.
            const Vec2 r = WarpOffset(px + 1.1f * q.X + 1.7f, py + 1.1f * q.Y + 9.2f, 102, 5);
            const float cloud = Fbm(px + 0.9f * r.X, py + 0.9f * r.Y, 103, 7, 0.55f);
            // Filaments: ridges of a finer warped noise, strongest where the cloud is thick.
            const float ridge = RidgedFbm(px * 3.0f + 0.8f * r.Y, py * 3.0f - 0.8f * r.X, 107, 6, 0.55f);
            const float grain = Turbulence(px * 14.0f + q.Y, py * 14.0f + q.X, 108, 4);
            float t = 0.46f + 0.5f * cloud;
            const float wisps = std::pow(RidgedFbm(px * 5.0f + 1.5f * q.Y, py * 5.0f - 1.5f * q.X, 110, 5, 0.6f), 5.0f);
            // The ridge term is gated by t as it stood before this line, so thin gas gets no
            // filaments: at t = 0.4 the gate is half open, at 0.2 it is shut. Ridges, wisps and
            // grain can only add, and the -0.11 offsets the brightness they bring.
            t += 0.3f * std::pow(ridge, 3.0f) * Smoothstep(0.2f, 0.6f, t) + 0.22f * wisps - 0.11f + 0.16f * grain;
            t = Clamp01(t);
            // Dust lanes with ragged edges: a ridged field thresholded through fine noise.
            const float laneField = RidgedFbm(px * 1.3f + r.X, py * 1.3f + r.Y, 104, 6) + 0.12f * Fbm(px * 10.0f, py * 10.0f, 109, 4);
            const float lane = Smoothstep(0.58f, 0.92f, laneField);
            // Lanes act on t before the palette lookup, so they shift the gas towards the dark
            // colours instead of merely dimming it. A full lane leaves 30% of t, and the colour is
            // then dimmed again to 65% below. The density stored later also carries the lanes into
            // the light pass.
            t *= 1.0f - 0.7f * lane;
            Color col = gas.At(t);
            // Teal enters only where |q.X| exceeds about 0.23; at 0.5 the weight is (0.55 - 0.25)
            // * 0.6 = 0.18. Scaling the teal by t keeps dark gas dark.
            col = Mix(col, Hex(0x1E8C9A) * (t * 1.5f), Clamp01(std::fabs(q.X) * 1.1f - 0.25f) * 0.6f);
            col = col * (1.0f - 0.35f * lane) + Hex(0x2A140C) * (0.25f * lane * t);
            c.At(x, y) = col + Color{1, 1, 1} * SkyGrain(x, y, 105);
            density.At(x, y) = t;
            // This field is the star density, not the gas: 1 in open sky and down to 0.15 inside a
            // full lane, so that dust thins the stars behind it.
            stars.At(x, y) = 1.0f - 0.85f * lane;
        }
    }
    LightVolume(c, density, 8.0f, 0.75f, 1.12f);
    Bloom(c, 0.75f, 4, 0.35f);
    AddStars(c, {.Seed = 106, .Faint = 2600, .Medium = 120, .Bright = 6, .Spikes = 0.15f, .Brightness = 0.9f, .Density = &stars});
    return c;
}

// 2: thin green-blue gas filaments (ridged noise, warped) with white-hot crests on black.
Canvas GasFilaments(int w, int h) {
    const Palette glow{{0.0f, Hex(0x010306)}, {0.35f, Hex(0x04222A)}, {0.6f, Hex(0x0C6B6A)},
                       {0.8f, Hex(0x4FD0A0)}, {0.93f, Hex(0xD8FFE8)}, {1.0f, Hex(0xFFFFFF)}};
    Canvas c(w, h);
    Field density(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float px = x / 150.0f, py = y / 150.0f;
            const Vec2 q = WarpOffset(px * 0.7f, py * 0.7f, 201, 4);
            const float ridge = RidgedFbm(px + 1.6f * q.X, py + 1.6f * q.Y, 202, 6, 0.55f);
            const float veil = 0.5f + 0.5f * Fbm(px * 0.8f + 4.0f, py * 0.8f, 203, 5);
            // The power narrows the ridges into threads. With veil at 0.5, a ridge of 0.5 gives
            // about 0.19 * 0.9 = 0.17, still near black, while a full ridge gives 0.9. Above a
            // veil of about 0.61 a full crest clamps to pure white.
            const float t = Clamp01(std::pow(ridge, 2.4f) * (0.45f + 0.9f * veil));
            Color col = glow.At(t) + Hex(0x2A1050) * (0.35f * veil * veil);
            c.At(x, y) = col + Color{1, 1, 1} * SkyGrain(x, y, 204);
            density.At(x, y) = t;
        }
    }
    LightVolume(c, density, 40.0f, 0.7f, 1.2f);
    AddStars(c, {.Seed = 205, .Faint = 1400, .Medium = 80, .Bright = 4, .Spikes = 0.25f});
    return c;
}

// 3: a diagonal band of the galaxy: thousands of stars, a warm unresolved glow, brown dust lanes.
Canvas GalacticBand(int w, int h) {
    Canvas c(w, h);
    Field density(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float px = x / 160.0f, py = y / 160.0f;
            const Vec2 q = WarpOffset(px, py, 301, 4);
            // (0.8, -0.6) is a unit vector, so this is the signed distance from a slanting line in
            // units of 150 pixels. Before the warp bends it, the line passes through (0, 200) and
            // (234, 512).
            const float across = (static_cast<float>(x) * 0.8f - static_cast<float>(y) * 0.6f + 120.0f) / 150.0f + 0.35f * q.X;
            // At one unit from the centre line, 150 pixels, the band has fallen to exp(-1.6),
            // about 0.2.
            const float band = std::exp(-across * across * 1.6f);
            const float clumps = 0.5f + 0.5f * Fbm(px * 2.0f, py * 2.0f, 302, 6);
            // The second factor ties dust to the band: where band is 0.1 or less there is no dust,
            // however strong the ridge.
            const float dust = Smoothstep(0.45f, 0.85f, RidgedFbm(px * 1.2f + q.Y, py * 1.2f - q.X, 303, 6)) *
                               Smoothstep(0.1f, 0.6f, band);
            const float glow = band * (0.35f + 0.75f * clumps);
            Color col = Mix(Hex(0x2A3A70), Hex(0xF0C890), band) * (glow * 0.75f);
            col = col * (1.0f - 0.8f * dust) + Hex(0x3A2214) * (0.25f * dust * band);
            c.At(x, y) = col + Hex(0x060812) + Color{1, 1, 1} * SkyGrain(x, y, 304);
            // The 0.15 floor keeps some stars away from the band, and full dust cuts the density
            // to a tenth.
            density.At(x, y) = (0.15f + 0.85f * band * clumps) * (1.0f - 0.9f * dust);
        }
    }
    AddStars(c, {.Seed = 305, .Faint = 9000, .Medium = 260, .Bright = 7, .Spikes = 0.3f, .Brightness = 0.85f, .Density = &density});
    return c;
}

// 4: the limb of a banded, ringed gas giant filling the lower left, lit from the upper left.
Canvas RingedPlanet(int w, int h) {
    Canvas c(w, h);
    Field back(w, h, 1.0f);
    // Everything below is measured in planet radii from this centre. At 384 by 512 it lies at
    // about (-19, 502) with a radius of 317 pixels, so only the upper right part of the disc is in
    // the picture.
    const float cx = -0.05f * w, cy = 0.98f * h, radius = 0.62f * h;
    const float tilt = 0.55f, ct = std::cos(tilt), st = std::sin(tilt);
    const Palette bands{{0.0f, Hex(0x5A3A22)}, {0.2f, Hex(0xC8A070)}, {0.35f, Hex(0xE8D8B8)}, {0.5f, Hex(0xA0704A)},
                        {0.65f, Hex(0xD8B888)}, {0.8f, Hex(0x7A5032)}, {1.0f, Hex(0xEAD2A6)}};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float dx = (x - cx) / radius, dy = (y - cy) / radius;
            const float r2 = dx * dx + dy * dy;
            // Ring plane: an ellipse around the planet, tilted.
            const float rx = dx * ct - dy * st, ry = (dx * st + dy * ct) / 0.28f;
            const float ringR = std::sqrt(rx * rx + ry * ry);
            const float ringBands = 0.5f + 0.5f * Fbm(ringR * 40.0f, 0.0f, 401, 4);
            // The ring fades in around 1.2 radii and out around 1.8. The last factor cuts a gap:
            // between 1.5 and 1.53 radii only a tenth of the brightness is left.
            const float ring = Smoothstep(1.18f, 1.22f, ringR) * (1.0f - Smoothstep(1.78f, 1.84f, ringR)) *
                               (0.25f + 0.75f * ringBands) * (1.0f - 0.9f * Smoothstep(1.48f, 1.5f, ringR) *
                                                                          (1.0f - Smoothstep(1.53f, 1.55f, ringR)));
            const bool ringInFront = ry > 0.0f;
            Color col = Hex(0x020308) + Color{1, 1, 1} * SkyGrain(x, y, 402);
            if (r2 < 1.0f) {
                // The visible hemisphere's normal is (dx, dy, nz), with nz recovered from the unit
                // length; the r2 < 1 test keeps the root real. For dx = 0.6 and dy = 0, nz is 0.8.
                const float nz = std::sqrt(1.0f - r2);
                const float lightDot = std::max(0.0f, -0.45f * dx - 0.7f * dy + 0.55f * nz);
                const float lat = dy * ct + dx * st;
                const Vec2 q = WarpOffset(dx * 3.0f, lat * 3.0f, 403, 5);
                // Taking the fraction repeats the palette several times from pole to pole. Its
                // first and last colours differ, so each repeat starts with a sharp belt edge,
                // which the noise makes wavy.
                const float b = Fract(lat * 3.2f + 0.25f * q.X + 0.08f * Fbm(dx * 14.0f, lat * 40.0f, 404, 4));
                Color surface = bands.At(b) * (0.75f + 0.35f * Fbm(dx * 20.0f + q.Y, lat * 60.0f, 405, 5));
                const float limb = std::pow(nz, 0.35f);
                col = surface * (0.03f + 1.25f * lightDot * limb);
                // The haze grows towards the rim, where nz nears 0, and is gated by lightDot so
                // that it does not glow on the night side.
                col += Hex(0x6FA8FF) * (0.55f * std::pow(1.0f - nz, 3.0f) * Smoothstep(0.0f, 0.25f, lightDot));
                // The ring's shadow on the planet.
                const float shadow = Smoothstep(1.18f, 1.22f, ringR + 0.08f) * (1.0f - Smoothstep(1.78f, 1.84f, ringR + 0.08f));
                col = col * (1.0f - 0.6f * shadow * ringBands);
                back.At(x, y) = 0.0f;
                // The far half of the ring is hidden by the disc, so the pixel is finished here
                // and the ring blend below is skipped. The star mask is already cleared above,
                // before this exit.
                if (!ringInFront) {
                    c.At(x, y) = col;
                    continue;
                }
            } else {
                // Outside the disc the haze falls to 37% within 1/60 of a radius, about 5 pixels
                // at full size.
                col += Hex(0x6FA8FF) * (0.35f * std::exp(-(std::sqrt(r2) - 1.0f) * 60.0f));
            }
            const float ringLight = 0.55f + 0.45f * Smoothstep(-0.6f, 0.6f, -rx);
            col = Mix(col, Hex(0xD8C4A0) * ringLight, ring * 0.85f);
            c.At(x, y) = col;
            // Stars are blocked only behind solid ring. In the gap ring stays near 0.1 or below,
            // so the sky there can still show stars.
            if (ring > 0.2f) back.At(x, y) = 0.0f;
        }
    }
    AddStars(c, {.Seed = 406, .Faint = 1600, .Medium = 70, .Bright = 4, .Spikes = 0.2f, .Density = &back});
    return c;
}

// 5: glowing gold and teal gas behind dark, rim-lit pillars of dust rising from below.
Canvas DustPillars(int w, int h) {
    const Palette gas{{0.0f, Hex(0x0A0F1A)}, {0.35f, Hex(0x1A4A5A)}, {0.6f, Hex(0xC07830)},
                      {0.85f, Hex(0xF8C870)}, {1.0f, Hex(0xFFF4DA)}};
    Canvas c(w, h);
    Field dust(w, h), sky(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float px = x / 140.0f, py = y / 140.0f;
            const Vec2 q = WarpOffset(px * 0.8f, py * 0.8f, 501, 4);
            const float f = Fbm(px + q.X, py + q.Y, 502, 6);
            // Pillars: noise stretched upwards, thickening towards the bottom.
            const float column = Fbm(px * 1.6f + 0.4f * q.X, py * 0.35f, 503, 5);
            const float rise = static_cast<float>(y) / h;
            // The offset runs from -0.55 at the top to +0.35 at the bottom. Leaving the fine noise
            // aside, dust begins at the top only where column exceeds 0.5, but at the bottom
            // wherever it exceeds -0.4.
            const float edge = column + 0.9f * rise - 0.55f + 0.25f * Fbm(px * 4.0f, py * 4.0f, 504, 5);
            const float d = Smoothstep(-0.05f, 0.25f, edge);
            // The modulation can push dust above 1. It gives the inside of a pillar relief for the
            // shading, and it is clamped below before being used as an opacity.
            dust.At(x, y) = d * (1.0f + 0.3f * Fbm(px * 6.0f, py * 6.0f, 505, 4));
            const float t = Clamp01(0.45f + 0.5f * f);
            sky.At(x, y) = 1.0f - d;
            c.At(x, y) = gas.At(t) + Color{1, 1, 1} * SkyGrain(x, y, 506);
        }
    }
    const std::vector<Light> light = ShadeHeights(Blur(dust, 1), 70.0f, 16.0f);
    const Field rimSoft = Blur(dust, 3);
    for (int i = 0; i < w * h; ++i) {
        const float d = Clamp01(dust.Values[i]);
        // s * (1 - s) * 4 peaks at 1 where the blurred dust is 0.5, at a pillar's edge, and is 0
        // in open sky and at s = 1. Blurred values above 1 turn it negative, hence the clamp.
        const float rim = Clamp01(rimSoft.Values[i] * (1.0f - rimSoft.Values[i]) * 4.0f);
        const Color body = Hex(0x1E140E) * (0.35f + 0.75f * light[i].Diffuse) + Hex(0xFFB060) * (0.5f * light[i].Specular * d);
        // The rim is added after the mix, not inside it, so the glow spills over both sides of the
        // edge.
        c.Pixels[i] = Mix(c.Pixels[i], body, d) + Hex(0xFFB860) * (0.45f * rim * light[static_cast<std::size_t>(i)].Diffuse);
    }
    AddStars(c, {.Seed = 507, .Faint = 1400, .Medium = 80, .Bright = 5, .Spikes = 0.2f, .Density = &sky});
    return c;
}

// 6: the torn shell of an exploded star: red filaments outside, blue-green inside, a pulsar at the heart.
Canvas NovaShell(int w, int h) {
    Canvas c(w, h);
    Field density(w, h);
    const float cx = 0.5f * w, cy = 0.47f * h;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float px = x / 120.0f, py = y / 120.0f;
            const Vec2 q = WarpOffset(px, py, 601, 5);
            // Both axes are divided by the same length, taken from the width, so the shell stays
            // round in a tall picture.
            const float dx = (x - cx) / (0.42f * w), dy = (y - cy) / (0.42f * w);
            const float r = std::sqrt(dx * dx + dy * dy) + 0.18f * q.X;
            const float angle = std::atan2(dy, dx);
            // The shell peaks at r = 0.85, about 137 pixels from the centre at a width of 384, and
            // falls to 37% at 0.22 to either side. The noise already added to r is what tears its
            // outline.
            const float shell = std::exp(-std::pow((r - 0.85f) / 0.22f, 2.0f));
            // The noise is read at the cosine and sine of the angle, not at the angle itself,
            // because atan2 jumps from pi to -pi on the left and would leave a visible seam there.
            const float fil = RidgedFbm(std::cos(angle) * 3.0f + r * 6.0f + q.Y, std::sin(angle) * 3.0f + r * 2.0f, 602, 6);
            const float inner = std::exp(-std::pow(r / 0.75f, 2.0f)) * (0.5f + 0.5f * Fbm(px * 2.0f, py * 2.0f, 603, 5));
            const float red = shell * std::pow(fil, 3.0f) * 1.8f;
            const float green = inner * std::pow(RidgedFbm(px * 1.5f + q.X, py * 1.5f, 604, 5), 2.0f) * 1.2f;
            Color col = Hex(0xFF3A28) * red + Hex(0xFFB090) * (red * red * 0.4f) + Hex(0x20C8C0) * green +
                        Hex(0x3050FF) * (inner * 0.25f);
            c.At(x, y) = col + Hex(0x030208) + Color{1, 1, 1} * SkyGrain(x, y, 605);
            density.At(x, y) = Clamp01(red + green);
        }
    }
    LightVolume(c, density, 35.0f, 0.7f, 1.2f);
    AddStars(c, {.Seed = 606, .Faint = 1500, .Medium = 90, .Bright = 4, .Spikes = 0.3f});
    // The pulsar goes in after the light pass and the star field, so neither alters its
    // brightness.
    AddStar(c, cx, cy, Hex(0xCFE0FF) * 2.2f, 1.8f, 7.0f, 0.6f);
    return c;
}

// 7: a tilted spiral galaxy: a golden core, blue arms with pink knots, dark lanes on the arms' inner edges.
Canvas SpiralGalaxy(int w, int h) {
    Canvas c(w, h);
    const float cx = 0.5f * w, cy = 0.5f * h, tilt = 0.5f, ct = std::cos(tilt), st = std::sin(tilt);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float ox = (x - cx) / (0.8f * w), oy = (y - cy) / (0.8f * w);
            const float gx = ox * ct - oy * st, gy = (ox * st + oy * ct) / 0.62f;
            // The small addend keeps the logarithm below finite at the exact centre.
            const float r = std::sqrt(gx * gx + gy * gy) + 1e-4f;
            const float angle = std::atan2(gy, gx);
            const float warp = 0.35f * Fbm(gx * 3.0f, gy * 3.0f, 701, 4);
            // The factor 2 gives two arms, and it also hides the jump of atan2, since a full turn
            // changes the phase by two whole periods. Along an arm, r grows by e^(1/2.2), about
            // 1.58 times, per radian.
            const float phase = 2.0f * (angle - 2.2f * std::log(r)) + warp;
            const float arm = std::pow(0.5f + 0.5f * std::cos(phase), 2.5f);
            // The phase shift sets the lane beside the arm, and the tenth power makes it much
            // narrower than the arm's 2.5.
            const float lane = std::pow(0.5f + 0.5f * std::cos(phase + 0.9f), 10.0f);
            const float disc = std::exp(-r * 1.6f);
            const float core = std::exp(-r * r * 40.0f);
            const float clumps = 0.5f + 0.5f * Fbm(gx * 9.0f, gy * 9.0f, 702, 5);
            const float knots = Smoothstep(0.72f, 0.95f, clumps) * arm;
            Color col = Hex(0x6E8CFF) * (disc * arm * (0.4f + 0.8f * clumps)) + Hex(0xFFD8A0) * (core * 1.6f + disc * 0.35f) +
                        Hex(0xFF5AA0) * (knots * disc * 1.5f);
            // The two steps switch the lanes off in the core, below r = 0.05, and fade them with
            // the disc at the outskirts.
            col = col * (1.0f - 0.75f * lane * Smoothstep(0.05f, 0.25f, r) * Smoothstep(0.0f, 0.3f, disc));
            c.At(x, y) = col + Hex(0x03040A) + Color{1, 1, 1} * SkyGrain(x, y, 703);
        }
    }
    AddStars(c, {.Seed = 704, .Faint = 1600, .Medium = 80, .Bright = 5, .Spikes = 0.35f});
    return c;
}

// 8: a cratered moon surface, craters at every scale, lit low from the upper left.
Canvas CrateredMoon(int w, int h) {
    Field height(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            height.At(x, y) = 7.0f * Fbm(x / 120.0f, y / 120.0f, 801, 6) + 0.5f * Fbm(x / 6.0f, y / 6.0f, 802, 3);
        }
    }
    // All craters come from this one sequence, so adding, removing or reordering a draw in the
    // loop changes every crater after it.
    Rng rng(803);
    for (int i = 0; i < 420; ++i) {
        // Cubing the random number favours small craters: a draw of 0.5 gives a radius of about
        // 10, 0.9 gives 43, and only draws near 1 approach 58.
        const float radius = 3.0f + 55.0f * std::pow(rng.Unit(), 3.0f);
        const float cx = rng.Range(-20.0f, w + 20.0f), cy = rng.Range(-20.0f, h + 20.0f);
        const float depth = radius * rng.Range(0.35f, 0.5f);
        // A crater's profile ends at two radii, so this box covers all of it; the loops clip the
        // box to the picture, as centres may lie up to 20 pixels outside.
        const int reach = static_cast<int>(radius * 2.0f) + 2;
        for (int y = std::max(0, static_cast<int>(cy) - reach); y < std::min(h, static_cast<int>(cy) + reach); ++y) {
            for (int x = std::max(0, static_cast<int>(cx) - reach); x < std::min(w, static_cast<int>(cx) + reach); ++x) {
                const float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) / radius;
                float profile = 0;
                if (d < 1.0f) {
                    // The bowl and the outer slope meet at a rim of a quarter of the depth. With a
                    // depth of 8 the centre is at -6, the rim at +2, and the slope falls through
                    // 0.25 at d = 1.5 to 0 at d = 2, leaving no step in the ground.
                    profile = (d * d - 1.0f) * depth + 0.25f * depth;
                } else if (d < 2.0f) {
                    const float t = (d - 1.0f);
                    profile = 0.25f * depth * (1.0f - t) * (1.0f - t) * (1.0f - t);
                }
                // Profiles are summed, so overlapping craters cut into each other; shading must
                // wait until all are stamped.
                height.At(x, y) += profile;
            }
        }
    }
    const std::vector<Light> light = ShadeHeights(height, 1.0f, 30.0f);
    Canvas c(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * w + x;
            const float mare = Smoothstep(-0.2f, 0.3f, Fbm(x / 200.0f, y / 200.0f, 804, 4));
            const Color albedo = Mix(Hex(0x9A968E), Hex(0x4A4846), mare) * (0.85f + 0.3f * HashUnit(x, y, 805));
            // The curve deepens the shadows and leaves 1.8 unchanged: a Diffuse of 1 becomes about
            // 0.79 and 0.5 becomes about 0.30.
            const float shade = std::pow(light[i].Diffuse / 1.8f, 1.4f) * 1.8f;
            c.At(x, y) = albedo * (0.04f + 1.05f * shade) + Hex(0xE8EEFF) * (0.1f * light[i].Specular);
        }
    }
    return c;
}

// 9: a star-forming cloud: blue-violet gas lit by a knot of young blue stars, red glowing
// ridges where it is thickest, dark dust lanes with lit rims cutting across, fine wisps outside.
Canvas StarNursery(int w, int h) {
    const Palette gas{{0.0f, Hex(0x020208)}, {0.3f, Hex(0x0C0C2E)}, {0.52f, Hex(0x2A2A7A)},
                      {0.7f, Hex(0x4A6AC8)}, {0.86f, Hex(0x9AD0F0)}, {1.0f, Hex(0xF0FAFF)}};
    Canvas c(w, h);
    Field density(w, h), dust(w, h), cluster(w, h);
    const float cx = 0.38f * w, cy = 0.58f * h;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float px = x / 170.0f, py = y / 170.0f;
            const Vec2 q = WarpOffset(px * 0.8f, py * 0.8f, 901, 5);
            const float dx = (x - cx) / (0.55f * w), dy = (y - cy) / (0.55f * w);
            const float core = std::exp(-(dx * dx + dy * dy) * 1.6f);
            const float cloud = Fbm(px + q.X, py + q.Y, 902, 7, 0.55f);
            const float wisps = std::pow(RidgedFbm(px * 2.4f + 1.3f * q.Y, py * 2.4f - 1.3f * q.X, 903, 6, 0.55f), 4.0f);
            const float grain = Turbulence(px * 12.0f, py * 12.0f, 904, 4);
            // The core term lifts the gas by up to 0.45 around the cluster's centre, so the
            // brightest palette colours gather there while the noise terms shape the rest.
            const float t = Clamp01(0.2f + 0.45f * core + 0.38f * cloud + 0.35f * wisps + 0.14f * grain);
            const float warm = Smoothstep(0.55f, 0.85f, t) * Smoothstep(-0.1f, 0.5f, Fbm(px * 1.7f, py * 1.7f, 905, 5));
            // Dust: ridges of a warped field, ragged at the edges.
            const float laneField = RidgedFbm(px * 1.2f + 0.6f * q.X, py * 1.2f - 0.4f * q.Y, 906, 6) +
                                    0.15f * Fbm(px * 9.0f, py * 9.0f, 907, 4);
            const float d = Smoothstep(0.6f, 0.86f, laneField);
            Color col = gas.At(t) + Hex(0xE03A5A) * (0.7f * warm * t) + Hex(0xFFB088) * (0.25f * warm * warm);
            col = col * (1.0f - 0.82f * d) + Hex(0x1A0E08) * (0.4f * d);
            c.At(x, y) = col + Color{1, 1, 1} * SkyGrain(x, y, 908);
            density.At(x, y) = t * (1.0f - 0.6f * d);
            dust.At(x, y) = d;
            // Squaring core packs the stars tighter than the glow, the 0.15 keeps a few elsewhere,
            // and a full dust lane cuts the density to a tenth.
            cluster.At(x, y) = Clamp01(0.15f + 0.85f * core * core) * (1.0f - 0.9f * d);
        }
    }
    LightVolume(c, density, 16.0f, 0.7f, 1.15f);
    // Rims: the dust lanes' edges facing the cluster catch its light.
    const Field soft = Blur(dust, 2);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float s = soft.At(x, y);
            // The product peaks at the lanes' blurred edges, and the factor with the unblurred
            // dust removes the part inside a lane, so only its outer side glows.
            const float rim = Clamp01(s * (1.0f - s) * 4.0f) * (1.0f - dust.At(x, y));
            c.At(x, y) += Hex(0xFF9A6A) * (0.35f * rim * density.At(x, y));
        }
    }
    Bloom(c, 0.7f, 5, 0.4f);
    AddStars(c, {.Seed = 909, .Faint = 2400, .Medium = 160, .Bright = 9, .Spikes = 0.35f, .Brightness = 1.0f, .Density = &cluster});
    // This second, sparser pass has no density field, so its stars are not tied to the cluster.
    AddStars(c, {.Seed = 910, .Faint = 900, .Medium = 30, .Bright = 0, .Brightness = 0.7f});
    return c;
}

// 10: a rich open cluster: many bright blue-white and orange stars with spikes in a blue reflection haze.
Canvas StarCluster(int w, int h) {
    Canvas c(w, h);
    Field density(w, h);
    const float cx = 0.55f * w, cy = 0.45f * h;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float px = x / 130.0f, py = y / 130.0f;
            const Vec2 q = WarpOffset(px, py, 1001, 4);
            const float haze = Smoothstep(0.1f, 0.9f, 0.5f + 0.5f * Fbm(px + q.X, py + q.Y, 1002, 6));
            const float wisps = std::pow(RidgedFbm(px * 1.3f + q.Y, py * 1.3f, 1003, 5), 3.0f);
            // Dividing the pixel distance by one length keeps the cluster round; its weight falls
            // to 37% at 0.35 of the width, about 134 pixels.
            const float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) / (0.35f * w);
            const float cluster = std::exp(-d * d);
            Color col = Hex(0x1838A0) * (haze * (0.15f + 0.5f * wisps)) + Hex(0x7090FF) * (wisps * haze * 0.35f * (0.4f + cluster));
            c.At(x, y) = col + Hex(0x020308) + Color{1, 1, 1} * SkyGrain(x, y, 1004);
            density.At(x, y) = 0.25f + 0.75f * cluster;
        }
    }
    AddStars(c, {.Seed = 1005, .Faint = 3000, .Medium = 320, .Bright = 26, .Spikes = 0.6f, .Brightness = 1.0f, .Density = &density});
    return c;
}

// 11: the cosmic web: glowing filaments along Voronoi borders at two scales, bright knots where they meet.
Canvas CosmicWeb(int w, int h) {
    Canvas c(w, h);
    Field density(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float px = x / 110.0f, py = y / 110.0f;
            const Vec2 q = WarpOffset(px * 0.6f, py * 0.6f, 1101, 4);
            const Cell big = Worley(px + 0.6f * q.X, py + 0.6f * q.Y, 1102);
            const Cell small = Worley(px * 2.7f + q.Y, py * 2.7f, 1103);
            const float wobble = 0.5f + 0.5f * Fbm(px * 5.0f, py * 5.0f, 1104, 4);
            // A strand falls to 37% at 0.022 units from the border, about 2.4 pixels at 110 pixels
            // per unit. This relies on Border being a true distance; F2 - F1 would make the width
            // vary.
            const float strand = std::exp(-big.Border / 0.022f) * (0.35f + 0.55f * wobble);
            const float thin = std::exp(-small.Border / 0.05f) * 0.45f * (0.4f + 0.6f * Smoothstep(0.3f, 0.0f, big.Border));
            const float knot = std::exp(-std::pow((big.F2 - big.F1) / 0.12f + big.Border / 0.06f, 2.0f) * 0.5f);
            const float v = strand + thin + 1.2f * knot * strand;
            Color col = Mix(Hex(0x5020A0), Hex(0xFFB050), Clamp01(strand * 0.6f + knot)) * (0.8f * v) +
                        Hex(0x0A0420) * (0.5f + wobble);
            c.At(x, y) = col + Color{1, 1, 1} * SkyGrain(x, y, 1105);
            // v can exceed 1 where strands and knots add up. The colour above uses the full value,
            // while the density is clamped for the light pass and the stars.
            density.At(x, y) = Clamp01(v);
        }
    }
    LightVolume(c, density, 30.0f, 0.7f, 1.2f);
    AddStars(c, {.Seed = 1106, .Faint = 900, .Medium = 300, .Bright = 3, .Spikes = 0.2f, .Brightness = 0.8f, .Density = &density});
    return c;
}

}  // namespace

// Numbers 1 to 10 select their own painter, and any other value falls through to the cosmic web,
// so the caller has to keep the number within 1..11.
Canvas PaintSpacePicture(int number, int width, int height) {
    switch (number) {
        case 1: return WarpedNebula(width, height);
        case 2: return GasFilaments(width, height);
        case 3: return GalacticBand(width, height);
        case 4: return RingedPlanet(width, height);
        case 5: return DustPillars(width, height);
        case 6: return NovaShell(width, height);
        case 7: return SpiralGalaxy(width, height);
        case 8: return CrateredMoon(width, height);
        case 9: return StarNursery(width, height);
        case 10: return StarCluster(width, height);
        default: return CosmicWeb(width, height);
    }
}

}  // namespace gen::pic
