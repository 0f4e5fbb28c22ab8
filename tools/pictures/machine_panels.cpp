// Machine pictures built from plates: hex mesh, grilles, tread plate, hull greebles, corroded hull.
#include "machine_parts.h"

#include "palette.h"

namespace gen::pic {
namespace {

// A hash of a panel index turned into 0..1, for per-panel choices.
float PanelChoice(int index, std::uint32_t seed) {
    // The second hash input is fixed, so a panel keeps its choice for a given seed, while two
    // seeds (1602 and 1603 in Grilles) give it separate choices of opening and paint.
    return HashUnit(index, 7, seed);
}

// The nearest cell of a hexagon lattice (unit spacing across flats): offset from its centre.
Vec2 HexOffset(float x, float y) {
    constexpr float rx = 1.0f, ry = 1.7320508f;
    // Positive remainder of v by m, shifted to -m/2..m/2.
    const auto wrap = [](float v, float m) { return v - m * std::floor(v / m) - 0.5f * m; };
    // The hexagon centres form two rectangular lattices, the second shifted by half a step both
    // ways. Each candidate is the offset from the nearest centre of its own lattice, and the
    // shorter one wins. At (0.5, 0.866) the first is about (0, 0) and the second about (-0.5,
    // -0.866), so the first is returned.
    const Vec2 a{wrap(x, rx), wrap(y, ry)};
    const Vec2 b{wrap(x - 0.5f * rx, rx), wrap(y - 0.5f * ry, ry)};
    return a.X * a.X + a.Y * a.Y < b.X * b.X + b.Y * b.Y ? a : b;
}

}  // namespace

// 14: dark hexagonal armour plates with orange light glowing through the seams.
Canvas GlowingHexMesh(int w, int h) {
    constexpr float size = 36.0f;
    Field height(w, h), glow(w, h), edge(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float px = x / size + 0.3f, py = y / size + 0.2f;
            const Vec2 g = HexOffset(px, py);
            // The two terms measure towards the slanted and the upright sides, so hd is 0 at a
            // plate's centre and 0.5 on its outline. Turned round, e is 0 in the seam and 0.5 at
            // the centre, in units of 36 pixels.
            const float hd = std::max(std::fabs(g.X) * 0.5f + std::fabs(g.Y) * 0.8660254f, std::fabs(g.X));
            const float e = 0.5f - hd;
            const int idx = static_cast<int>(std::floor((px - g.X) * 2.0f)), idy = static_cast<int>(std::floor((py - g.Y) * 2.0f));
            const float choice = HashUnit(idx, idy, 1401);
            const float r = std::sqrt(g.X * g.X + g.Y * g.Y);
            // The bevel climbs 8 units between e = 0.02 and 0.11, about 0.7 to 4 pixels from the
            // seam.
            float top = 8.0f * Smoothstep(0.02f, 0.11f, e) + 2.0f * choice;
            // One value picks the ornament: below 0.3 a boss about 7 pixels in radius, then up to
            // 0.55 a ring at 9 pixels, then up to 0.7 a band of grooves about 3.8 pixels apart.
            // Higher values leave the plate plain. The same value has already raised the plate, so
            // plain plates have the tallest bases.
            if (choice < 0.3f) top += 2.5f * Smoothstep(0.2f, 0.17f, r);                       // a raised boss
            else if (choice < 0.55f) top -= 2.0f * Smoothstep(0.03f, 0.0f, std::fabs(r - 0.25f));  // a cut ring
            else if (choice < 0.7f && std::fabs(g.Y) < 0.2f) top -= 2.5f * Smoothstep(0.6f, 0.85f, 0.5f + 0.5f * std::cos(g.Y * 60.0f)) * Smoothstep(0.3f, 0.25f, std::fabs(g.X));
            top += 0.4f * RidgedFbm(x / 30.0f, y / 30.0f, 1402, 4) + 0.25f * Brushed(x, y, 1403, false);
            height.At(x, y) = top;
            const float heat = 0.35f + 0.9f * Smoothstep(-0.4f, 0.6f, Fbm(x / 160.0f, y / 160.0f, 1404, 4));
            // The glow drops to about a third one pixel from the seam (0.03 of 36 pixels); slow
            // noise varies its strength between 0.35 and 1.25.
            glow.At(x, y) = std::exp(-e / 0.03f) * heat;
            edge.At(x, y) = e;
        }
    }
    const std::vector<Light> light = ShadeHeights(height, 1.0f, 40.0f);
    Canvas c(w, h);
    for (std::size_t i = 0; i < c.Pixels.size(); ++i) {
        const int x = static_cast<int>(i % w), y = static_cast<int>(i / w);
        const float scratches = Smoothstep(0.88f, 0.97f, RidgedFbm(x / 70.0f, y / 22.0f, 1405, 3));
        const Color albedo = Mix(Hex(0x3C4148), Hex(0x5A5650), HashUnit(x / 8, y / 8, 1406) * 0.3f) * (1.0f + 0.6f * scratches);
        const float g = glow.Values[i];
        const float warmth = Clamp01(1.0f - edge.Values[i] / 0.08f);
        // The glow is added after shading, so dark seams still shine. The yellow term uses the
        // squared glow and gathers in the hottest spots: at g = 0.5 it weighs 0.15 against 0.55
        // for orange, at g = 1 it weighs 0.6 against 1.1.
        c.Pixels[i] = Lit(albedo, light[i], 0.12f, Hex(0xD0D8E0) * 0.5f) + Hex(0xFF6A10) * (g * 1.1f) +
                      Hex(0xFFE080) * (g * g * 0.6f) + Hex(0x401000) * (warmth * 0.4f * light[i].Slope);
    }
    Bloom(c, 0.7f, 5, 0.5f);
    return c;
}

// 16: a wall of grille panels: horizontal slots, punched round holes, expanded mesh, louvres; warm light behind.
Canvas Grilles(int w, int h) {
    Rng rng(1601);
    const std::vector<Rect> rects = SplitRects({0, 0, static_cast<float>(w), static_cast<float>(h)}, rng, 96, 0.35f);
    PanelLayout p = LayPanels(w, h, rects, 4.0f, 4.0f, 8.0f);
    Field hole(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * w + x;
            const int k = p.Owner[i];
            // Openings start 11 pixels inside the panel, which leaves a solid frame and keeps the
            // 4-pixel bevel whole. Seam pixels have owner -1 and must be skipped before rects is
            // indexed.
            if (k < 0 || p.Inside.Values[i] < 11.0f) continue;
            const Rect& r = rects[static_cast<std::size_t>(k)];
            const float lx = x - r.X0, ly = y - r.Y0;
            float sd = 1.0f;  // signed distance to the nearest opening, negative inside it
            switch (static_cast<int>(PanelChoice(k, 1602) * 4.0f)) {
                case 0: {  // horizontal slots in columns
                    // The column width is stretched so that whole columns of about 60 pixels fill
                    // the space between the frames: a 200-pixel panel has 178 pixels to fill,
                    // giving 3 columns of 59.3. The minimum of 1 prevents a division by zero on
                    // narrow panels.
                    const float cw = (r.Width() - 22.0f) / std::max(1.0f, std::round((r.Width() - 22.0f) / 60.0f));
                    const float u = std::fmod(lx - 11.0f, cw), v = std::fmod(ly - 11.0f, 11.0f);
                    // Slots are 5 pixels high in rows of 11, and the corner radius of 2.5, half
                    // that height, gives them round ends.
                    sd = RectDistance({u, v}, {5.0f, 3.0f, cw - 5.0f, 8.0f}, 2.5f);
                    break;
                }
                case 1: {  // round holes, staggered
                    const float row = std::floor(ly / 9.0f);
                    // Odd rows shift by half the 9-pixel pitch. A radius of 3.2 leaves 2.6 pixels
                    // of metal between neighbours in a row.
                    const float u = std::fmod(lx + (static_cast<int>(row) % 2) * 4.5f, 9.0f) - 4.5f, v = std::fmod(ly, 9.0f) - 4.5f;
                    sd = std::sqrt(u * u + v * v) - 3.2f;
                    break;
                }
                case 2: {  // expanded mesh: diamonds
                    // Two sets of diamonds, offset by half a cell both ways, tile the panel and
                    // meet where the distance is 1. Cutting the openings at 0.72 leaves the band
                    // from 0.72 to 1 as strands; the factor 6 brings the result roughly to pixels
                    // for the soft edge below.
                    const float u = std::fmod(lx, 16.0f) - 8.0f, v = std::fmod(ly, 9.0f) - 4.5f;
                    const float u2 = std::fmod(lx + 8.0f, 16.0f) - 8.0f, v2 = std::fmod(ly + 4.5f, 9.0f) - 4.5f;
                    const float d1 = std::fabs(u) / 8.0f + std::fabs(v) / 4.5f, d2 = std::fabs(u2) / 8.0f + std::fabs(v2) / 4.5f;
                    sd = (std::min(d1, d2) - 0.72f) * 6.0f;
                    break;
                }
                default: {  // louvres: slanted blades
                    const float v = std::fmod(ly, 12.0f);
                    // This replaces the panel's height instead of adding to it: a blade drops by
                    // 0.9 a pixel over its 12-pixel pitch, and the first 3 pixels are the gap
                    // through which light shows.
                    p.Height.At(x, y) = 8.0f - 0.9f * v;
                    sd = v < 3.0f ? (v - 3.0f) : 1.0f;
                    break;
                }
            }
            // The edge is softened over 1.2 units: sd = 0.6 is solid, 0 half open and -0.6 fully
            // open. The same mask sinks the floor to -4 and later blends in the light, so relief
            // and colour stay aligned.
            const float open = Smoothstep(0.6f, -0.6f, sd);
            hole.At(x, y) = open;
            p.Height.At(x, y) = p.Height.At(x, y) * (1.0f - open) - 4.0f * open;
        }
    }
    const std::vector<Light> light = ShadeHeights(p.Height, 1.0f, 35.0f);
    Canvas c(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * w + x;
            const int k = p.Owner[i];
            const float paint = k >= 0 ? PanelChoice(k, 1603) : 0.0f;
            Color albedo = Mix(Hex(0x4A5058), Hex(0x6A6258), paint) * (0.9f + 0.15f * Brushed(x, y, 1604, true));
            albedo = Mix(albedo, Hex(0x1E1A16), 0.4f * Smoothstep(0.2f, 0.8f, Fbm(x / 40.0f, y / 40.0f, 1605, 5)));
            const float heat = Smoothstep(-0.5f, 0.7f, Fbm(x / 120.0f, y / 120.0f, 1606, 4));
            const Color inside = Mix(Hex(0x050302), Hex(0xFF5A14), heat) + Hex(0xFFC060) * (heat * heat * 0.4f);
            c.Pixels[i] = Mix(Lit(albedo, light[i], 0.2f, Hex(0xFFFFFF) * 0.4f), inside * (0.6f + 0.4f * Fbm(x / 6.0f, y / 6.0f, 1607, 2)),
                              hole.Values[i]);
            // Seams are overwritten last, which discards the shading and light just computed for
            // them.
            if (k < 0) c.Pixels[i] = Hex(0x060606);
        }
    }
    Bloom(c, 0.6f, 4, 0.4f);
    return c;
}

// 17: worn blue-grey diamond tread plate, paint scuffed off the lozenges, bolted sections, rust in the dips.
Canvas TreadPlate(int w, int h) {
    Rng rng(1701);
    const std::vector<Rect> rects = SplitRects({0, 0, static_cast<float>(w), static_cast<float>(h)}, rng, 170, 0.2f);
    PanelLayout p = LayPanels(w, h, rects, 3.0f, 3.0f, 4.0f);
    constexpr float pitch = 22.0f;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (p.Owner[static_cast<std::size_t>(y) * w + x] < 0) continue;
            // The cells are counted from the picture's corner, not the panel's, so the tread runs
            // on unbroken across the bolted sections.
            const float i = std::floor(x / pitch), j = std::floor(y / pitch);
            const float u = x / pitch - i - 0.5f, v = y / pitch - j - 0.5f;
            // Neighbouring cells lean opposite ways. The 45-degree rotation gives a along the
            // lozenge and b across it, and e reaches 1 on an ellipse with half-axes of about 8.8
            // and 1.9 pixels.
            const float sign = (static_cast<int>(i + j) % 2 == 0) ? 1.0f : -1.0f;
            const float a = (u + sign * v) * 0.7071f, b = (u - sign * v) * 0.7071f;
            const float e = (a * a) / (0.40f * 0.40f) + (b * b) / (0.085f * 0.085f);
            p.Height.At(x, y) += 2.6f * Smoothstep(1.0f, 0.35f, e) + 0.3f * Fbm(x / 5.0f, y / 5.0f, 1702, 3);
        }
    }
    for (const Rect& r : rects) {
        for (const Vec2 corner : {Vec2{r.X0 + 10, r.Y0 + 10}, Vec2{r.X1 - 10, r.Y0 + 10}, Vec2{r.X0 + 10, r.Y1 - 10}, Vec2{r.X1 - 10, r.Y1 - 10}}) {
            StampDisc(p.Height, corner, 5.5f, 9.0f, 0.6f);
        }
    }
    const std::vector<Light> light = ShadeHeights(p.Height, 1.0f, 30.0f);
    Canvas c(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * w + x;
            // The flat plate lies at about 4 and a lozenge top at about 6.6, so this height range
            // adds wear to the raised parts and spares the flat. At a wear of 0.25 or more the
            // paint is gone, and rust can appear only where paint is missing.
            const float wear = Fbm(x / 60.0f, y / 60.0f, 1703, 6) + 0.9f * Smoothstep(5.2f, 6.4f, p.Height.Values[i]);
            const float painted = Smoothstep(0.25f, 0.1f, wear);
            const float rust = Smoothstep(0.15f, 0.6f, Fbm(x / 35.0f + 9.0f, y / 35.0f, 1704, 5)) * (1.0f - painted);
            Color metal = Hex(0x9A9C9E) * (0.85f + 0.2f * Brushed(x, y, 1705, false));
            metal = Mix(metal, Mix(Hex(0x6A3018), Hex(0xB0622A), HashUnit(x, y, 1706)), rust * 0.85f);
            Color albedo = Mix(metal, Hex(0x3A5A74) * (0.9f + 0.2f * Fbm(x / 8.0f, y / 8.0f, 1707, 3)), painted);
            if (p.Owner[i] < 0) albedo = Hex(0x101010);
            c.Pixels[i] = Lit(albedo, light[i], 0.2f, Hex(0xFFFFFF) * (0.25f + 0.5f * (1.0f - painted)));
        }
    }
    return c;
}

// 20: a starship hull of nested panels at different depths with vents, hatches and small lights.
Canvas HullGreebles(int w, int h) {
    Rng rng(2001);
    std::vector<Rect> rects;
    std::vector<float> levels, paints;
    // The picture is split coarsely, then each piece again. One paint value is drawn per coarse
    // piece, so its small panels read as one painted section. All draws share one generator, so
    // adding or reordering a draw changes the rest of the layout.
    for (const Rect& big : SplitRects({0, 0, static_cast<float>(w), static_cast<float>(h)}, rng, 80, 0.2f)) {
        const float paint = rng.Unit();
        for (const Rect& r : SplitRects(big, rng, 18, 0.4f)) {
            rects.push_back(r);
            // A quarter of the panels are sunk by 4. The three lists must grow together, because
            // Owner gives one index that is used for all of them.
            levels.push_back(rng.Unit() < 0.25f ? -4.0f : rng.Range(-1.0f, 4.0f));
            paints.push_back(paint);
        }
    }
    PanelLayout p = LayPanels(w, h, rects, 2.0f, 2.5f, 6.0f, levels);
    Field lights(w, h);
    for (std::size_t k = 0; k < rects.size(); ++k) {
        const Rect& r = rects[k];
        const float kind = PanelChoice(static_cast<int>(k), 2002);
        const float cx = 0.5f * (r.X0 + r.X1), cy = 0.5f * (r.Y0 + r.Y1);
        // This repeats the level of 6 passed to LayPanels, so details are placed relative to the
        // panel's finished top; change both together.
        const float base = 6.0f + levels[k];
        // A panel too small for its detail falls through to later branches. With kind = 0.1 and a
        // height of 15, both the vents and the hatch are refused and the panel gets a signal
        // light.
        if (kind < 0.25f && r.Height() > 20) {  // vent slots
            for (float y = r.Y0 + 7; y < r.Y1 - 7; y += 5) {
                for (int x = static_cast<int>(r.X0 + 6); x < static_cast<int>(r.X1 - 6); ++x) {
                    // Each slot is two pixel rows, 3 and then 2 deep, which gives it a sloping
                    // floor. The writes are not clipped, so panels must lie inside the picture.
                    p.Height.At(x, static_cast<int>(y)) = base - 3.0f;
                    p.Height.At(x, static_cast<int>(y) + 1) = base - 2.0f;
                }
            }
        } else if (kind < 0.45f && std::min(r.Width(), r.Height()) > 28) {  // round hatch with a bolt circle
            const float rad = 0.36f * std::min(r.Width(), r.Height());
            // The discs go from wide and low to narrow and high. With a shortest side of 50, rad
            // is 18: the rim reaches 20, the lid 16, and the eight bolts sit on the circle between
            // them.
            StampDisc(p.Height, {cx, cy}, rad + 2.0f, base + 1.5f, 0.0f);
            StampDisc(p.Height, {cx, cy}, rad - 2.0f, base + 3.0f, 0.15f);
            for (int b = 0; b < 8; ++b) {
                const float a = b * 0.785398f;
                StampDisc(p.Height, {cx + rad * std::cos(a), cy + rad * std::sin(a)}, 1.6f, base + 4.0f, 1.0f);
            }
        } else if (kind < 0.55f) {  // a small signal light
            const Rect lamp{cx - 3, cy - 2, cx + 3, cy + 2};
            for (int y = static_cast<int>(lamp.Y0); y < static_cast<int>(lamp.Y1); ++y) {
                for (int x = static_cast<int>(lamp.X0); x < static_cast<int>(lamp.X1); ++x) {
                    if (x >= 0 && y >= 0 && x < w && y < h) lights.At(x, y) = kind < 0.5f ? 1.0f : 2.0f;
                }
            }
        } else if (kind < 0.7f) {
            RivetRows(p.Height, r, 4.0f, 9.0f, 1.5f, 1.2f);
        }
    }
    const std::vector<Light> light = ShadeHeights(p.Height, 1.0f, 40.0f);
    const Color paintsOf[4] = {Hex(0xB4B8BC), Hex(0x868C94), Hex(0x3E444C), Hex(0xC06A2C)};
    Canvas c(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * w + x;
            const int k = p.Owner[i];
            const float pick = k >= 0 ? paints[static_cast<std::size_t>(k)] : 0.0f;
            // The thresholds share the paints out as 40, 30, 20 and 10 percent of the value range;
            // a pick of 0.75 takes the third, the darkest.
            Color albedo = paintsOf[pick < 0.4f ? 0 : pick < 0.7f ? 1 : pick < 0.9f ? 2 : 3];
            albedo = albedo * (0.92f + 0.16f * HashUnit(k, 1, 2003));
            const float streak = Smoothstep(0.3f, 0.9f, Fbm(x / 14.0f, y / 90.0f, 2004, 4));
            albedo = Mix(albedo, Hex(0x2A2622), 0.35f * streak + 0.4f * std::exp(-p.Inside.Values[i] / 3.0f));
            if (k < 0) albedo = Hex(0x0C0C0E);
            c.Pixels[i] = Lit(albedo, light[i], 0.2f, Hex(0xFFFFFF) * 0.4f);
            // Lamps replace the shaded colour, so relief and grime can't dim them, and the factor
            // 1.4 gives them extra brightness before the bloom. The stored value 1 means cyan and
            // 2 means red.
            if (lights.Values[i] > 0) c.Pixels[i] = lights.Values[i] > 1.5f ? Hex(0xFF3020) * 1.4f : Hex(0x40E0FF) * 1.4f;
        }
    }
    Bloom(c, 0.9f, 3, 0.6f);
    return c;
}

// 23: a corroded hull: teal paint flaking off rusted plates, bumpy weld seams, rivets bleeding rust streaks.
Canvas CorrodedHull(int w, int h) {
    Rng rng(2301);
    const std::vector<Rect> rects = SplitRects({0, 0, static_cast<float>(w), static_cast<float>(h)}, rng, 110, 0.2f);
    PanelLayout p = LayPanels(w, h, rects, 1.0f, 1.5f, 4.0f);
    for (const Rect& r : rects) {
        const Vec2 corners[4] = {{r.X0, r.Y0}, {r.X1, r.Y0}, {r.X1, r.Y1}, {r.X0, r.Y1}};
        for (int e = 0; e < 4; ++e) {
            const Vec2 a = corners[e], b = corners[(e + 1) % 4];
            const float length = std::max(std::fabs(b.X - a.X), std::fabs(b.Y - a.Y));
            // Weld beads are stamped every 2.5 pixels with a radius of at least 3.2, so they
            // overlap into one bumpy seam. The edges are axis-aligned, so the larger difference is
            // their length.
            for (float t = 0; t < length; t += 2.5f) {
                const float f = t / std::max(length, 1.0f);
                const Vec2 at{a.X + (b.X - a.X) * f, a.Y + (b.Y - a.Y) * f};
                StampDisc(p.Height, at, 3.2f + 0.6f * rng.Unit(), 6.0f + 0.8f * rng.Unit(), 1.0f);
            }
        }
        RivetRows(p.Height, r, 11.0f, 22.0f, 2.8f, 2.2f);
    }
    Field streakSource(w, h);
    for (int y = 0; y < h; ++y) {
        // Plates lie at 4 here, below the threshold, while beads and rivets reach 6 or more and
        // become rust sources. This must run before paint is added to the height: at 4.8, painted
        // flats would bleed too.
        for (int x = 0; x < w; ++x) streakSource.At(x, y) = Smoothstep(4.5f, 6.0f, p.Height.At(x, y));
    }
    // Rust runs down from rivets and seams: a decaying sum along each column.
    Field streak(w, h);
    for (int x = 0; x < w; ++x) {
        float run = 0;
        for (int y = 0; y < h; ++y) {
            // Rows must be visited from the top down, since the run carries rust from the pixels
            // above. It halves in about 27 pixels, and under a constant source of 1 it levels off
            // at 0.08 / 0.025 = 3.2.
            run = run * 0.975f + streakSource.At(x, y) * 0.08f;
            streak.At(x, y) = run * (0.5f + 0.8f * Smoothstep(-0.2f, 0.5f, Fbm(x / 3.0f, y / 80.0f, 2302, 3)));
        }
    }
    Field paintLayer(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float flake = Fbm(x / 45.0f, y / 45.0f, 2303, 6) + 0.15f * Fbm(x / 6.0f, y / 6.0f, 2304, 3);
            // The narrow range gives flakes crisp edges: flake = -0.12 is bare and -0.06 fully
            // painted.
            const float paint = Smoothstep(-0.02f, 0.04f, flake + 0.1f);
            const Cell pit = Worley(x / 7.0f, y / 7.0f, 2305);
            // Pits need bare metal, a pixel within about 2 pixels of a cell's point, and a cell
            // among the 40 percent picked by its hash.
            const float pitting = (1.0f - paint) * Smoothstep(0.28f, 0.1f, pit.F1) * (HashUnit(static_cast<int>(pit.Id), 0, 2306) < 0.4f ? 1.0f : 0.0f);
            paintLayer.At(x, y) = paint;
            // Paint has a thickness of 0.8, so its broken edges show in the relief, while the fine
            // roughness fades out under it.
            p.Height.At(x, y) += 0.8f * paint - 0.8f * pitting + 0.25f * Fbm(x / 4.0f, y / 4.0f, 2307, 2) * (1.0f - paint);
        }
    }
    const std::vector<Light> light = ShadeHeights(p.Height, 1.0f, 25.0f);
    Canvas c(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * w + x;
            const float paint = paintLayer.Values[i];
            const float tone = 0.5f + 0.5f * Fbm(x / 20.0f, y / 20.0f, 2308, 4);
            const Color rust = Mix(Mix(Hex(0x3A1A0C), Hex(0x9A4A1C), tone), Hex(0xD07A30), Smoothstep(0.7f, 0.95f, HashUnit(x, y, 2309)) * 0.5f);
            Color coat = Hex(0x2E6068) * (0.85f + 0.3f * Fbm(x / 90.0f, y / 90.0f, 2310, 4));
            // The streak can exceed 1, hence the clamp. It stains the coat alone; bare areas
            // already have the rust colour.
            coat = Mix(coat, Hex(0x8A4A20), Clamp01(streak.Values[i] * 0.6f));
            const Color albedo = Mix(rust, coat, paint);
            c.Pixels[i] = Lit(albedo, light[i], 0.18f, Hex(0xFFFFFF) * (0.15f + 0.35f * paint));
        }
    }
    return c;
}

}  // namespace gen::pic
