// The tunnel's motion and the shape chain: length shrinks and stretches, then the tunnel
// pinches horizontally and vertically and opens again.
#include <cmath>

#include "tunnel/show_timers.h"

namespace drellion {

// Turns the tunnel and runs its shape changes as a chain of timers. A wait handler stops its own
// timer, sets a step and enables an animation timer; that one adds the step on each tick until a
// limit is reached, then stops itself and arms the next wait. The steps are members shared between
// handlers, so each wait must set its step before the animation starts. Pauses are Show_Pause() +
// 2000, from 7 to just under 22 seconds, and the last link arms Set_New_texx_Timer.
void ShowTimers::Angle_Speed_TimerTimer(double ticks) {
    c_.Tunnel.Tunnel_Angle += static_cast<float>(c_.Tunnel.Tunnel_Speed * ticks);
}

void ShowTimers::Wait_before_Change_Params_01_TimerTimer() {
    scheduler_.Disable(Wait_before_Change_Params_01_Timer);
    // Drawn once per run, so the shrinking keeps one speed from start to end.
    Far_Param_Step = HalfNormal(0.001, 0.001);
    scheduler_.Enable(Far_Param_Timer_01);
}

void ShowTimers::Far_Param_Timer_01Timer() {
    c_.Tunnel.Far_Param -= Far_Param_Step;
    // The value stays where it lands, at or just under 0.09, and the stretch starts from there.
    if (c_.Tunnel.Far_Param > 0.09f) return;
    scheduler_.Disable(Far_Param_Timer_01);
    scheduler_.Arm(Wait_before_Change_Params_02_Timer, c_.Random.Show_Pause() + 2000);
}

void ShowTimers::Wait_before_Change_Params_02_TimerTimer() {
    scheduler_.Disable(Wait_before_Change_Params_02_Timer);
    Far_Param_Step = HalfNormal(0.004, 0.006);
    // Must be cleared for each run: left true by the last one, it would end the stretch on its
    // first tick, as Far_Param is then still below 0.9.
    Far_Param_Falling = false;
    scheduler_.Enable(Far_Param_Timer_02);
}

void ShowTimers::Far_Param_Timer_02Timer() {
    c_.Tunnel.Far_Param += Far_Param_Step;
    if (c_.Tunnel.Far_Param >= 3.5f) {
        // The new step is -0.02 or steeper, so the fall from 3.5 to 0.9 takes at most about 130
        // ticks.
        Far_Param_Step = -0.02f - static_cast<float>(std::fabs(c_.Random.N(0.02)));
        Far_Param_Falling = true;
    }
    // The flag tells the two crossings of 0.9 apart: on the way up the value passes it freely, on
    // the way down it ends the phase.
    if (!Far_Param_Falling || c_.Tunnel.Far_Param > 0.9f) return;
    c_.Tunnel.Far_Param = 0.85f;
    scheduler_.Disable(Far_Param_Timer_02);
    scheduler_.Arm(Wait_before_Change_Params_05_Timer, c_.Random.Show_Pause() + 2000);
}

void ShowTimers::Wait_before_Change_Params_05_TimerTimer() {
    scheduler_.Disable(Wait_before_Change_Params_05_Timer);
    Collapse_Step = 0.05f;
    scheduler_.Enable(X_Collapse_Timer_01);
}

void ShowTimers::X_Collapse_Timer_01Timer() {
    c_.Tunnel.X_Collapse += Collapse_Step;
    if (c_.Tunnel.X_Collapse >= 16.0f) Collapse_Step = -0.05f;
    // This needs no direction flag because the run starts above 6: from 12, where
    // X_Collapse_Timer_02 leaves it, about 80 ticks up to 16, then about 200 down.
    if (c_.Tunnel.X_Collapse > 6.0f) return;
    c_.Tunnel.X_Collapse = 6.0f;
    scheduler_.Disable(X_Collapse_Timer_01);
    scheduler_.Arm(Wait_before_Change_Params_06_Timer, c_.Random.Show_Pause() + 2000);
}

void ShowTimers::Wait_before_Change_Params_06_TimerTimer() {
    scheduler_.Disable(Wait_before_Change_Params_06_Timer);
    Collapse_Step = 0.05f;
    scheduler_.Enable(X_Collapse_Timer_02);
}

void ShowTimers::X_Collapse_Timer_02Timer() {
    c_.Tunnel.X_Collapse += Collapse_Step;
    if (c_.Tunnel.X_Collapse < 12.0f) return;
    // Snapping to exactly 12 removes the overshoot and the rounding error of the added steps, so
    // the next cycle starts from the same width.
    c_.Tunnel.X_Collapse = 12.0f;
    scheduler_.Disable(X_Collapse_Timer_02);
    scheduler_.Arm(Wait_before_Change_Params_07_Timer, c_.Random.Show_Pause() + 2000);
}

void ShowTimers::Wait_before_Change_Params_07_TimerTimer() {
    scheduler_.Disable(Wait_before_Change_Params_07_Timer);
    Collapse_Step = 0.05f;
    scheduler_.Enable(Y_Collapse_Timer_01);
}

void ShowTimers::Y_Collapse_Timer_01Timer() {
    c_.Tunnel.Y_Collapse += Collapse_Step;
    if (c_.Tunnel.Y_Collapse >= 16.0f) Collapse_Step = -0.05f;
    if (c_.Tunnel.Y_Collapse > 6.0f) return;
    c_.Tunnel.Y_Collapse = 6.0f;
    scheduler_.Disable(Y_Collapse_Timer_01);
    scheduler_.Arm(Wait_before_Change_Params_08_Timer, c_.Random.Show_Pause() + 2000);
}

void ShowTimers::Wait_before_Change_Params_08_TimerTimer() {
    scheduler_.Disable(Wait_before_Change_Params_08_Timer);
    Collapse_Step = 0.1f;  // the vertical return is twice as fast
    scheduler_.Enable(Y_Collapse_Timer_02);
}

void ShowTimers::Y_Collapse_Timer_02Timer() {
    c_.Tunnel.Y_Collapse += Collapse_Step;
    // From 6 to 12 in steps of 0.1 is about 60 ticks, against 120 for the horizontal return.
    if (c_.Tunnel.Y_Collapse < 12.0f) return;
    c_.Tunnel.Y_Collapse = 12.0f;
    scheduler_.Disable(Y_Collapse_Timer_02);
    scheduler_.Arm(Set_New_texx_Timer, c_.Random.Show_Pause() + 2000);
}

}  // namespace drellion
