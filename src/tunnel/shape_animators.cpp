// The rows of the shape chain. Each wait prepares its ramp's step; every ramp ticks every 100 ms
// and arms the next wait with Show_Pause + 2000 ms.
#include "tunnel/shape_animators.h"

namespace drellion {

std::vector<Stage> ShapeAnimators::Stages(TunnelState& t) {
    constexpr Delay pause = ShowPausePlus(2000);
    return {
        // The tunnel shortens by a step drawn once per cycle, to about 0.09 (not clamped).
        Wait("Wait_before_Change_Params_01_Timer", 2000, "Far_Param_Timer_01")
            .Sets(Far_Param_Step, HalfNormalPlus(0.001, 0.001)),
        Ramp("Far_Param_Timer_01", 100, t.Far_Param, Minus(&Far_Param_Step), AtMost(0.09f))
            .Arms("Wait_before_Change_Params_02_Timer", pause),

        // It stretches to 3.5, turns with a fresh falling step on every tick still at or above
        // 3.5, and falls back to 0.85; the mark keeps the end test off during the rise.
        Wait("Wait_before_Change_Params_02_Timer", 2000, "Far_Param_Timer_02")
            .Sets(Far_Param_Step, HalfNormalPlus(0.004, 0.006))
            .Resets(Far_Param_Falling),
        Ramp("Far_Param_Timer_02", 100, t.Far_Param, Plus(&Far_Param_Step), AtMost(0.9f))
            .TurnsAt(3.5f, MinusHalfNormal(-0.02f, 0.02), &Far_Param_Falling)
            .EndsWith(Fixed(0.85f))
            .Arms("Wait_before_Change_Params_05_Timer", pause),

        // Horizontally: widen from 12 to 16, narrow to 6, then back to 12.
        Wait("Wait_before_Change_Params_05_Timer", 2000, "X_Collapse_Timer_01").Sets(Collapse_Step, Fixed(0.05f)),
        Ramp("X_Collapse_Timer_01", 100, t.X_Collapse, Plus(&Collapse_Step), AtMost(6.0f))
            .TurnsAt(16.0f, Fixed(-0.05f))
            .EndsWith(Fixed(6.0f))
            .Arms("Wait_before_Change_Params_06_Timer", pause),
        Wait("Wait_before_Change_Params_06_Timer", 2000, "X_Collapse_Timer_02").Sets(Collapse_Step, Fixed(0.05f)),
        Ramp("X_Collapse_Timer_02", 100, t.X_Collapse, Plus(&Collapse_Step), AtLeast(12.0f))
            .EndsWith(Fixed(12.0f))
            .Arms("Wait_before_Change_Params_07_Timer", pause),

        // Vertically the same, but the return runs at twice the pace.
        Wait("Wait_before_Change_Params_07_Timer", 2000, "Y_Collapse_Timer_01").Sets(Collapse_Step, Fixed(0.05f)),
        Ramp("Y_Collapse_Timer_01", 100, t.Y_Collapse, Plus(&Collapse_Step), AtMost(6.0f))
            .TurnsAt(16.0f, Fixed(-0.05f))
            .EndsWith(Fixed(6.0f))
            .Arms("Wait_before_Change_Params_08_Timer", pause),
        Wait("Wait_before_Change_Params_08_Timer", 2000, "Y_Collapse_Timer_02").Sets(Collapse_Step, Fixed(0.1f)),
        Ramp("Y_Collapse_Timer_02", 100, t.Y_Collapse, Plus(&Collapse_Step), AtLeast(12.0f))
            .EndsWith(Fixed(12.0f))
            .Arms("Set_New_texx_Timer", pause),
    };
}

}  // namespace drellion
