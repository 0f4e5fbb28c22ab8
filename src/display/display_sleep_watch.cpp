// The display's sleep, asked at most once a second.
#include "display/display_sleep_watch.h"

namespace drellion {

bool DisplaySleepWatch::Asleep() {
    const std::int64_t now = clock_.NowMs();
    if (!askedMs_ || now - *askedMs_ >= DisplaySleepCheckMs) {
        asleep_ = show_.DisplayAsleep();
        askedMs_ = now;
    }
    return asleep_;
}

}  // namespace drellion
