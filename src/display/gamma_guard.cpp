// Applying the gamma setting and giving each output's ramp back.
#include "display/gamma_guard.h"

#include <algorithm>

#include "display/gamma_ramp.h"
#include "display/gamma_record.h"

namespace drellion {

OutputRamps ShowRamps(const OutputRamps& current, double exponent) {
    OutputRamps ramps = current;
    for (OutputRamp& output : ramps) {
        output.Ramps = BuildGammaRamps(exponent, static_cast<int>(output.Ramps.Red.size()));
    }
    return ramps;
}

GammaGuard::GammaGuard(ShowPlatform& show, SaverPlatform& platform, const SaverSettings& settings)
    : show_(show), running_(ShowProcessCheck(platform)), self_(OwnShowEntry(platform)) {
    if (!settings.GammaChanged) return;
    gamma_ = show_.Gamma();
    if (!gamma_) return;
    const OutputRamps current = gamma_->ReadRamps();
    if (current.empty()) return;
    before_ = JoinDisplayShows(*gamma_, self_, current, running_);
    joined_ = true;
    // The watchdog knows what to give back before anything is changed.
    watchdog_ = show_.StartGammaWatchdog();
    if (watchdog_) watchdog_->Tell(WatchdogNote(self_, before_));
    exponent_ = settings.GammaExponent;
    for (const OutputRamp& output : current) present_.push_back(output.Output);
    gamma_->WriteRamps(ShowRamps(current, exponent_));
    show_.SetUrgentEnd([this] { Restore(); });
}

GammaGuard::~GammaGuard() {
    Restore();
    show_.SetUrgentEnd(nullptr);
}

void GammaGuard::Restore() {
    const std::lock_guard<std::mutex> lock(restoring_);
    if (!joined_) return;
    joined_ = false;
    const auto giveBack = LeaveDisplayShows(*gamma_, self_, before_, running_);
    // When the ramps cannot be set (the display connection is gone) the watchdog is not told
    // the show is done: it sets them through its own connection.
    const bool done = !giveBack || gamma_->WriteRamps(*giveBack);
    if (watchdog_ && done) watchdog_->Tell(std::string(WatchdogDoneLine));
    watchdog_.reset();
}

void GammaGuard::FollowOutputs() {
    const std::lock_guard<std::mutex> lock(restoring_);
    if (!joined_) return;
    const OutputRamps current = gamma_->ReadRamps();
    if (current.empty()) return;  // nothing can be read just now: nothing is changed either
    const auto listed = [](const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    OutputRamps added;
    std::vector<std::string> present;
    for (const OutputRamp& output : current) {
        present.push_back(output.Output);
        if (!listed(present_, output.Output)) added.push_back(output);
    }
    present_ = std::move(present);
    if (added.empty()) return;
    // An output seen before the show's start (unplugged and back) keeps the ramp recorded then.
    OutputRamps unknown;
    for (const OutputRamp& output : added) {
        const bool recorded = std::any_of(before_.begin(), before_.end(), [&](const OutputRamp& r) {
            return r.Output == output.Output && r.Ramps.Red.size() == output.Ramps.Red.size();
        });
        if (!recorded) unknown.push_back(output);
    }
    if (!unknown.empty()) {
        const OutputRamps recorded = RecordNewOutputs(*gamma_, unknown);
        for (const OutputRamp& output : recorded) {
            std::erase_if(before_, [&](const OutputRamp& r) { return r.Output == output.Output; });
            before_.push_back(output);
        }
        // The note goes on with the new outputs' sections: the watchdog reads them all.
        if (watchdog_) watchdog_->Tell(FormatGammaRecord({{}, recorded}));
    }
    gamma_->WriteRamps(ShowRamps(added, exponent_));
}

}  // namespace drellion
