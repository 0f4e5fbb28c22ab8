// Ending the show at once, whatever the main thread is doing: a thread of its own waits for a
// reason to end that the platform can see from there (on Linux a stop signal, on X11 also a gone
// host window, and the user's input judged by the show's exit rules) and, when one comes,
// gives the ramps back, removes the run's files, tells the host and ends the process with the
// normal exit status, even while the main thread is inside a driver load or a frame.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/platform.h"
#include "shell/quick_end_input.h"

namespace drellion {

// The longest a wait of the watching thread lasts: how soon it sees that the show ended.
inline constexpr int QuickEndWatchMs = 50;

// The watching thread and the steps it runs; the main thread fills the steps in as the show
// sets them up, and takes the end over when it ends the show itself.
class QuickEnd {
public:
    // Starts watching `show` with the steps known already (a request that is there before the
    // watching begins runs them too); `exitProcess` ends the process with the given status at once.
    // The input the platform sees is judged by `rules`.
    QuickEnd(ShowPlatform& show, std::function<void(int status)> exitProcess, std::function<void()> removeFiles,
             std::function<void()> tellHost, QuickEndInputRules rules = {});
    ~QuickEnd() { Finish(); }
    QuickEnd(const QuickEnd&) = delete;
    QuickEnd& operator=(const QuickEnd&) = delete;

    // Sets one step of the end (null clears it): giving the ramps back, removing the files,
    // telling the host window. Waits while the watching thread runs the steps.
    void SetGiveRampsBack(std::function<void()> step);
    void SetRemoveFiles(std::function<void()> step);
    void SetTellHost(std::function<void()> step);

    // The show draws frames from here on: mouse moves count toward its end.
    void CountMoves() { countMoves_ = true; }

    // The main thread ends the show itself from here on: the watching thread stops. When it
    // already began the end, this waits for it, and the process ends there.
    void Finish();

private:
    // The watching thread's loop.
    void Watch();
    // One wait of the watching thread: true once the show has to end.
    bool EndRequested();

    ShowPlatform& show_;
    std::function<void(int)> exitProcess_;
    std::mutex steps_;  // held while a step is set and while the steps run
    std::function<void()> giveRampsBack_;
    std::function<void()> removeFiles_;
    std::function<void()> tellHost_;
    QuickEndInput input_;  // the watching thread's alone
    std::atomic<bool> countMoves_{false};
    std::atomic<bool> finished_{false};
    std::thread watcher_;
};

}  // namespace drellion
