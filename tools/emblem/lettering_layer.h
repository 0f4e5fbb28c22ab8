// Bold lettering for the emblem pictures, set into premultiplied layers with a gradient face.
#pragma once

#include <string>

#include "emblem/layer.h"

namespace gen::emblem {

// How lettering looks: face colour at the top and bottom of the letters, outline colour and width.
struct LetteringStyle {
    Color FaceTop;
    Color FaceBottom;
    Color Edge;
    float OutlineEm = 0;  // outline width as a share of the em; 0 for none
};

// Lettering cropped to its ink plus outline; Baseline is the row of the baseline from the top.
struct Lettering {
    Layer Pixels{0, 0};
    int Baseline = 0;
};

// Sets `text` in DejaVu Sans Bold at `em` pixels per em in the given style.
Lettering SetLettering(const std::string& text, float em, const LetteringStyle& style);

// The largest em, at most `maxEm`, at which `text` in `style` is no wider than `width` pixels.
float FitEm(const std::string& text, const LetteringStyle& style, float maxEm, int width);

}  // namespace gen::emblem
