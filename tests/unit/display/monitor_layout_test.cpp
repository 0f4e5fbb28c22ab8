// The monitor rule: which monitor shows the tunnel, where each viewport lies in the show's
// window, and the modes' names.
#include "display/monitor_layout.h"

#include <gtest/gtest.h>

namespace drellion {
namespace {

using Viewports = std::vector<MonitorViewport>;

TEST(MonitorLayout, TheTunnelGoesToThePrimaryMonitorOrToEveryMonitor) {
    // Stands in for the monitors only when none is listed; every other case must get its bounds
    // from the monitors alone.
    const PixelRect desk{0, 0, 1280, 1024};
    struct Case {
        const char* Name;
        std::vector<MonitorInfo> Monitors;
        MonitorMode Mode;
        PixelRect Bounds;
        Viewports Expected;  // the primary first
    };
    // Bounds enclose all monitors, and each viewport is counted from their top left corner. With a
    // monitor at (-1080, -200), the one at the origin lands at (1080, 200); the width is 2560 +
    // 1080 = 3640, and the height runs from -200 to 1720, which is 1920. In the last case the
    // flagged monitor has no area, so the remaining one becomes the primary.
    const Case cases[] = {
        {"no monitor listed: the desktop", {}, MonitorMode::Primary, desk, {{desk, true, 60}}},
        {"one monitor", {{desk, true, 75}}, MonitorMode::Primary, desk, {{desk, true, 75}}},
        {"two side by side, the left one primary",
         {{{0, 0, 1280, 1024}, true, 60}, {{1280, 0, 1280, 1024}, false, 60}},
         MonitorMode::Primary,
         {0, 0, 2560, 1024},
         {{{0, 0, 1280, 1024}, true, 60}, {{1280, 0, 1280, 1024}, false, 60}}},
        {"the primary on the right, not at the origin",
         {{{0, 0, 1280, 1024}, false, 60}, {{1280, 0, 1920, 1080}, true, 144}},
         MonitorMode::Primary,
         {0, 0, 3200, 1080},
         {{{1280, 0, 1920, 1080}, true, 144}, {{0, 0, 1280, 1024}, false, 60}}},
        {"none flagged: the one at the origin; a monitor left of it at negative x",
         {{{-1080, -200, 1080, 1920}, false, 60}, {{0, 0, 2560, 1440}, false, 60}},
         MonitorMode::Primary,
         {-1080, -200, 3640, 1920},
         {{{1080, 200, 2560, 1440}, true, 60}, {{0, 0, 1080, 1920}, false, 60}}},
        {"three of different sizes, a portrait one, every monitor a tunnel",
         {{{0, 0, 1920, 1080}, true, 60}, {{1920, 0, 1080, 1920}, false, 60}, {{3000, 500, 1280, 1024}, false, 75}},
         MonitorMode::All,
         {0, 0, 4280, 1920},
         {{{0, 0, 1920, 1080}, true, 60}, {{1920, 0, 1080, 1920}, true, 60}, {{3000, 500, 1280, 1024}, true, 75}}},
        {"monitors without an area are left out",
         {{{0, 0, 0, 0}, true, 60}, {{0, 0, 800, 600}, false, 60}},
         MonitorMode::Primary,
         {0, 0, 800, 600},
         {{{0, 0, 800, 600}, true, 60}}},
    };
    for (const Case& c : cases) {
        const ShowLayout layout = LayOutMonitors(c.Monitors, c.Mode, desk);
        EXPECT_EQ(layout.Bounds, c.Bounds) << c.Name;
        // Stops the test on a wrong count, because the loop below indexes both lists.
        ASSERT_EQ(layout.Viewports.size(), c.Expected.size()) << c.Name;
        for (std::size_t i = 0; i < c.Expected.size(); ++i) {
            EXPECT_EQ(layout.Viewports[i].Area, c.Expected[i].Area) << c.Name << " #" << i;
            EXPECT_EQ(layout.Viewports[i].Tunnel, c.Expected[i].Tunnel) << c.Name << " #" << i;
            EXPECT_EQ(layout.Viewports[i].RefreshHz, c.Expected[i].RefreshHz) << c.Name << " #" << i;
        }
    }
}

// Here the GL window covers one monitor or the whole desktop, depending on the mode. Black windows
// are given in desktop coordinates, whereas the monitors inside the GL window are counted from its
// own corner.
TEST(MonitorLayout, ShellsWithABlackWindowPerMonitorPutTheGlWindowWhereTheTunnelIs) {
    const PixelRect desk{0, 0, 1280, 1024};
    // The primary is listed second and has a neighbour at negative coordinates, so neither the
    // list order nor a desktop origin of (0, 0) can be taken for granted.
    const std::vector<MonitorInfo> primaryRightOfAPortrait = {{{-1080, -200, 1080, 1920}, false, 60},
                                                              {{0, 0, 2560, 1440}, true, 144},
                                                              {{2560, 0, 1280, 1024}, false, 75}};
    struct Case {
        const char* Name;
        std::vector<MonitorInfo> Monitors;
        MonitorMode Mode;
        ShowWindows Expected;
    };
    // With a single monitor the list of monitors inside the GL window stays empty even in the All
    // mode. In the last case the desktop reaches from x = -1080 to 3840, hence 4920 wide, and the
    // monitor at x = 2560 lies at 2560 + 1080 = 3640 inside the window.
    const Case cases[] = {
        {"no monitor listed: the desktop, one monitor", {}, MonitorMode::Primary, {desk, {}, {}}},
        {"one monitor, every monitor a tunnel", {{desk, true, 60}}, MonitorMode::All, {desk, {}, {}}},
        {"primary: the GL window on the primary monitor, the others black",
         primaryRightOfAPortrait,
         MonitorMode::Primary,
         {{0, 0, 2560, 1440}, {{-1080, -200, 1080, 1920}, {2560, 0, 1280, 1024}}, {}}},
        {"all: the GL window over the whole desktop, the monitors in its coordinates, the primary first",
         primaryRightOfAPortrait,
         MonitorMode::All,
         {{-1080, -200, 4920, 1920},
          {},
          {{{1080, 200, 2560, 1440}, true, 144}, {{0, 0, 1080, 1920}, false, 60}, {{3640, 200, 1280, 1024}, false, 75}}}},
    };
    for (const Case& c : cases) {
        const ShowWindows windows = PlanShowWindows(c.Monitors, c.Mode, desk);
        EXPECT_EQ(windows.Gl, c.Expected.Gl) << c.Name;
        EXPECT_EQ(windows.Black, c.Expected.Black) << c.Name;
        EXPECT_EQ(windows.InGlWindow, c.Expected.InGlWindow) << c.Name;
    }
}

// The layout counts y from the top and GL from the bottom, so y becomes window height - y -
// height: 1920 - 500 - 1024 = 396. A viewport as high as the window keeps y = 0.
TEST(MonitorLayout, GlViewportsCountFromTheBottomOfTheWindow) {
    EXPECT_EQ(GlViewportOf({0, 0, 1280, 1024}, 1024), (PixelRect{0, 0, 1280, 1024}));
    EXPECT_EQ(GlViewportOf({1920, 0, 1080, 1920}, 1920), (PixelRect{1920, 0, 1080, 1920}));
    EXPECT_EQ(GlViewportOf({3000, 500, 1280, 1024}, 1920), (PixelRect{3000, 396, 1280, 1024}));
}

TEST(MonitorLayout, ModesHaveTheirNames) {
    for (const MonitorMode mode : {MonitorMode::Primary, MonitorMode::All}) {
        EXPECT_EQ(ParseMonitorMode(MonitorModeName(mode)), mode);
    }
    // Names must match exactly: a capital letter or a trailing space is refused, not corrected.
    for (const char* bad : {"", "Primary", "both", "all "}) EXPECT_FALSE(ParseMonitorMode(bad)) << bad;
}

}  // namespace
}  // namespace drellion
