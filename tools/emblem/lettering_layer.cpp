// Sets lettering with the shared FreeType helpers and paints face and outline into a layer.
#include "emblem/lettering_layer.h"

#include <algorithm>
#include <cmath>

#include "common/lettering.h"

namespace gen::emblem {

Lettering SetLettering(const std::string& text, float em, const LetteringStyle& style) {
    const float outline = style.OutlineEm * em;
    const int pad = static_cast<int>(std::ceil(outline)) + 1;
    const CoverageMask face = SetText(text, em, 4, pad);
    const CoverageMask edge = outline > 0 ? Dilate(face, outline) : face;
    Lettering out{Layer(face.Width, face.Height), face.Baseline};
    for (int y = 0; y < face.Height; ++y) {
        const float t = static_cast<float>(y - pad) / static_cast<float>(std::max(1, face.Height - 2 * pad));
        const Color faceColor = Mix(style.FaceTop, style.FaceBottom, std::clamp(t, 0.0f, 1.0f));
        for (int x = 0; x < face.Width; ++x) {
            const Premul under = Solid(style.Edge, static_cast<float>(edge.At(x, y)) / 255.0f);
            out.Pixels.At(x, y) = Over(Solid(faceColor, static_cast<float>(face.At(x, y)) / 255.0f), under);
        }
    }
    return out;
}

float FitEm(const std::string& text, const LetteringStyle& style, float maxEm, int width) {
    // Ink width grows in proportion to the em; measure once large and scale, then step down
    // until the real setting fits (hinting and pixel rounding can add a pixel or two).
    constexpr float kProbeEm = 200.0f;
    const float probeWidth = static_cast<float>(SetText(text, kProbeEm, 1, 0).Width);
    float em = std::min(maxEm, static_cast<float>(width) / (probeWidth / kProbeEm + 2 * style.OutlineEm));
    while (em > 4.0f && SetLettering(text, em, style).Pixels.Width > width) em -= 0.5f;
    return em;
}

}  // namespace gen::emblem
