// Picture 12: riveted steel plating: plates of several sizes from recursive splits, bevelled and
// riveted, with dark seams, recessed hatches, oil streaks, worn edges and scratches.
#include "machine_parts.h"

namespace gen::pic {
namespace {

// One plate of the wall: its rectangle, how high it stands and what it carries.
struct Plate {
    Rect Area;
    float Level = 0;   // height above the base level
    float Tone = 0;    // 0..1, picks the steel
    bool Hatch = false;  // a recessed hatch with its own rivet ring
};

// The plates: a coarse split; pieces still large are split again, and some cut into small tiles.
std::vector<Plate> LayOutPlates(int w, int h, Rng& rng) {
    std::vector<Plate> plates;
    for (const Rect& coarse : SplitRects({0, 0, static_cast<float>(w), static_cast<float>(h)}, rng, 60, 0.3f)) {
        const float pick = rng.Unit();
        std::vector<Rect> pieces{coarse};
        if (pick < 0.3f) {
            pieces = SplitRects(coarse, rng, 20, 0.25f);  // a cluster of small tiles
        } else if (std::max(coarse.Width(), coarse.Height()) > 120.0f) {
            pieces = SplitRects(coarse, rng, 40, 0.3f);
        }
        const float tone = rng.Unit();
        for (const Rect& r : pieces) {
            Plate p{r, rng.Range(-2.0f, 2.5f), Clamp01(tone + rng.Range(-0.15f, 0.15f)), false};
            const float shortest = std::min(r.Width(), r.Height());
            p.Hatch = shortest > 64.0f && (rng.Unit() < 0.6f || shortest > 96.0f);
            plates.push_back(p);
        }
    }
    return plates;
}

// The hatch of a plate: a rectangle inset from its edges.
Rect HatchOf(const Rect& r) {
    const float inset = std::max(12.0f, 0.18f * std::min(r.Width(), r.Height()));
    return {r.X0 + inset, r.Y0 + inset, r.X1 - inset, r.Y1 - inset};
}

// Fine scratches: long thin crests of stretched ridged noise, slightly slanted, 0..1.
float Scratch(int x, int y) {
    return Smoothstep(0.93f, 0.985f, RidgedFbm(x / 140.0f + y / 400.0f, y / 9.0f - x / 300.0f, 1205, 3));
}

// Dark oil running down from everything that stands proud (rivets, bevels): a decaying sum
// down each column, broken up by noise.
Field OilStreaks(const Field& height, float above) {
    const int w = height.Width, h = height.Height;
    Field streak(w, h);
    for (int x = 0; x < w; ++x) {
        float run = 0;
        for (int y = 0; y < h; ++y) {
            run = run * 0.97f + Smoothstep(above, above + 1.5f, height.At(x, y)) * 0.08f;
            streak.At(x, y) = run * (0.4f + 0.8f * Smoothstep(-0.3f, 0.5f, Fbm(x / 2.5f, y / 60.0f, 1211, 3)));
        }
    }
    return streak;
}

}  // namespace

Canvas RivetedPlates(int w, int h) {
    Rng rng(1201);
    const std::vector<Plate> plates = LayOutPlates(w, h, rng);
    std::vector<Rect> rects;
    std::vector<float> levels;
    for (const Plate& p : plates) {
        rects.push_back(p.Area);
        levels.push_back(p.Level);
    }
    PanelLayout layout = LayPanels(w, h, rects, 3.0f, 4.0f, 7.0f, levels);
    Field& height = layout.Height;
    Field hatchRim(w, h);
    // Surface: brushing, a slight waviness of each sheet, scratches, and the hatches' recess.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * w + x;
            const int k = layout.Owner[i];
            if (k < 0) continue;
            const Plate& plate = plates[static_cast<std::size_t>(k)];
            const bool vertical = HashUnit(k, 3, 1202) < 0.5f;
            float top = 0.3f * Brushed(x, y, 1203 + k, vertical) + 1.0f * Fbm(x / 40.0f, y / 40.0f, 1204 + k, 4);
            top -= 0.4f * Scratch(x, y);
            if (plate.Hatch) {
                const float d = -RectDistance({x + 0.5f, y + 0.5f}, HatchOf(plate.Area), 4.0f);
                top -= 2.2f * Smoothstep(-0.5f, 2.5f, d);
                hatchRim.At(x, y) = std::exp(-std::fabs(d) / 1.2f);
            }
            height.Values[i] += top;
        }
    }
    for (const Plate& p : plates) {
        const float shortest = std::min(p.Area.Width(), p.Area.Height());
        if (shortest >= 36.0f) {
            RivetRows(height, p.Area, 6.5f, shortest > 90.0f ? 14.0f : 11.0f, 2.4f, 2.2f);
        } else {  // small tiles: a screw in each corner
            for (const Vec2 at : {Vec2{p.Area.X0 + 5, p.Area.Y0 + 5}, Vec2{p.Area.X1 - 5, p.Area.Y0 + 5},
                                  Vec2{p.Area.X0 + 5, p.Area.Y1 - 5}, Vec2{p.Area.X1 - 5, p.Area.Y1 - 5}}) {
                StampDisc(height, at, 2.0f, height.Clamped(static_cast<int>(at.X), static_cast<int>(at.Y)) + 1.6f, 1.0f);
            }
        }
        if (p.Hatch) RivetRows(height, HatchOf(p.Area), 5.0f, 9.0f, 1.6f, 1.5f);
    }
    const Field oil = OilStreaks(height, 9.5f);
    const Field shadow = CastShadows(height, 0.5f, 14);
    const std::vector<Light> light = ShadeHeights(height, 1.0f, 50.0f);
    const Color steels[5] = {Hex(0x8A9098), Hex(0x5E646C), Hex(0xA4A6A8), Hex(0x727C8A), Hex(0x7E7A74)};
    Canvas c(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * w + x;
            const int k = layout.Owner[i];
            if (k < 0) {
                c.Pixels[i] = Hex(0x050506) * (0.5f + 0.5f * light[i].Diffuse);
                continue;
            }
            const Plate& plate = plates[static_cast<std::size_t>(k)];
            const float inside = layout.Inside.Values[i];
            const float brushed = Brushed(x, y, 1203 + k, HashUnit(k, 3, 1202) < 0.5f);
            Color albedo = steels[std::min(4, static_cast<int>(plate.Tone * 5.0f))] *
                           (0.88f + 0.12f * brushed + 0.15f * Fbm(x / 18.0f, y / 18.0f, 1206, 4) + 0.05f * (HashUnit(x, y, 1207) - 0.5f));
            // Grime gathers in the seams, round the hatches and in patches; oil runs down.
            const float grime = 0.6f * std::exp(-inside / 5.0f) + 0.35f * hatchRim.Values[i] +
                                0.6f * Smoothstep(0.1f, 0.7f, Fbm(x / 60.0f, y / 60.0f, 1208, 5));
            albedo = Mix(albedo, Hex(0x2E2822), Clamp01(grime) * 0.8f);
            albedo = Mix(albedo, Hex(0x1A1612), Clamp01(oil.Values[i] * 0.7f));
            // Bare, bright metal where the bevels' crests and the scratches are worn.
            const float crest = Smoothstep(1.0f, 3.0f, inside) * Smoothstep(6.0f, 4.0f, inside);
            const float worn = Clamp01(0.5f * crest * Smoothstep(0.2f, 0.6f, Fbm(x / 7.0f, y / 7.0f, 1209, 4)) + 0.6f * Scratch(x, y));
            albedo = Mix(albedo, Hex(0xC8CCD0), worn * 0.6f);
            const Light& l = light[i];
            const float lit = 0.18f + 0.82f * l.Diffuse * (0.35f + 0.65f * shadow.Values[i]);
            c.Pixels[i] = albedo * lit + Hex(0xFFFFFF) * (l.Specular * (0.35f + 0.5f * worn) * shadow.Values[i]);
        }
    }
    return c;
}

}  // namespace gen::pic
