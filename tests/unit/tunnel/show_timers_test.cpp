// The show's choreography driven by a fake clock: one whole cycle and the next one's start,
// the overlay placement, the presets' and shape ramps' end conditions, the cross-fades.
#include "tunnel/show_timers.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "show_harness.h"

namespace drellion {
namespace {

using test::ShowHarness;

// Plays the show on a fake clock and checks what a viewer would notice: the opening fade, a full
// cycle of speeds and shapes, texture cross-fades and the motion of the tunnel. Start_Tunnel sets
// the chain of timers going, and each Frame call advances the clock and runs what is due, so hours
// of show pass without waiting. The chain, the texture cadence, the cross-fade blender and the
// angle timer share one TunnelState; tests of a single part therefore set the fields they need and
// enable or trigger that part alone.
TEST(ShowTimeline, TheFadeInLasts103TicksThenTheOverlaysJumpIntoPlace) {
    struct Case {
        bool Clock12h, ShowFps;
        float ClockX, FpsX;
    };
    // The clock's place depends on the 12 or 24 hour format. A hidden frame rate text stays at
    // 1.0, the same off-screen place the clock has before the jump.
    for (const Case& c : {Case{true, true, 0.23f, -0.54f}, Case{false, false, 0.32f, 1.0f}}) {
        SaverSettings settings;
        settings.Clock12h = c.Clock12h;
        settings.Clock24h = !c.Clock12h;
        settings.ShowFps = c.ShowFps;
        ShowHarness show(3, settings);
        show.timers->Start_Tunnel();
        EXPECT_EQ(show.tunnel.FadeIN_Red, 50);
        // The tint starts at 50 and gains 2 a tick: 50 + 2 * 102 = 254, so the 103rd tick is the
        // one that reaches the 255 limit.
        for (int tick = 1; tick < 103; ++tick) show.Frame(20);
        EXPECT_TRUE(show.tunnel.FadeIN_Tint_On) << "after 102 ticks";
        EXPECT_EQ(show.tunnel.FadeIN_Green, 254);
        show.Frame(20);
        EXPECT_FALSE(show.tunnel.FadeIN_Tint_On) << "after 103 ticks";
        EXPECT_EQ(show.tunnel.FadeIN_Red, 255);
        EXPECT_EQ(show.tunnel.FadeIN_Blue, 255);
        EXPECT_TRUE(show.scheduler.IsEnabled(show.timers->AllTexturesChanger_Timer));
        EXPECT_EQ(show.overlays.Clock_Text_X, 1.0f) << "still off screen during the seam ramp";
        std::int64_t rampMs = 0;
        // The overlays are placed when V_Coord reaches 1, so the loop waits for that; the 5000 ms
        // limit keeps a stuck ramp from hanging the test.
        while (show.tunnel.V_Coord < 1.0f && rampMs < 5000) {
            show.Frame(10);
            rampMs += 10;
        }
        EXPECT_NEAR(static_cast<double>(rampMs), 20 * 30, 30) << "about 20 ticks of 30 ms";
        EXPECT_EQ(show.tunnel.V_Coord, 1.0f);
        EXPECT_EQ(show.overlays.Clock_Text_X, c.ClockX);
        EXPECT_EQ(show.overlays.FPS_Text_X, c.FpsX);
    }
}

// Records each change of the enabled chain timer until 30 names are collected: the 27 stages of
// one cycle and the first three of the next. Extremes of speed and shape are gathered on the way
// and compared afterwards.
TEST(ShowTimeline, AWholeCycleRunsItsChainInOrderWithOneTimerAtATime) {
    ShowHarness show(1);
    show.tunnel.Tunnel_Speed = 0.2f;
    show.tunnel.V_Coord = 0.8f;
    show.timers->Start_Tunnel();
    show.scheduler.Enable(show.timers->Angle_Speed_Timer);

    std::vector<std::string> sequence;
    std::map<std::string, float> speedAtEnd;  // Tunnel_Speed when a chain timer hands over
    float lowestSpeed = 1, highestFar = 0, lowestFar = 10, highestX = 0, lowestX = 100, highestY = 0, lowestY = 100;
    // The limit is 720000 frames of 10 ms, two hours of show time, in case the chain stalls.
    for (int frame = 0; frame < 2 * 60 * 60 * 100 && sequence.size() < 30; ++frame) {
        show.Frame(10);
        const auto enabled = show.EnabledChainTimers();
        ASSERT_EQ(enabled.size(), 1u) << "at " << frame * 10 << " ms";
        if (sequence.empty() || sequence.back() != enabled[0]) {
            // The change is seen in the frame of the handover, so this is the speed the finished
            // stage left behind. The entry belongs to the old name, which is why it is stored
            // before the new one is appended.
            if (!sequence.empty()) speedAtEnd[sequence.back()] = show.tunnel.Tunnel_Speed;
            sequence.push_back(enabled[0]);
        }
        lowestSpeed = std::min(lowestSpeed, show.tunnel.Tunnel_Speed);
        highestFar = std::max(highestFar, show.tunnel.Far_Param);
        lowestFar = std::min(lowestFar, show.tunnel.Far_Param);
        highestX = std::max(highestX, show.tunnel.X_Collapse);
        lowestX = std::min(lowestX, show.tunnel.X_Collapse);
        highestY = std::max(highestY, show.tunnel.Y_Collapse);
        lowestY = std::min(lowestY, show.tunnel.Y_Collapse);
    }
    const std::vector<std::string> cycle = {
        "TunnnelFadeIN_Timer", "Wait_before_Preset_00_Timer", "Wait_before_Preset_01_Timer", "Preset_01_Timer",
        "Wait_before_Preset_02_Timer", "Preset_02_Timer", "Wait_before_Preset_03_Timer", "Preset_03_Timer",
        "Wait_before_Preset_04_Timer", "Preset_04_Timer", "Wait_before_Preset_05_Timer", "Preset_05_Timer",
        "Wait_before_Preset_06_Timer", "Preset_06_Timer", "Wait_before_Change_Params_01_Timer", "Far_Param_Timer_01",
        "Wait_before_Change_Params_02_Timer", "Far_Param_Timer_02", "Wait_before_Change_Params_05_Timer",
        "X_Collapse_Timer_01", "Wait_before_Change_Params_06_Timer", "X_Collapse_Timer_02",
        "Wait_before_Change_Params_07_Timer", "Y_Collapse_Timer_01", "Wait_before_Change_Params_08_Timer",
        "Y_Collapse_Timer_02", "Set_New_texx_Timer", "TunnnelFadeIN_Timer", "Wait_before_Preset_00_Timer",
        "Wait_before_Preset_01_Timer"};
    EXPECT_EQ(sequence, cycle);

    EXPECT_LE(lowestSpeed, -0.3f) << "the tunnel flies backwards";
    // Stages compared for equality end on a set speed; those with a lower bound may end a step
    // beyond it.
    EXPECT_FLOAT_EQ(speedAtEnd["Preset_02_Timer"], 0.05f);
    EXPECT_GE(speedAtEnd["Preset_03_Timer"], 0.45f);
    EXPECT_FLOAT_EQ(speedAtEnd["Preset_04_Timer"], 0.02f);
    EXPECT_GE(speedAtEnd["Preset_05_Timer"], 0.3f);
    EXPECT_GE(speedAtEnd["Preset_06_Timer"], 0.25f);
    EXPECT_GT(speedAtEnd["Set_New_texx_Timer"], 0.15f) << "a fresh positive speed for the next cycle";
    EXPECT_LE(lowestFar, 0.09f);
    // The shrinking ramp may pass 0.09 by less than 0.01, which limits the overshoot of its last
    // step.
    EXPECT_GT(lowestFar, 0.09f - 0.01f);
    EXPECT_GE(highestFar, 3.5f);
    EXPECT_GE(highestX, 16.0f);
    // The minimum is exact, so the narrowing ramp must never dip below 6 for even one frame.
    EXPECT_EQ(lowestX, 6.0f);
    EXPECT_GE(highestY, 16.0f);
    EXPECT_EQ(lowestY, 6.0f);
    EXPECT_FLOAT_EQ(show.tunnel.Far_Param, 0.85f) << "the next cycle starts from 0.85";
    EXPECT_EQ(show.tunnel.X_Collapse, 12.0f);
    EXPECT_EQ(show.tunnel.Y_Collapse, 12.0f);
    EXPECT_FALSE(show.tunnel.Auto_Textures) << "a single texture turns the cadence off";
    EXPECT_FALSE(show.scheduler.IsEnabled(show.timers->AllTexturesChanger_Timer));
    EXPECT_NE(show.tunnel.Tunnel_Angle, 0.0f);
}

// The fields are moved off their defaults first, so that the reset shows. The fade-in armed by
// Start_Tunnel stays enabled, so the chain goes on from the reset values.
TEST(ShowTimeline, StopTunnelResetsSpeedAndShapeButNoTimer) {
    ShowHarness show(3);
    show.timers->Start_Tunnel();
    show.tunnel.X_Collapse = 7;
    show.tunnel.Y_Collapse = 15;
    show.tunnel.V_Coord = 0.9f;
    show.tunnel.Tunnel_Speed = -0.4f;
    show.timers->Stop_Tunnel();
    EXPECT_EQ(show.tunnel.Tunnel_Speed, 0.3f);
    EXPECT_EQ(show.tunnel.V_Coord, 1.0f);
    EXPECT_EQ(show.tunnel.X_Collapse, 12.0f);
    EXPECT_EQ(show.tunnel.Y_Collapse, 12.0f);
    EXPECT_TRUE(show.scheduler.IsEnabled(show.timers->TunnnelFadeIN_Timer));
}

// Blend_Factor is the share of slot A: 1 shows only A, 0 only B. The first fade runs from 1 down
// to 0 and brings in B, the second from 0 up to 1 and brings in A, so the incoming texture is
// always put in the slot that is not on show.
TEST(TextureChanger, CrossFadesTakeTurnsBetweenTheSlotsAndWrapTheList) {
    ShowHarness show(3);
    TunnelState& t = show.tunnel;
    t.Texture_Pos = 3;
    t.Texture_A = show.textures.Id(3);
    t.Texture_B = show.textures.Id(1);
    t.Tunnel_Speed = 0.5f;

    show.timers->Step_Texture(13);
    EXPECT_FALSE(t.Blend_Idle);
    EXPECT_TRUE(t.Layer_A_On && t.Layer_B_On);
    EXPECT_EQ(t.Texture_Pos, 1) << "position 3 wraps to 1";
    EXPECT_TRUE(t.Fade_Into_B);
    EXPECT_EQ(t.Texture_B, show.textures.Id(1));
    EXPECT_EQ(t.Blend_Factor, 1.0f);
    // The tunnel flies 0.05 faster during a cross-fade, and the same amount is taken off at the
    // end, which the check for 0.5 confirms.
    EXPECT_FLOAT_EQ(t.Tunnel_Speed, 0.55f);
    EXPECT_FALSE(show.keys[13]) << "the virtual Enter is released again";

    // A copy, not a reference, so that it keeps the values from before the second request. A
    // request accepted here would move the position on and add the speed boost twice.
    const TunnelState during = t;
    show.timers->Step_Texture(13);
    EXPECT_EQ(t.Texture_Pos, during.Texture_Pos) << "a request during a cross-fade is dropped";
    EXPECT_EQ(t.Tunnel_Speed, during.Tunnel_Speed);

    // Frames of odd lengths: the factor never leaves 0 … 1 between two frames.
    int frames = 0;
    while (!t.Blend_Idle && frames < 1000) {
        show.Frame(frames % 2 ? 7 : 16);
        ++frames;
        EXPECT_GE(t.Blend_Factor, 0.0f);
        EXPECT_LE(t.Blend_Factor, 1.0f);
    }
    ASSERT_TRUE(t.Blend_Idle);
    EXPECT_FALSE(t.Layer_A_On);
    EXPECT_TRUE(t.Layer_B_On);
    // With both slots equal, either can take the next texture while the other keeps the picture.
    EXPECT_EQ(t.Texture_A, t.Texture_B) << "both slots name the texture on show";
    EXPECT_FLOAT_EQ(t.Tunnel_Speed, 0.5f);

    show.timers->Step_Texture(13);
    EXPECT_FALSE(t.Fade_Into_B) << "the next one comes in on slot A";
    EXPECT_EQ(t.Texture_A, show.textures.Id(2));
    EXPECT_EQ(t.Texture_B, show.textures.Id(1));
    EXPECT_EQ(t.Blend_Factor, 0.0f);
    while (!t.Blend_Idle) show.Frame(10);
    EXPECT_TRUE(t.Layer_A_On);
    EXPECT_FALSE(t.Layer_B_On);
    EXPECT_EQ(t.Texture_B, show.textures.Id(2));
}

// Key 13 starts a fade only if there is another texture to fade to; keys 32 and 0 are ignored even
// with three.
TEST(TextureChanger, OnlyEnterStartsACrossFadeAndNeverWithOneTexture) {
    ShowHarness one(1);
    one.timers->Step_Texture(13);
    EXPECT_TRUE(one.tunnel.Blend_Idle);
    ShowHarness three(3);
    three.timers->Step_Texture(32);
    EXPECT_TRUE(three.tunnel.Blend_Idle);
    EXPECT_FALSE(three.keys[32]);
    three.timers->Step_Texture(0);
    EXPECT_TRUE(three.tunnel.Blend_Idle);
}

TEST(TextureChanger, ACrossFadeLastsOneOverItsStepInTicks) {
    // 23 ticks at the fastest step, 334 at the slowest; at 7 ms and 16 ms frames alike.
    for (std::int64_t frameMs : {7, 10, 16}) {
        for (float step : {0.045f, 0.003f}) {
            ShowHarness show(2);
            show.timers->Step_Texture(13);
            // Set after Step_Texture so that it replaces the step the cross-fade began with.
            show.tunnel.Blend_Step = step;
            std::int64_t elapsed = 0;
            while (!show.tunnel.Blend_Idle && elapsed < 10000) {
                show.Frame(frameMs);
                elapsed += frameMs;
            }
            // The factor moves by the step every 10 ms: 1 / 0.045 is 22.2, rounded up to 23 ticks
            // or 230 ms, and 1 / 0.003 gives 334 ticks or 3340 ms.
            const double expectedMs = std::ceil(1.0 / step) * 10;
            // The end is noticed only at a frame boundary, so the time may be off by one frame.
            EXPECT_NEAR(static_cast<double>(elapsed), expectedMs, frameMs + 0.01) << step << " at " << frameMs << " ms";
        }
    }
}

TEST(TextureChanger, TheCadenceReArmsItselfEveryFiveToFifteenSeconds) {
    ShowHarness show(4);
    show.scheduler.Arm(show.timers->AllTexturesChanger_Timer, 7000);
    // 700 frames of 10 ms add up to exactly 7000 ms, so the timer fires in the last frame and the
    // cross-fade has only just begun when it is checked.
    for (int i = 0; i < 700; ++i) show.Frame(10);
    EXPECT_FALSE(show.tunnel.Blend_Idle) << "the first firing started a cross-fade";
    const int interval = show.scheduler.Interval(show.timers->AllTexturesChanger_Timer);
    EXPECT_GE(interval, 5000);
    EXPECT_LT(interval, 15000);
    EXPECT_TRUE(show.scheduler.IsEnabled(show.timers->AllTexturesChanger_Timer));
}

TEST(TunnelMotion, TheAngleMovesAtTheStatedPaceAtAnyFrameRate) {
    // Speed 0.3 is 30 units a second, forwards or backwards.
    for (std::int64_t frameMs : {7, 16}) {
        for (float speed : {0.3f, -0.3f}) {
            ShowHarness show(1);
            show.tunnel.Tunnel_Speed = speed;
            show.scheduler.Enable(show.timers->Angle_Speed_Timer);
            // Rounded down to whole frames: 994 ms at 7 ms a frame, 992 at 16. At speed 0.3 the
            // expected angles are 29.82 and 29.76, since the speed is added once per 10 ms.
            const std::int64_t total = 1000 - 1000 % frameMs;
            for (std::int64_t t = 0; t < total; t += frameMs) show.Frame(frameMs);
            EXPECT_NEAR(show.tunnel.Tunnel_Angle, speed * total / 10.0, 1e-3) << frameMs << " ms, " << speed;
        }
    }
}

}  // namespace
}  // namespace drellion
