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
        if (outcome == EventOutcome::Relayout && steps.Relayout) steps.Relayout();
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
    Begin(pacing);
    while (RunPass(steps)) {
    }
}

void FrameLoop::Begin(const FramePacing& pacing) {
    pacing_ = pacing;
    framePeriod_ = 1000 / std::max(pacing.RefreshHz, 1);
    nextFrame_ = clock_.NowMs();
    loadingInput_ = true;
    slept_ = false;
}

bool FrameLoop::RunPass(const FrameSteps& steps) {
    if (input_.QuitRequested) return false;
    if (!DrainEvents(steps, loadingInput_)) return false;
    loadingInput_ = false;
    if (sleep_.Asleep()) {
        PassWhileAsleep();
        nextFrame_ = clock_.NowMs();
        slept_ = true;
        return !input_.QuitRequested;
    }
    // The first frame after a sleep shows the motion of the whole wait: no frame to jump from.
    scheduler_.RunDue(slept_ ? AllFrameTicks : MaxFrameTicks);
    slept_ = false;
    ++frameCount_;
    ++framesDrawn_;
    if (steps.Draw) steps.Draw(fpsValue_);
    show_.SwapBuffers();
    input_.AfterFrame();
    if (!pacing_.VSync) {
        // Swaps that do not wait for the display would burn a core: cap at its refresh.
        nextFrame_ += framePeriod_;
        const std::int64_t now = clock_.NowMs();
        if (nextFrame_ > now) {
            show_.WaitForEvents(static_cast<int>(nextFrame_ - now));
        } else {
            nextFrame_ = now;
        }
    }
    return !input_.QuitRequested;
}

}  // namespace drellion
