// Machine pictures built from parts: circuit boards, cables, pipes, gears and heat sinks.
#include <numbers>

#include "machine_parts.h"
#include "palette.h"

namespace gen::pic {
namespace {

// Turns seed-fixed random layouts of mechanical parts into lit color pictures. A first pass writes
// a height field, plus masks or a per-pixel owner index that remember which part is on top.
// ShadeHeights then derives one light value per pixel from the heights, and a second pass picks
// the color from the masks or owner and combines both through Lit. Heights must therefore be
// complete before shading or shadow casting starts. The two circuit boards share one layout
// routine, while the other pictures draw their own parts from a local generator, so the order of
// random draws is part of each picture's look.
constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// Chips and the traces routed away from their pins.
struct BoardLayout {
    std::vector<Rect> Chips;
    std::vector<Trace> Traces;
};

// Places `chipCount` chips on a grid of `pitch` and routes traces from their pins and elsewhere.
BoardLayout LayBoard(int w, int h, float pitch, int chipCount, int extraTraces, std::uint64_t seed) {
    Rng rng(seed);
    // The grid needs at least 16 columns and 17 rows: the largest chip, 9 by 10 cells, plus 7
    // cells of margin. Anything smaller can leave rng.Int with an empty range below.
    const int cols = static_cast<int>(w / pitch), rows = static_cast<int>(h / pitch);
    std::vector<char> blocked(static_cast<std::size_t>(cols) * rows, 0);
    BoardLayout board;
    std::vector<std::pair<Vec2, int>> starts;
    // The attempt limit guarantees an end on a crowded grid, so the board may hold fewer chips
    // than requested.
    for (int attempt = 0; attempt < 200 && static_cast<int>(board.Chips.size()) < chipCount; ++attempt) {
        const int cw = rng.Int(4, 9), ch = rng.Int(5, 10);
        // Staying 3 cells from the near borders and 4 from the far ones keeps the clearance scan
        // below inside the grid without bounds checks.
        const int ci = rng.Int(3, cols - cw - 4), cj = rng.Int(3, rows - ch - 4);
        bool clear = true;
        // The scan covers the candidate plus 3 cells on every side. Between two neighbors in a row
        // that leaves a pin column for each chip and at least one free column for routing.
        for (int j = cj - 3; j < cj + ch + 3 && clear; ++j) {
            for (int i = ci - 3; i < ci + cw + 3; ++i) clear = clear && blocked[static_cast<std::size_t>(j) * cols + i] == 0;
        }
        if (!clear) continue;
        // Marks one extra row above and below the body but no extra column at the sides, because
        // the pin cells there must stay free as trace starts.
        for (int j = cj - 1; j <= cj + ch; ++j) {
            for (int i = ci; i < ci + cw; ++i) blocked[static_cast<std::size_t>(j) * cols + i] = 1;
        }
        board.Chips.push_back({ci * pitch + 2, cj * pitch + 2, (ci + cw) * pitch - 2, (cj + ch) * pitch - 2});
        for (int j = cj; j < cj + ch; ++j) {
            // A pin starts at the center of the cell just outside the body. With pitch 8 and ci =
            // 10 that is x = 76, while the chip edge lies at 82. Left pins carry 4 and right pins
            // 0.
            starts.push_back({{(ci - 1 + 0.5f) * pitch, (j + 0.5f) * pitch}, 4});
            starts.push_back({{(ci + cw + 0.5f) * pitch, (j + 0.5f) * pitch}, 0});
        }
    }
    // Chips have to be placed first, since routing takes their blocked cells and pin starts. The
    // requested count is one trace per pin plus the extras; a chip 5 rows tall contributes 10
    // starts.
    board.Traces = RouteTraces(w, h, pitch, static_cast<int>(starts.size()) + extraTraces, rng, blocked, starts);
    return board;
}

// Stamps every trace of the board into `field` with the given half-width.
void StampTraces(Field& field, const std::vector<Trace>& traces, float halfWidth) {
    for (const Trace& t : traces) {
        // Starting at 1 pairs each point with its predecessor, so an empty or single-point trace
        // stamps nothing.
        for (std::size_t i = 1; i < t.size(); ++i) StampSegment(field, t[i - 1], t[i], halfWidth, 1.0f);
    }
}

}  // namespace

// 13: a green circuit board: traces under the mask, gold pads and vias, black chips with silver legs.
Canvas GreenBoard(int w, int h) {
    constexpr float pitch = 8.0f;
    const BoardLayout board = LayBoard(w, h, pitch, 6, 600, 1301);
    // Every material gets its own mask, because the same masks are used twice: weighted into the
    // height and later as blend factors for the color.
    Field traces(w, h), pads(w, h), holes(w, h), chips(w, h), legs(w, h), silk(w, h);
    StampTraces(traces, board.Traces, 1.5f);
    Rng rng(1302);
    for (const Trace& t : board.Traces) {
        for (const Vec2 end : {t.front(), t.back()}) {
            // About 45 percent of trace ends become vias, which get a slightly wider pad and a
            // drilled hole. The draw is made per end, so one trace can have both kinds.
            const bool via = rng.Unit() < 0.45f;
            StampDisc(pads, end, via ? 3.4f : 3.0f, 1.0f);
            if (via) StampDisc(holes, end, 1.4f, 1.0f);
        }
    }
    for (const Rect& chip : board.Chips) {
        for (int y = static_cast<int>(chip.Y0); y < static_cast<int>(chip.Y1); ++y) {
            for (int x = static_cast<int>(chip.X0); x < static_cast<int>(chip.X1); ++x) {
                // The negated distance is positive inside the chip, so the mask climbs from 0 at
                // the edge to 1 three pixels in and forms a bevel. The layout margin keeps these
                // writes inside the picture.
                chips.At(x, y) = Smoothstep(0.0f, 3.0f, -RectDistance({x + 0.5f, y + 0.5f}, chip, 1.0f));
            }
        }
        // Stepping by the pitch gives one leg per grid row on each side. A 5-row chip is 36 pixels
        // tall, and y starts 2 pixels below its top, giving offsets 2, 10, 18, 26 and 34.
        for (float y = chip.Y0 + pitch * 0.5f - 2; y < chip.Y1; y += pitch) {
            StampSegment(legs, {chip.X0 - 7, y + 2}, {chip.X0, y + 2}, 1.6f, 1.0f);
            StampSegment(legs, {chip.X1, y + 2}, {chip.X1 + 7, y + 2}, 1.6f, 1.0f);
        }
        const Rect outline{chip.X0 - 10, chip.Y0 - 6, chip.X1 + 10, chip.Y1 + 6};
        for (int y = std::max(0, static_cast<int>(outline.Y0)); y < std::min(h, static_cast<int>(outline.Y1) + 1); ++y) {
            for (int x = std::max(0, static_cast<int>(outline.X0)); x < std::min(w, static_cast<int>(outline.X1) + 1); ++x) {
                // Samples whole coordinates instead of pixel centers because the outline lies on
                // whole numbers at this pitch. Distance 0 gives full strength and distance 1 gives
                // none, so the line is one crisp pixel wide; centers would smear it over two
                // pixels at 0.5.
                silk.At(x, y) = Smoothstep(1.0f, 0.3f, std::fabs(RectDistance({x + 0.0f, y + 0.0f}, outline, 0.0f)));
            }
        }
    }
    Field height(w, h);
    for (std::size_t i = 0; i < height.Values.size(); ++i) {
        // Holes carry a negative weight large enough to sink through the metal: where trace, pad
        // and hole are all 1 the sum is 1.2 + 1.6 - 2.0 = 0.8, lower than the bare trace at 1.2.
        height.Values[i] = 1.2f * traces.Values[i] + 1.6f * pads.Values[i] - 2.0f * holes.Values[i] + 7.0f * chips.Values[i] +
                           2.0f * legs.Values[i] + 0.4f * silk.Values[i];
    }
    const std::vector<Light> light = ShadeHeights(height, 1.0f, 40.0f);
    Canvas c(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * w + x;
            const float weave = 0.5f + 0.25f * std::sin(x * 1.6f) * std::sin(y * 1.6f) + 0.25f * Fbm(x / 30.0f, y / 30.0f, 1303, 4);
            Color albedo = Mix(Hex(0x0A3A20), Hex(0x145A30), weave);
            // The blends run from bottom to top, each covering the previous ones. Moving the chip
            // before the legs would let metal show through its body, and holes come last so that
            // pads cannot fill them.
            albedo = Mix(albedo, Hex(0x2E8A4A), traces.Values[i] * 0.8f);
            albedo = Mix(albedo, Hex(0xE8E8D8), silk.Values[i] * 0.85f);
            albedo = Mix(albedo, Hex(0xD8A84A) * (0.9f + 0.2f * HashUnit(x, y, 1304)), pads.Values[i]);
            albedo = Mix(albedo, Hex(0xB8BCC0), legs.Values[i]);
            // The chip color is opaque once the mask reaches 0.2, about 0.9 pixels inside the
            // edge, so the rest of the bevel is already black and shows only through its shading.
            albedo = Mix(albedo, Hex(0x161616) * (0.9f + 0.3f * Fbm(x / 4.0f, y / 4.0f, 1305, 2)), Smoothstep(0.0f, 0.2f, chips.Values[i]));
            albedo = Mix(albedo, Hex(0x050505), holes.Values[i]);
            const float shine = 0.3f + 0.7f * std::max(pads.Values[i], legs.Values[i]);
            c.Pixels[i] = Lit(albedo, light[i], 0.25f, Hex(0xFFF4E0) * shine);
        }
    }
    return c;
}

// 18: a dark substrate with cyan, magenta and amber traces glowing along 45-degree routes.
Canvas GlowingCircuit(int w, int h) {
    constexpr float pitch = 10.0f;
    const BoardLayout board = LayBoard(w, h, pitch, 4, 500, 1801);
    const Color hues[3] = {Hex(0x30E0FF), Hex(0xFF40C0), Hex(0xFFB030)};
    Canvas glow(w, h);
    Field height(w, h), chips(w, h);
    for (std::size_t k = 0; k < board.Traces.size(); ++k) {
        const Trace& t = board.Traces[k];
        // Hashing the trace index keeps the hue independent of any generator state. The thresholds
        // give roughly 65 percent to the first hue, 20 to the second and 15 to the third.
        const float pick = HashUnit(static_cast<int>(k), 0, 1802);
        const Color hue = hues[pick < 0.65f ? 0 : pick < 0.85f ? 1 : 2];
        // A separate field per trace lets its segments and end discs merge into one shape before
        // the color is added, at the cost of a full-picture pass for each trace.
        Field line(w, h);
        for (std::size_t i = 1; i < t.size(); ++i) StampSegment(line, t[i - 1], t[i], 1.1f, 1.0f);
        for (const Vec2 end : {t.front(), t.back()}) {
            StampDisc(line, end, 3.2f, 1.0f);
        }
        Field hole(w, h);
        // Only the last point is punched out into a ring. The hole lives in its own field and
        // scales down this trace alone, so it does not erase another trace passing there.
        StampDisc(hole, t.back(), 1.6f, 1.0f);
        const float bright = 0.6f + 0.6f * HashUnit(static_cast<int>(k), 1, 1803);
        for (std::size_t i = 0; i < line.Values.size(); ++i) {
            const float v = line.Values[i] * (1.0f - hole.Values[i]);
            if (v <= 0) continue;
            // Light from crossing traces adds up, whereas the height below takes the maximum, so a
            // crossing gets brighter without growing a bump.
            glow.Pixels[i] += hue * (v * bright);
            height.Values[i] = std::max(height.Values[i], v * 1.2f);
        }
    }
    for (const Rect& chip : board.Chips) {
        // The 2-pixel border leaves room for the mask, which begins half a pixel outside the edge.
        // No clamping is needed because the layout keeps chips at least 3 cells from the picture
        // border.
        for (int y = static_cast<int>(chip.Y0) - 2; y < static_cast<int>(chip.Y1) + 2; ++y) {
            for (int x = static_cast<int>(chip.X0) - 2; x < static_cast<int>(chip.X1) + 2; ++x) {
                const float d = -RectDistance({x + 0.5f, y + 0.5f}, chip, 2.0f);
                chips.At(x, y) = Smoothstep(-0.5f, 3.0f, d);
                height.At(x, y) = std::max(height.At(x, y), 8.0f * Smoothstep(0.0f, 3.0f, d));
                // Draws a glowing line that peaks 5 pixels inside the chip edge and fades out 1.2
                // pixels to either side.
                glow.At(x, y) += hues[0] * (0.9f * Smoothstep(1.2f, 0.0f, std::fabs(d - 5.0f)));
                // Outlines an inner rectangle inset by 12 pixels. The smallest chip here is 36 by
                // 46 pixels, which still leaves 12 by 22.
                const float core = Smoothstep(0.6f, 0.0f, std::fabs(RectDistance({x + 0.5f, y + 0.5f}, {chip.X0 + 12, chip.Y0 + 12, chip.X1 - 12, chip.Y1 - 12}, 0.0f)));
                glow.At(x, y) += hues[1] * (0.5f * core);
            }
        }
    }
    const std::vector<Light> light = ShadeHeights(height, 1.0f, 40.0f);
    Canvas c(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * w + x;
            // The offset from the cell middle reaches 0.5 on a cell border. With pitch 10, x = 10
            // gives 0.5 and x = 11 gives 0.4, already below the 0.44 threshold, so grid lines are
            // one pixel wide.
            const float gx = std::fabs(Fract(x / pitch) - 0.5f), gy = std::fabs(Fract(y / pitch) - 0.5f);
            const float grid = Smoothstep(0.44f, 0.5f, std::max(gx, gy));
            const float tone = 0.5f + 0.5f * Fbm(x / 80.0f, y / 80.0f, 1804, 5);
            Color albedo = Mix(Hex(0x050A14), Hex(0x0C1830), tone) + Hex(0x12284A) * (grid * 0.6f);
            albedo = Mix(albedo, Hex(0x10141C) * (0.8f + 0.4f * HashUnit(x / 2, y / 2, 1805)), chips.Values[i]);
            // Glow is added after lighting, so traces keep their full brightness on slopes facing
            // away from the light.
            c.Pixels[i] = Lit(albedo, light[i], 0.4f, Hex(0x80C0FF) * 0.35f) + glow.Pixels[i];
        }
    }
    // Bloom has to run on the finished canvas, since it needs the glow already added to the
    // pixels.
    Bloom(c, 0.35f, 4, 0.9f);
    return c;
}

// 15: bundles of insulated cables running down the picture, some corrugated or striped, held by ties.
Canvas CableBundles(int w, int h) {
    struct Cable {
        float X, Radius, Depth, Amplitude, Frequency, Phase;
        Color Tint;
        bool Corrugated, Striped;
    };
    const Color tints[6] = {Hex(0x1A1A1C), Hex(0xB02820), Hex(0xD8A020), Hex(0x2050A0), Hex(0x707478), Hex(0x2A6A3A)};
    Rng rng(1501);
    std::vector<Cable> cables;
    for (float x = -12.0f; x < w + 12.0f;) {
        // One cable in five is thick. The two radius ranges do not meet, which lets the 9.5 test
        // below pick out exactly the thick ones.
        const float r = rng.Unit() < 0.2f ? rng.Range(10.0f, 15.0f) : rng.Range(3.0f, 8.0f);
        // Braced initializers are evaluated left to right, so the draws happen in field order.
        // Thin cables skip the corrugation draw through the short circuit, and reordering fields
        // or conditions would change every later cable.
        cables.push_back({x + r, r, rng.Range(0.0f, 10.0f), rng.Range(2.0f, 10.0f), rng.Range(0.006f, 0.018f),
                          rng.Range(0.0f, kTau), tints[rng.Int(0, 5)], r > 9.5f && rng.Unit() < 0.6f, rng.Unit() < 0.3f});
        // The step is less than the diameter, so neighbors overlap before their sway is added. A
        // radius of 10 spans 20 pixels, but the next cable starts only 12 to 19 pixels further on.
        x += r * rng.Range(1.2f, 1.9f);
    }
    Field height(w, h);
    std::vector<int> owner(static_cast<std::size_t>(w) * h, -1);
    Field across(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float best = 0;
            for (std::size_t k = 0; k < cables.size(); ++k) {
                const Cable& cable = cables[k];
                const float cx = cable.X + cable.Amplitude * std::sin(y * cable.Frequency + cable.Phase);
                const float d = (x - cx) / cable.Radius;
                // Besides skipping cables that miss this pixel, the test keeps the square roots
                // below from receiving a negative number.
                if (std::fabs(d) >= 1.0f) continue;
                // The cross-section is a half circle on top of the cable's depth. With depth 4 and
                // radius 10 the crest is at 14, and at d = 0.6 the surface is at 4 + 8 = 12.
                float z = cable.Depth + cable.Radius * std::sqrt(1.0f - d * d);
                if (cable.Corrugated) z += 0.9f * std::sin(y * 1.1f) * std::sqrt(1.0f - d * d);
                // The highest surface wins and a tie keeps the earlier cable. Owner and across
                // must change together with best, because the color pass reads them as one record.
                if (z > best) {
                    best = z;
                    owner[static_cast<std::size_t>(y) * w + x] = static_cast<int>(k);
                    across.At(x, y) = d;
                }
            }
            height.At(x, y) = best;
        }
    }
    Field ties(w, h);
    for (int t = 0; t < 9; ++t) {
        const float ty = rng.Range(10.0f, h - 10.0f), x0 = rng.Range(-20.0f, w * 0.6f), x1 = x0 + rng.Range(60.0f, 220.0f);
        // The band needs no vertical clamping, as ty keeps 10 pixels from the top and bottom, but
        // x0 may start left of the picture.
        for (int y = static_cast<int>(ty) - 3; y <= static_cast<int>(ty) + 3; ++y) {
            for (int x = std::max(0, static_cast<int>(x0)); x < std::min(w, static_cast<int>(x1)); ++x) {
                const float edge = Smoothstep(3.5f, 2.5f, std::fabs(y - ty));
                ties.At(x, y) = std::max(ties.At(x, y), edge);
                // The lift depends on the height already present: the bare background gets none,
                // and cables at 4 or higher get the full 2.5. Only the small ripple along x is
                // added everywhere under the tie.
                height.At(x, y) += 2.5f * edge * Smoothstep(0.0f, 4.0f, height.At(x, y)) + 0.4f * edge * std::sin(x * 1.7f);
            }
        }
    }
    const std::vector<Light> light = ShadeHeights(height, 1.0f, 30.0f);
    const Field shadow = CastShadows(height, 0.5f, 24);
    Canvas c(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * w + x;
            const int k = owner[i];
            Color albedo = Hex(0x121416) * (0.8f + 0.4f * Fbm(x / 10.0f, y / 10.0f, 1502, 3));
            if (k >= 0) {
                const Cable& cable = cables[static_cast<std::size_t>(k)];
                albedo = cable.Tint * (0.9f + 0.15f * Fbm(x / 3.0f, y / 30.0f, 1503 + k, 2));
                // The stripe sits off the axis, between 0.21 and 0.49 of the radius. On a cable of
                // radius 10 it runs from 2.1 to 4.9 pixels right of center and follows the sway.
                if (cable.Striped && std::fabs(across.Values[i] - 0.35f) < 0.14f) albedo = Hex(0xE8E4D8);
            }
            albedo = Mix(albedo, Hex(0x0E0E0E), ties.Values[i]);
            c.Pixels[i] = Lit(albedo, light[i], 0.15f, Hex(0xFFFFFF) * 0.45f) * (0.35f + 0.65f * shadow.Values[i]);
        }
    }
    return c;
}

// 19: a rack of horizontal pipes in copper, brass, steel and paint, with bolted flanges and straps.
Canvas PipeRack(int w, int h) {
    struct Pipe {
        float Y, Radius, Depth;
        Color Tint;
        bool Patina;
        std::vector<float> Flanges;
    };
    const Color tints[5] = {Hex(0xB86A3C), Hex(0xC0A050), Hex(0x8E949C), Hex(0x8A2A20), Hex(0x2E5A3A)};
    Rng rng(1901);
    std::vector<Pipe> pipes;
    for (float y = -6.0f; y < h + 6.0f;) {
        const float r = rng.Range(7.0f, 28.0f);
        Pipe pipe{y + r, r, rng.Range(2.0f, 8.0f), tints[rng.Int(0, 4)], rng.Unit() < 0.5f, {}};
        for (float fx = rng.Range(-40.0f, 60.0f); fx < w + 40; fx += rng.Range(70.0f, 170.0f)) pipe.Flanges.push_back(fx);
        pipes.push_back(pipe);
        // Advancing by the full diameter plus a gap keeps pipe bodies apart. Flanges add 4 pixels
        // on each side, so they can still meet across a narrow gap, where the height test decides.
        y += 2 * r + rng.Range(3.0f, 14.0f);
    }
    const float straps[2] = {rng.Range(40.0f, 140.0f), rng.Range(220.0f, 330.0f)};
    Field height(w, h);
    std::vector<int> owner(static_cast<std::size_t>(w) * h, -1);
    Field flangeMask(w, h), strapMask(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * w + x;
            // The plate's noise stays below about 0.96, and pipes begin at depth 2 or more, so a
            // covering pipe always beats it.
            float best = 0.6f * Fbm(x / 8.0f, y / 8.0f, 1902, 3);
            for (std::size_t k = 0; k < pipes.size(); ++k) {
                const Pipe& pipe = pipes[k];
                float flange = 0;
                for (float fx : pipe.Flanges) flange = std::max(flange, Smoothstep(5.5f, 4.0f, std::fabs(x - fx)));
                // A flange is a local widening of the pipe: a radius of 20 becomes 24 within 4
                // pixels of fx and returns to 20 at 5.5. Computing it before d makes the flange
                // stick out in outline as well as in height.
                const float radius = pipe.Radius + 4.0f * flange;
                const float d = (y - pipe.Y) / radius;
                if (std::fabs(d) >= 1.0f) continue;
                const float z = pipe.Depth + radius * std::sqrt(1.0f - d * d);
                if (z > best) {
                    best = z;
                    owner[i] = static_cast<int>(k);
                    flangeMask.Values[i] = flange;
                }
            }
            for (float sx : straps) {
                const float s = Smoothstep(6.0f, 5.0f, std::fabs(x - sx));
                // The threshold of 1 separates pipes from the plate, so straps follow the pipes
                // and leave the gaps between them untouched.
                if (s > 0 && best > 1.0f) {
                    best += 3.0f * s;
                    strapMask.Values[i] = std::max(strapMask.Values[i], s);
                }
            }
            height.Values[i] = best;
        }
    }
    const std::vector<Light> light = ShadeHeights(height, 1.0f, 35.0f);
    const Field shadow = CastShadows(height, 0.45f, 30);
    Canvas c(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * w + x;
            const int k = owner[i];
            Color albedo = Hex(0x2A2826) * (0.7f + 0.5f * (0.5f + 0.5f * Fbm(x / 20.0f, y / 20.0f, 1903, 5)));
            float shine = 0.1f;
            if (k >= 0) {
                const Pipe& pipe = pipes[static_cast<std::size_t>(k)];
                albedo = pipe.Tint * (0.85f + 0.2f * Brushed(x, y, 1904 + k, false));
                if (pipe.Patina) {
                    const float green = Smoothstep(0.1f, 0.6f, Fbm(x / 25.0f, y / 12.0f, 1905, 5));
                    albedo = Mix(albedo, Hex(0x4A9A88), green * 0.8f);
                }
                albedo = albedo * (1.0f - 0.2f * flangeMask.Values[i]);
                shine = 0.5f;
            }
            albedo = Mix(albedo, Hex(0x3A3C40), strapMask.Values[i]);
            c.Pixels[i] = Lit(albedo, light[i], 0.18f, Hex(0xFFF0E0) * shine) * (0.3f + 0.7f * shadow.Values[i]);
        }
    }
    return c;
}

// 21: interlocking brass and steel gears with spoked windows, stacked in layers over a dark plate.
Canvas GearTrain(int w, int h) {
    struct Gear {
        float X, Y, Radius, Phase, Layer;
        int Teeth, Spokes;
        Color Tint;
    };
    Rng rng(2101);
    std::vector<Gear> gears;
    const Color tints[3] = {Hex(0xC8A050), Hex(0x9AA0A8), Hex(0xB87040)};
    for (int g = 0; g < 30; ++g) {
        const float r = g < 8 ? rng.Range(75.0f, 120.0f) : rng.Range(22.0f, 60.0f);
        // The layer rises by 2.5 per gear, so later gears lie on top, and the first eight, larger
        // ones form the bottom. Dividing the radius by 4.5 spaces teeth about 28 pixels apart on
        // any gear: radius 90 gives 20 teeth.
        gears.push_back({rng.Range(-20.0f, w + 20.0f), rng.Range(-20.0f, h + 20.0f), r, rng.Unit(), static_cast<float>(g) * 2.5f,
                         static_cast<int>(r / 4.5f), rng.Int(4, 6), tints[rng.Int(0, 2)]});
    }
    Field height(w, h);
    std::vector<int> owner(static_cast<std::size_t>(w) * h, -1);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Walks from the top gear down and stops at the first solid hit. Windows and holes use
            // continue instead, which lets the gears beneath show through.
            for (int k = static_cast<int>(gears.size()) - 1; k >= 0; --k) {
                const Gear& g = gears[static_cast<std::size_t>(k)];
                const float dx = x - g.X, dy = y - g.Y, d = std::sqrt(dx * dx + dy * dy);
                // Teeth reach at most 7 pixels beyond the radius, so this rejects distant gears
                // before the costlier angle work without cutting off a tooth.
                if (d > g.Radius + 8.0f) continue;
                const float angle = std::atan2(dy, dx);
                // The angle jumps by a full turn at the left side, which shifts this value by the
                // whole tooth count. Because that is an integer, the fraction continues without a
                // seam.
                const float t = Fract(angle * g.Teeth / kTau + g.Phase);
                const float tooth = Smoothstep(0.1f, 0.3f, t) * Smoothstep(0.9f, 0.7f, t);
                const float outer = g.Radius + 7.0f * tooth;
                const float spoke = Fract(angle * g.Spokes / kTau + g.Phase);
                const float spokeArc = std::fabs(spoke - 0.5f) * kTau / g.Spokes * d;  // pixels from the window's middle
                // Subtracting 7 pixels from each side of a window leaves spokes 14 pixels wide at
                // any distance. With 4 spokes at d = 50 the half width is 39.3 - 7 = 32.3; near
                // the hub of a small gear it turns negative and no window opens.
                const float windowHalf = 0.5f * kTau / g.Spokes * d - 7.0f;
                const bool window = d > 0.32f * g.Radius && d < g.Radius - 14.0f && spokeArc < windowHalf;
                const bool hole = d < 0.1f * g.Radius;
                if (d >= outer || window || hole) continue;
                float z = g.Layer + 4.0f * Smoothstep(0.0f, 2.5f, outer - d);
                z += 2.0f * Smoothstep(0.25f * g.Radius, 0.22f * g.Radius, d);                   // hub
                z -= 1.2f * Smoothstep(2.0f, 0.0f, std::fabs(d - (g.Radius - 10.0f)));           // groove near the rim
                height.At(x, y) = z;
                owner[static_cast<std::size_t>(y) * w + x] = k;
                break;
            }
        }
    }
    const std::vector<Light> light = ShadeHeights(height, 1.0f, 35.0f);
    const Field shadow = CastShadows(height, 0.4f, 30);
    Canvas c(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * w + x;
            const int k = owner[i];
            Color albedo = Hex(0x1C1E22) * (0.8f + 0.3f * Brushed(x, y, 2102, true));
            float shine = 0.1f;
            if (k >= 0) {
                const Gear& g = gears[static_cast<std::size_t>(k)];
                // Fine concentric rings about 3 pixels apart imitate lathe marks. They affect only
                // the tint, not the height.
                const float turned = std::sin(std::sqrt((x - g.X) * (x - g.X) + (y - g.Y) * (y - g.Y)) * 2.1f);
                albedo = g.Tint * (0.85f + 0.08f * turned + 0.15f * Fbm(x / 30.0f, y / 30.0f, 2103, 4));
                shine = 0.6f;
            }
            c.Pixels[i] = Lit(albedo, light[i], 0.15f, Hex(0xFFF2D8) * shine) * (0.3f + 0.7f * shadow.Values[i]);
        }
    }
    return c;
}

// 22: blocks of heat-sink fins tinted by heat from straw to violet to blue, crossed by copper heat pipes.
Canvas HeatSinks(int w, int h) {
    const Palette temper{{0.0f, Hex(0xA8A8A8)}, {0.2f, Hex(0xD8C080)}, {0.35f, Hex(0xB87838)}, {0.5f, Hex(0x8A3A7A)},
                         {0.65f, Hex(0x3048A8)}, {0.8f, Hex(0x5A9AC8)}, {1.0f, Hex(0x9AA8B0)}};
    Rng rng(2201);
    const std::vector<Rect> rects = SplitRects({0, 0, static_cast<float>(w), static_cast<float>(h)}, rng, 100, 0.3f);
    PanelLayout p = LayPanels(w, h, rects, 6.0f, 2.0f, 2.0f);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * w + x;
            const int k = p.Owner[i];
            // Pixels in the gaps or within 8 pixels of a block's border keep the height that
            // LayPanels gave them, which leaves a frame around the fins.
            if (k < 0 || p.Inside.Values[i] < 8.0f) continue;
            // Hashing the block index gives all pixels of one block the same fin direction without
            // storing it.
            const bool vertical = HashUnit(k, 0, 2202) < 0.6f;
            const float along = vertical ? x : y;
            // Fins repeat every 7 pixels. Each has a flat top about 2.8 pixels wide and reaches
            // the base 2.4 pixels from its middle.
            const float fin = Smoothstep(0.34f, 0.2f, std::fabs(Fract(along / 7.0f) - 0.5f));
            p.Height.At(x, y) = 1.0f + 9.0f * fin * Smoothstep(8.0f, 12.0f, p.Inside.Values[i]);
        }
    }
    Field pipes(w, h);
    for (int n = 0; n < 3; ++n) {
        const float py = rng.Range(40.0f, h - 40.0f);
        for (int y = static_cast<int>(py) - 7; y <= static_cast<int>(py) + 7; ++y) {
            if (y < 0 || y >= h) continue;
            const float d = (y - py) / 6.5f;
            if (std::fabs(d) >= 1.0f) continue;
            for (int x = 0; x < w; ++x) {
                // The pipe's underside starts at 13 while fins end at 10, so it crosses above
                // them. Where two pipes overlap, the higher surface is kept.
                const float z = 13.0f + 6.5f * std::sqrt(1.0f - d * d);
                if (z > p.Height.At(x, y)) {
                    p.Height.At(x, y) = z;
                    pipes.At(x, y) = 1.0f;
                }
            }
        }
    }
    const std::vector<Light> light = ShadeHeights(p.Height, 1.0f, 40.0f);
    const Field shadow = CastShadows(p.Height, 0.5f, 24);
    Canvas c(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * w + x;
            // Noise can push the sum outside 0 to 1, so it is clamped to the range the palette's
            // stops cover.
            const float heat = Clamp01(0.5f + 0.6f * Fbm(x / 150.0f, y / 150.0f, 2203, 4) + 0.1f * Fbm(x / 20.0f, y / 20.0f, 2204, 3));
            Color albedo = temper.At(heat) * (0.9f + 0.1f * Brushed(x, y, 2205, false));
            if (p.Owner[i] < 0) albedo = Hex(0x141414);
            // Copper is blended after the gap color, so a pipe stays visible where it bridges the
            // space between two blocks.
            albedo = Mix(albedo, Hex(0xC07040) * (0.9f + 0.2f * Brushed(x, y, 2206, false)), pipes.Values[i]);
            c.Pixels[i] = Lit(albedo, light[i], 0.15f, Hex(0xFFFFFF) * 0.6f) * (0.35f + 0.65f * shadow.Values[i]);
        }
    }
    return c;
}

}  // namespace gen::pic
