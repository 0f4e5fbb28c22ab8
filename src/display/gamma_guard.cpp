// Applying the gamma setting and giving the display's ramp back.
#include "display/gamma_guard.h"

#include "display/gamma_ramp.h"

namespace drellion {

GammaGuard::GammaGuard(ShowPlatform& show, const SaverSettings& settings) : show_(show) {
    if (!settings.GammaChanged) return;
    const int size = show_.GammaSize();
    if (size <= 0) return;
    saved_ = show_.ReadGamma();
    applied_ = show_.WriteGamma(BuildGammaRamps(settings.GammaExponent, size));
    size_ = size;
    if (applied_) show_.SetUrgentEnd([this] { Restore(); });
}

GammaGuard::~GammaGuard() {
    Restore();
    show_.SetUrgentEnd(nullptr);
}

void GammaGuard::Restore() {
    if (!applied_) return;
    show_.WriteGamma(saved_ ? *saved_ : BuildGammaRamps(1.0, size_));
    applied_ = false;
}

}  // namespace drellion
