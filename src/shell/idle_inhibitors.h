// The inhibitors that players and browsers ask for while they play: each has a cookie, the
// caller that asked (its bus name) and what it said; a caller that leaves takes its own along.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace drellion {

// One request not to start the saver.
struct IdleInhibitor {
    std::uint32_t Cookie = 0;
    std::string Caller;       // the caller's unique bus name
    std::string Application;  // what the caller said it is
    std::string Reason;
};

// The inhibitors held now.
class IdleInhibitors {
public:
    // Adds one; its cookie (never 0, never one in use).
    std::uint32_t Add(const std::string& caller, const std::string& application, const std::string& reason);
    // Removes the one with `cookie`; false when there is none.
    bool Remove(std::uint32_t cookie);
    // Removes every one `caller` holds (it left the bus); how many there were.
    int DropCaller(const std::string& caller);
    // True while any is held.
    bool Any() const { return !held_.empty(); }
    // True while `caller` holds one.
    bool Holds(const std::string& caller) const;
    const std::vector<IdleInhibitor>& Held() const { return held_; }

private:
    std::vector<IdleInhibitor> held_;
    std::uint32_t last_ = 0;
};

}  // namespace drellion
