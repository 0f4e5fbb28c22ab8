// One pass of the show after another until it ends.
#include "display/frame_loop.h"

#include <algorithm>
#include <cstdint>

namespace drellion {

FrameLoop::FrameLoop(ShowPlatform& show, const Clock& clock, Scheduler& scheduler, ShowInput& input)
    : show_(show), clock_(clock), scheduler_(scheduler), input_(input) {
    const TimerId fps = scheduler_.Add("FPS", 1000, [this] {
        fpsValue_ = frameCount_;
        frameCount_ = 0;
    });
    scheduler_.Enable(fps);
}

bool FrameLoop::DrainEvents(const FrameSteps& steps) {
    Event event;
    while (!input_.QuitRequested && (show_.PollEvent(event) || input_.TakePosted(event))) {
        const EventOutcome outcome = input_.Handle(event);
        if (outcome == EventOutcome::LeaveNow) return false;
        if (outcome == EventOutcome::Resize && steps.Resize) steps.Resize(event.Width, event.Height);
    }
    return !input_.QuitRequested && !show_.StopRequested();
}

void FrameLoop::Run(const FramePacing& pacing, const FrameSteps& steps) {
    const std::int64_t framePeriod = 1000 / std::max(pacing.RefreshHz, 1);
    std::int64_t nextFrame = clock_.NowMs();
    while (!input_.QuitRequested) {
        if (!DrainEvents(steps)) break;
        scheduler_.RunDue();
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
