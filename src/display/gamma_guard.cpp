// Applying the gamma setting and giving each output's ramp back.
#include "display/gamma_guard.h"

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
    gamma_->WriteRamps(ShowRamps(current, settings.GammaExponent));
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

}  // namespace drellion
