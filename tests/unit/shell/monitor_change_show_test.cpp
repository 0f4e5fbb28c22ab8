// A whole show on the null platform whose monitors change while it runs: the shell tells the
// core (DisplayChange), the tunnel is drawn where the new layout puts it, a plugged-in output
// gets the show's ramp and its own back at the end, an unplugged one is written no more.
#include <gtest/gtest.h>

#include <algorithm>

#include "display/gamma_guard.h"
#include "display/gamma_ramp.h"
#include "display/gamma_record.h"
#include "files/saver_paths.h"
#include "platform/null/null_platform.h"
#include "shell/start_saver.h"
#include "support/temp_folder.h"

namespace drellion {
namespace {

// The viewports a frame's tunnels are drawn in.
std::vector<DrawRect> TunnelViewports(const DrawList& list) {
    std::vector<DrawRect> viewports;
    for (const DrawCommand& command : list.Commands) {
        if (command.Kind == DrawKind::Viewport) viewports.push_back(command.Area);
    }
    return viewports;
}

GammaRamps Flat(std::uint16_t value) {
    GammaRamps ramps;
    ramps.Red = ramps.Green = ramps.Blue = GammaChannel(256, value);
    return ramps;
}

TEST(MonitorChange, TheShowIsLaidOutAgainAndTheRampsFollowTheOutputs) {
    // Every monitor a tunnel; the show's window covers the desk. At frame 5 the right monitor
    // is unplugged and one below the left is plugged in, which the shell reports as one change.
    const OutputRamps own = {{"crtc-1", Flat(1000)}, {"crtc-2", Flat(2000)}};
    const OutputRamp plugged{"crtc-3", Flat(3000)};
    test::TempFolder folder;
    folder.Write(UserSettingsFileName,
                 "[Adjustment_Form_Section]\r\nTrackBar_Gamma    .Position=50\r\nMonitors=all\r\n");
    test::NullSaverPlatform platform(folder.Path());
    platform.Display.Ramps = own;
    std::vector<std::vector<DrawRect>> frames;  // each frame's tunnel viewports
    std::size_t writtenBeforeChange = 0;
    platform.PrepareShow = [&](test::NullShowPlatform& show) {
        show.Metrics = {1600, 600, 24};
        show.Monitors = {{{0, 0, 800, 600}, true, 60}, {{800, 0, 800, 600}, false, 60}};
        show.EventsAfterFrame = 0;
        show.MaxFrames = 10;
        show.AfterFrame = [&](int frame) {
            frames.push_back(TunnelViewports(show.Drawing.LastList));
            if (frame != 5) return;
            show.Metrics = {800, 1200, 24};
            show.Monitors = {{{0, 0, 800, 600}, true, 60}, {{0, 600, 800, 600}, false, 60}};
            platform.Display.Ramps = {own[0], plugged};
            writtenBeforeChange = platform.Display.Written.size();
            show.Script.push_back({EventKind::DisplayChange});
        };
    };
    EXPECT_EQ(StartSaver({"/s"}, platform), 0);
    ASSERT_EQ(frames.size(), 10u);
    // GL counts from the bottom of the window: the left monitor of a 600-high window is at 0,
    // the top one of a 1200-high window at 600.
    EXPECT_EQ(frames[4], (std::vector<DrawRect>{{0, 0, 800, 600}, {800, 0, 800, 600}}));
    EXPECT_EQ(frames[5], (std::vector<DrawRect>{{0, 600, 800, 600}, {0, 0, 800, 600}}))
        << "the next frame after the change is laid out on the new monitors";
    const std::vector<std::string> afterChange(platform.Display.Written.begin() + static_cast<std::ptrdiff_t>(writtenBeforeChange),
                                               platform.Display.Written.end());
    EXPECT_EQ(afterChange, (std::vector<std::string>{"crtc-3", "crtc-1", "crtc-3"}))
        << "the new output dimmed, then at the end the outputs there are given their own back; the gone one never";
    EXPECT_EQ(platform.Display.Ramps, (OutputRamps{own[0], plugged}));
    EXPECT_EQ(platform.Display.SharedRecord, "");
    EXPECT_TRUE(platform.Display.WatchdogNotes.ends_with(WatchdogDoneLine));
}

}  // namespace
}  // namespace drellion
