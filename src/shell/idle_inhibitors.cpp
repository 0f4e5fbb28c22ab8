// The table of inhibitors.
#include "shell/idle_inhibitors.h"

#include <algorithm>

namespace drellion {

std::uint32_t IdleInhibitors::Add(const std::string& caller, const std::string& application, const std::string& reason) {
    // Cookies count up and skip 0 and any still held after the count wraps.
    do {
        // `last_` is kept when inhibitors are removed, so a released cookie is not handed out
        // again until the count wraps; a repeated Remove with it finds nothing instead of ending a
        // newer request.
        ++last_;
    } while (last_ == 0 || std::any_of(held_.begin(), held_.end(), [this](const IdleInhibitor& i) { return i.Cookie == last_; }));
    held_.push_back({last_, caller, application, reason});
    return last_;
}

bool IdleInhibitors::Remove(std::uint32_t cookie) {
    // Add keeps held cookies distinct, so the first match is the only one.
    const auto found = std::find_if(held_.begin(), held_.end(), [cookie](const IdleInhibitor& i) { return i.Cookie == cookie; });
    if (found == held_.end()) return false;
    held_.erase(found);
    return true;
}

int IdleInhibitors::DropCaller(const std::string& caller) {
    const auto before = held_.size();
    // One caller may hold several inhibitors, so all its entries go; the size difference is 0 when
    // it held none.
    std::erase_if(held_, [&caller](const IdleInhibitor& i) { return i.Caller == caller; });
    return static_cast<int>(before - held_.size());
}

bool IdleInhibitors::Holds(const std::string& caller) const {
    return std::any_of(held_.begin(), held_.end(), [&caller](const IdleInhibitor& i) { return i.Caller == caller; });
}

}  // namespace drellion
