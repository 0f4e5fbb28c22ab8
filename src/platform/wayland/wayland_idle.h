// The compositor's word on the user's idle time: ext-idle-notify-v1 where offered, else KWin's
// org_kde_kwin_idle (KWin, and sway 1.7 / wlroots 0.15, which have no ext-idle-notify yet).
#pragma once

#include <cstdint>
#include <memory>

#include "shell/idle_mode.h"

namespace drellion {

class WaylandConnection;

// One idle timeout on the first seat, on a connection of its own.
class WaylandIdleWatch final : public IdleSource {
public:
    // Asks to hear after `timeoutMs` without input. Throws ShowStartError when the compositor
    // cannot be reached or offers neither protocol (MessageId::IdleNeedsProtocol).
    explicit WaylandIdleWatch(std::uint32_t timeoutMs);
    ~WaylandIdleWatch() override;
    WaylandIdleWatch(const WaylandIdleWatch&) = delete;
    WaylandIdleWatch& operator=(const WaylandIdleWatch&) = delete;

    // Waits until the user has been idle for the timeout since the last input; false when a
    // stop signal came or the connection broke first.
    bool WaitForIdle() override;
    // Waits until the user is active again after an idle period (at once when the input that
    // ended a show already counted); false on a stop signal or a broken connection.
    bool WaitForActivity() override;
    // The lost connection's message once the compositor went away; empty after a stop signal.
    std::string Failure() const override;

private:
    // Dispatches until `idle_` is `wanted`; false on a stop signal or a broken connection.
    bool WaitUntil(bool wanted);

    struct Objects;
    std::unique_ptr<WaylandConnection> connection_;
    std::unique_ptr<Objects> objects_;
    bool idle_ = false;
};

}  // namespace drellion
