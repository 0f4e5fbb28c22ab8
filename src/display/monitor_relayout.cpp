// The monitor rule again, after the desk's monitors changed.
#include "display/monitor_relayout.h"

namespace drellion {

ShowWindowsChange ReplanShowWindows(const ShowWindows& current, const std::vector<MonitorInfo>& monitors,
                                    MonitorMode mode, const PixelRect& fallback) {
    ShowWindowsChange change;
    change.Windows = PlanShowWindows(monitors, mode, fallback);
    change.MoveGl = !(change.Windows.Gl == current.Gl);
    change.GlMonitorsChanged = change.Windows.InGlWindow != current.InGlWindow;
    std::vector<bool> stillWanted(change.Windows.Black.size(), false);
    for (std::size_t i = 0; i < current.Black.size(); ++i) {
        // The first wanted window of the same place not yet claimed: two monitors that mirror
        // each other are one black window each.
        std::size_t match = change.Windows.Black.size();
        for (std::size_t j = 0; j < change.Windows.Black.size(); ++j) {
            if (!stillWanted[j] && change.Windows.Black[j] == current.Black[i]) {
                match = j;
                break;
            }
        }
        if (match < change.Windows.Black.size()) {
            stillWanted[match] = true;
            change.BlackKept.push_back(i);
        } else {
            change.BlackGone.push_back(i);
        }
    }
    for (std::size_t j = 0; j < change.Windows.Black.size(); ++j) {
        if (!stillWanted[j]) change.BlackNew.push_back(change.Windows.Black[j]);
    }
    // In the order the shell will hold its windows: the kept ones, then the new ones.
    change.Windows.Black.clear();
    for (const std::size_t i : change.BlackKept) change.Windows.Black.push_back(current.Black[i]);
    change.Windows.Black.insert(change.Windows.Black.end(), change.BlackNew.begin(), change.BlackNew.end());
    return change;
}

}  // namespace drellion
