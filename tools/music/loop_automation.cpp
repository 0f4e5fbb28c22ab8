// Evaluation of the looping parameter curves.
#include "music/loop_automation.h"

#include <cmath>
#include <stdexcept>

namespace gen::music {

// Stores the points after checking they are usable.
LoopAutomation::LoopAutomation(std::vector<std::pair<double, double>> points, double loopBars)
    : points_(std::move(points)), loopBars_(loopBars) {
    if (points_.empty()) throw std::invalid_argument("automation needs at least one point");
    for (std::size_t i = 0; i < points_.size(); ++i) {
        // Strictly rising bars within [0, loopBars) keep both divisors in At above zero; two
        // points on the same bar are rejected.
        if (points_[i].first < 0.0 || points_[i].first >= loopBars_ ||
            (i > 0 && points_[i].first <= points_[i - 1].first)) {
            throw std::invalid_argument("automation points must be sorted and inside the loop");
        }
    }
}

// Linear interpolation between neighbouring points, wrapping from the last point to the first.
double LoopAutomation::At(double bar) const {
    double position = std::fmod(bar, loopBars_);
    // fmod keeps the sign of its dividend, so in an 8-bar loop bar -1 stays -1 here and becomes 7.
    if (position < 0.0) position += loopBars_;
    const auto& first = points_.front();
    const auto& last = points_.back();
    if (position < first.first || position >= last.first) {
        // The segment across the loop point: with points at bars 2 and 6 of 8, span is 4, so bar 7
        // is a quarter of the way and bar 1 three quarters. A single point always lands here and
        // gives a constant.
        const double span = first.first + loopBars_ - last.first;
        const double offset = position >= last.first ? position - last.first : position + loopBars_ - last.first;
        return last.second + (first.second - last.second) * (offset / span);
    }
    for (std::size_t i = 1; i < points_.size(); ++i) {
        if (position < points_[i].first) {
            const auto& a = points_[i - 1];
            const auto& b = points_[i];
            return a.second + (b.second - a.second) * (position - a.first) / (b.first - a.first);
        }
    }
    return last.second;
}

}  // namespace gen::music
