// The thread that ends the show at once.
#include "shell/quick_end.h"

#include <chrono>
#include <deque>

namespace drellion {

QuickEnd::QuickEnd(ShowPlatform& show, std::function<void(int status)> exitProcess, std::function<void()> removeFiles,
                   std::function<void()> tellHost, QuickEndInputRules rules)
    : show_(show), exitProcess_(std::move(exitProcess)), removeFiles_(std::move(removeFiles)),
      tellHost_(std::move(tellHost)), input_(rules) {
    if (show_.CanAwaitEndRequest()) watcher_ = std::thread([this] { Watch(); });
}

void QuickEnd::SetGiveRampsBack(std::function<void()> step) {
    const std::lock_guard<std::mutex> lock(steps_);
    giveRampsBack_ = std::move(step);
}

void QuickEnd::SetRemoveFiles(std::function<void()> step) {
    const std::lock_guard<std::mutex> lock(steps_);
    removeFiles_ = std::move(step);
}

void QuickEnd::SetTellHost(std::function<void()> step) {
    const std::lock_guard<std::mutex> lock(steps_);
    tellHost_ = std::move(step);
}

void QuickEnd::Finish() {
    finished_ = true;
    if (watcher_.joinable()) watcher_.join();
}

bool QuickEnd::EndRequested() {
    const auto now = [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
    std::deque<Event> input;
    // A Space held down ends the show once it has been down a frame's time: the wait is no longer.
    const bool requested = show_.AwaitEndRequest(input_.MsUntilSpaceHeld(now(), QuickEndWatchMs), input);
    if (countMoves_) input_.CountMoves();
    return input_.Take(input, now()) || requested;
}

void QuickEnd::Watch() {
    while (!finished_) {
        if (!EndRequested() || finished_) continue;
        // The steps are held from here to the process's end: the main thread, setting or
        // clearing one, waits. The ramps first: they are what the user sees.
        const std::lock_guard<std::mutex> lock(steps_);
        if (giveRampsBack_) giveRampsBack_();
        if (removeFiles_) removeFiles_();
        if (tellHost_) tellHost_();
        // The music stops with the process: its device closes as the process ends.
        exitProcess_(0);
        return;
    }
}

}  // namespace drellion
