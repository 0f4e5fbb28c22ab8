// Piecewise-linear parameter curves over the bars of the loop, continuous across the loop point.
#pragma once

#include <utility>
#include <vector>

namespace gen::music {

// A curve through (bar, value) points; after the last point it slides back to the first one,
// so the value at the end of the loop meets the value at its start.
class LoopAutomation {
public:
    // Takes points sorted by bar, all inside [0, loopBars).
    LoopAutomation(std::vector<std::pair<double, double>> points, double loopBars);

    // Value at a position in bars; positions outside the loop are wrapped into it.
    double At(double bar) const;

private:
    std::vector<std::pair<double, double>> points_;
    double loopBars_;
};

}  // namespace gen::music
