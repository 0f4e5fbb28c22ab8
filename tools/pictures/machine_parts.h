// Shared parts of the machine pictures: panel layouts, rivets, brushed metal, routed traces, and the painters.
#pragma once

#include <vector>

#include "draw.h"
#include "shading.h"

namespace gen::pic {

// Panels laid out edge to edge: their height field, and for every pixel its panel and depth inside it.
struct PanelLayout {
    std::vector<Rect> Rects;
    Field Height;              // bevelled panel heights
    Field Inside;              // distance from the pixel to its panel's edge, 0 in the seams
    std::vector<int> Owner;    // index into Rects of the panel under each pixel, -1 in seams
};

// Lays out `rects` as bevelled panels separated by seams `gap` pixels wide, each bevel `bevel`
// pixels wide rising to `level` (plus `levels[i]` when given).
PanelLayout LayPanels(int width, int height, const std::vector<Rect>& rects, float gap, float bevel, float level,
                      const std::vector<float>& levels = {});

// Puts rivets (domes of `radius`, rising `rise` above the panel) along all four sides of `rect`,
// `inset` pixels from its edge, about `spacing` apart.
void RivetRows(Field& height, const Rect& rect, float inset, float spacing, float radius, float rise);

// Brushed-metal streaks: noise stretched hard along x (or along y when `vertical`), -1..1.
float Brushed(float x, float y, std::uint32_t seed, bool vertical);

// A trace routed on a grid: a polyline of pixel positions.
using Trace = std::vector<Vec2>;

// Routes `count` traces on a grid of `pitch` pixels by random walks that go straight, turn by
// 45 degrees now and then, and never cross a cell already taken (`blocked` marks taken cells,
// columns × rows of the grid); starts are given first, then random ones are added.
std::vector<Trace> RouteTraces(int width, int height, float pitch, int count, Rng& rng, std::vector<char>& blocked,
                               const std::vector<std::pair<Vec2, int>>& starts);

// The painters of pictures 12..23.
Canvas RivetedPlates(int w, int h);
Canvas GreenBoard(int w, int h);
Canvas GlowingHexMesh(int w, int h);
Canvas CableBundles(int w, int h);
Canvas Grilles(int w, int h);
Canvas TreadPlate(int w, int h);
Canvas GlowingCircuit(int w, int h);
Canvas PipeRack(int w, int h);
Canvas HullGreebles(int w, int h);
Canvas GearTrain(int w, int h);
Canvas HeatSinks(int w, int h);
Canvas CorrodedHull(int w, int h);

}  // namespace gen::pic
