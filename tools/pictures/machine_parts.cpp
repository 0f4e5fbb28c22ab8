// Panel layouts, rivets, brushed metal and grid-routed traces used by the machine pictures.
#include "machine_parts.h"

#include "picture_families.h"

namespace gen::pic {

PanelLayout LayPanels(int width, int height, const std::vector<Rect>& rects, float gap, float bevel, float level,
                      const std::vector<float>& levels) {
    // Every pixel starts with owner -1, so whatever no panel claims below remains a seam.
    PanelLayout layout{rects, Field(width, height), Field(width, height), std::vector<int>(static_cast<std::size_t>(width) * height, -1)};
    for (std::size_t k = 0; k < rects.size(); ++k) {
        const Rect& r = rects[k];
        // Each panel gives up half the gap on each side, so two neighbours leave a full gap
        // between them, but the picture's border gets only half.
        const Rect inner{r.X0 + gap * 0.5f, r.Y0 + gap * 0.5f, r.X1 - gap * 0.5f, r.Y1 - gap * 0.5f};
        // A list of levels that is empty or too short is allowed; panels beyond its end stand at
        // the plain level.
        const float top = level + (k < levels.size() ? levels[k] : 0.0f);
        for (int y = std::max(0, static_cast<int>(r.Y0)); y < std::min(height, static_cast<int>(std::ceil(r.Y1))); ++y) {
            for (int x = std::max(0, static_cast<int>(r.X0)); x < std::min(width, static_cast<int>(std::ceil(r.X1))); ++x) {
                // The distance is negated to be positive inside, and the radius of 2 rounds the
                // panel's corners. Testing the pixel's centre settles which panel owns a pixel
                // that a fractional edge cuts through.
                const float inside = -RectDistance({x + 0.5f, y + 0.5f}, inner, 2.0f);
                if (inside <= 0) continue;
                const float t = Smoothstep(0.0f, bevel, inside);
                // A panel starts at 35 percent of its height, so it has a small cliff at the seam
                // before the slope. With top 8 and bevel 4, a pixel 2 deep gets 8 * 0.675 = 5.4.
                layout.Height.At(x, y) = top * (0.35f + 0.65f * t);
                layout.Inside.At(x, y) = inside;
                layout.Owner[static_cast<std::size_t>(y) * width + x] = static_cast<int>(k);
            }
        }
    }
    return layout;
}

void RivetRows(Field& height, const Rect& rect, float inset, float spacing, float radius, float rise) {
    const float x0 = rect.X0 + inset, x1 = rect.X1 - inset, y0 = rect.Y0 + inset, y1 = rect.Y1 - inset;
    // A rectangle too small for the inset gets no rivets.
    if (x1 <= x0 || y1 <= y0) return;
    // The spacing is adjusted to fit whole steps between the corners: 100 pixels at 14 gives 7
    // steps of about 14.3.
    const int across = std::max(1, static_cast<int>(std::round((x1 - x0) / spacing)));
    const int down = std::max(1, static_cast<int>(std::round((y1 - y0) / spacing)));
    // Adds a dome on top of whatever the panel height is at its centre.
    const auto rivet = [&](float x, float y) {
        // The base is read once, before the dome is written; reading it inside the loops would
        // make the rivet climb on itself.
        const float base = height.Clamped(static_cast<int>(x), static_cast<int>(y));
        const int reach = static_cast<int>(radius) + 2;
        for (int py = static_cast<int>(y) - reach; py <= static_cast<int>(y) + reach; ++py) {
            for (int px = static_cast<int>(x) - reach; px <= static_cast<int>(x) + reach; ++px) {
                if (px < 0 || py < 0 || px >= height.Width || py >= height.Height) continue;
                const float d = std::sqrt((px - x) * (px - x) + (py - y) * (py - y)) / radius;
                if (d >= 1.0f) continue;
                // The dome follows a half circle scaled to the rise, so at 0.6 of the radius it
                // still has 0.8 of its height. Taking the maximum keeps higher relief intact.
                height.At(px, py) = std::max(height.At(px, py), base + rise * std::sqrt(1.0f - d * d));
            }
        }
    };
    for (int i = 0; i <= across; ++i) {
        const float x = x0 + (x1 - x0) * static_cast<float>(i) / across;
        rivet(x, y0);
        rivet(x, y1);
    }
    // The corners were done with the top and bottom rows. Repeating them here would set a second
    // rivet on the first one's crown.
    for (int j = 1; j < down; ++j) {
        const float y = y0 + (y1 - y0) * static_cast<float>(j) / down;
        rivet(x0, y);
        rivet(x1, y);
    }
}

float Brushed(float x, float y, std::uint32_t seed, bool vertical) {
    if (vertical) std::swap(x, y);
    // Noise changes slowly along the streak, over 60 and 15 pixels, and about once a pixel or
    // faster across it. The weights add up to 1, which keeps the noise's range.
    return 0.6f * ValueNoise(x / 60.0f, y * 1.3f, seed) + 0.4f * ValueNoise(x / 15.0f, y * 2.7f, seed + 1);
}

std::vector<Trace> RouteTraces(int width, int height, float pitch, int count, Rng& rng, std::vector<char>& blocked,
                               const std::vector<std::pair<Vec2, int>>& starts) {
    // Even directions are straight and odd ones diagonal; one step in the index is a 45-degree
    // turn.
    static constexpr int kDx[8] = {1, 1, 0, -1, -1, -1, 0, 1};
    static constexpr int kDy[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    const int cols = static_cast<int>(width / pitch), rows = static_cast<int>(height / pitch);
    // Whether grid cell (i, j) is inside and free.
    const auto isFree = [&](int i, int j) {
        // The bounds come first, so blocked is never read outside the grid. Leaving out the
        // outermost cells keeps traces off the border.
        return i >= 1 && j >= 1 && i < cols - 1 && j < rows - 1 && blocked[static_cast<std::size_t>(j) * cols + i] == 0;
    };
    std::vector<Trace> traces;
    // The count is of attempts: a start that is taken, or a walk that ends too short, isn't
    // retried, so fewer traces may come back.
    for (int n = 0; n < count; ++n) {
        int i = 0, j = 0, dir = 0;
        if (static_cast<std::size_t>(n) < starts.size()) {
            i = static_cast<int>(starts[static_cast<std::size_t>(n)].first.X / pitch);
            j = static_cast<int>(starts[static_cast<std::size_t>(n)].first.Y / pitch);
            dir = starts[static_cast<std::size_t>(n)].second;
        } else {
            i = rng.Int(1, cols - 2);
            j = rng.Int(1, rows - 2);
            dir = rng.Int(0, 3) * 2;
        }
        if (!isFree(i, j)) continue;
        std::vector<std::pair<int, int>> cells{{i, j}};
        blocked[static_cast<std::size_t>(j) * cols + i] = 1;
        const int length = rng.Int(8, 60);
        for (int step = 0; step < length; ++step) {
            // Adding 7 modulo 8 turns one step back without going negative: 0 becomes 7.
            if (rng.Unit() < 0.18f) dir = (dir + (rng.Unit() < 0.5f ? 1 : 7)) % 8;
            // Diagonal runs are kept short, as a router would.
            if (dir % 2 == 1 && rng.Unit() < 0.35f) dir = (dir + (rng.Unit() < 0.5f ? 1 : 7)) % 8;
            const int ni = i + kDx[dir], nj = j + kDy[dir];
            if (!isFree(ni, nj)) break;
            // A diagonal step may not squeeze between two taken cells.
            if (dir % 2 == 1 && !isFree(i + kDx[dir], j) && !isFree(i, j + kDy[dir])) break;
            i = ni;
            j = nj;
            blocked[static_cast<std::size_t>(j) * cols + i] = 1;
            cells.emplace_back(i, j);
        }
        // A dropped trace leaves its cells marked in blocked, so later walks still go round them.
        if (cells.size() < 4) continue;
        Trace trace;
        for (const auto& [ci, cj] : cells) trace.push_back({(ci + 0.5f) * pitch, (cj + 0.5f) * pitch});
        traces.push_back(std::move(trace));
    }
    return traces;
}

Canvas PaintMachinePicture(int number, int width, int height) {
    switch (number) {
        case 12: return RivetedPlates(width, height);
        case 13: return GreenBoard(width, height);
        case 14: return GlowingHexMesh(width, height);
        case 15: return CableBundles(width, height);
        case 16: return Grilles(width, height);
        case 17: return TreadPlate(width, height);
        case 18: return GlowingCircuit(width, height);
        case 19: return PipeRack(width, height);
        case 20: return HullGreebles(width, height);
        case 21: return GearTrain(width, height);
        case 22: return HeatSinks(width, height);
        // Number 23 lands here, as does any number outside 12 to 22.
        default: return CorrodedHull(width, height);
    }
}

}  // namespace gen::pic
