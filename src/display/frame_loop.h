// The show's frame loop: events and the exit rules, due timers, one frame, the swap, and the
// cap at the display's refresh when swaps do not wait; all on the platform's clock.
#pragma once

#include <cstdint>
#include <functional>

#include "display/display_sleep_watch.h"
#include "display/show_input.h"
#include "platform/platform.h"
#include "tunnel/scheduler.h"

namespace drellion {

// How frames are paced: by the swap (vertical sync) or by the loop at the refresh rate.
struct FramePacing {
    bool VSync = true;
    int RefreshHz = 60;
};

// The show's own part of each pass.
struct FrameSteps {
    std::function<void(int width, int height)> Resize;  // the window changed size
    std::function<void(int fps)> Draw;                   // draws one frame with the FPS figure
    std::function<void()> Relayout = nullptr;            // the desk's monitors changed
};

// The longest wait of a pass while the display sleeps: a stop is seen this soon.
inline constexpr int SleepingPassMs = 250;

// Runs the loop and counts its frames for the FPS overlay: the "FPS" timer (1 s) takes the
// frames drawn since its last tick. While the display sleeps nothing is drawn: the timers keep
// their pace, input still ends the show, and the loop waits in between.
class FrameLoop {
public:
    // Registers and starts the FPS timer on `scheduler`.
    FrameLoop(ShowPlatform& show, const Clock& clock, Scheduler& scheduler, ShowInput& input);

    // Runs passes until the show ends: a quit, Alt+F4 or a stop request.
    void Run(const FramePacing& pacing, const FrameSteps& steps);

    // The same loop one pass at a time, for shells whose window system calls them for each
    // frame (the browser's animation callback): Begin once, then RunPass until it returns
    // false (the show has ended).
    void Begin(const FramePacing& pacing);
    // Events, due timers, one frame, the swap and the wait that caps the frame rate (only when
    // swaps do not wait); false once the show has ended.
    bool RunPass(const FrameSteps& steps);

    // The figure the FPS overlay shows.
    int FPS_Value() const { return fpsValue_; }
    // Frames drawn so far.
    long FramesDrawn() const { return framesDrawn_; }

private:
    // Hands waiting events to the exit rules (moves dropped when `dropMoves`); false when the
    // loop has to end now.
    bool DrainEvents(const FrameSteps& steps, bool dropMoves);
    // A pass without a frame: due timers, then a wait until the next one (SleepingPassMs at most).
    void PassWhileAsleep();

    ShowPlatform& show_;
    const Clock& clock_;
    Scheduler& scheduler_;
    ShowInput& input_;
    DisplaySleepWatch sleep_;
    FramePacing pacing_;
    std::int64_t framePeriod_ = 16;
    std::int64_t nextFrame_ = 0;
    // Moves made while the loading screen was up (the window appearing under the pointer) are
    // dropped: they count toward no exit. A key or a click then ends the show like any other.
    bool loadingInput_ = true;
    bool slept_ = false;  // the last pass drew nothing: the display was asleep
    int frameCount_ = 1;
    int fpsValue_ = 1;
    long framesDrawn_ = 0;
};

}  // namespace drellion
