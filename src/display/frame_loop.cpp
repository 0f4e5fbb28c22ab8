// One pass of the show after another until it ends.
#include "display/frame_loop.h"

#include <algorithm>
#include <cstdint>

namespace drellion {

FrameLoop::FrameLoop(ShowPlatform& show, const Clock& clock, Scheduler& scheduler, ShowInput& input)
    : show_(show), clock_(clock), scheduler_(scheduler), input_(input), sleep_(show, clock) {
    const TimerId fps = scheduler_.Add("FPS", 1000, [this] {
        fpsValue_ = frameCount_;
        frameCount_ = 0;
    });
    scheduler_.Enable(fps);
}

bool FrameLoop::DrainEvents(const FrameSteps& steps, bool dropMoves) {
    Event event;
    while (!input_.QuitRequested && (show_.PollEvent(event) || input_.TakePosted(event))) {
        if (dropMoves && event.Kind == EventKind::MouseMove) continue;
        const EventOutcome outcome = input_.Handle(event);
        if (outcome == EventOutcome::LeaveNow) return false;
        if (outcome == EventOutcome::Resize && steps.Resize) steps.Resize(event.Width, event.Height);
    }
    return !input_.QuitRequested && !show_.StopRequested();
}

void FrameLoop::PassWhileAsleep() {
    // Nothing is on screen, so the motion takes the whole time since the last pass.
    scheduler_.RunDue(AllFrameTicks);
    input_.AfterFrame();
    if (input_.QuitRequested) return;
    const std::int64_t untilTimer = scheduler_.MsUntilNextMessageTimer();
    show_.WaitForEvents(static_cast<int>(std::clamp<std::int64_t>(untilTimer, 1, SleepingPassMs)));
}

void FrameLoop::Run(const FramePacing& pacing, const FrameSteps& steps) {
    const std::int64_t framePeriod = 1000 / std::max(pacing.RefreshHz, 1);
    std::int64_t nextFrame = clock_.NowMs();
    // Moves made while the loading screen was up (the window appearing under the pointer) are
    // dropped: they count toward no exit. A key or a click then ends the show like any other.
    bool loadingInput = true;
    bool slept = false;  // the last pass drew nothing: the display was asleep
    while (!input_.QuitRequested) {
        if (!DrainEvents(steps, loadingInput)) break;
        loadingInput = false;
        if (sleep_.Asleep()) {
            PassWhileAsleep();
            nextFrame = clock_.NowMs();
            slept = true;
            continue;
        }
        // The first frame after a sleep shows the motion of the whole wait: no frame to jump from.
        scheduler_.RunDue(slept ? AllFrameTicks : MaxFrameTicks);
        slept = false;
        ++frameCount_;
        ++framesDrawn_;
        if (steps.Draw) steps.Draw(fpsValue_);
        show_.SwapBuffers();
        input_.AfterFrame();
        if (!pacing.VSync) {
            // Swaps that do not wait for the display would burn a core: cap at its refresh.
            nextFrame += framePeriod;
            const std::int64_t now = clock_.NowMs();
            if (nextFrame > now) {
                show_.WaitForEvents(static_cast<int>(nextFrame - now));
            } else {
                nextFrame = now;
            }
        }
    }
}

}  // namespace drellion
