// Monitors that come, go or move during a show: where the tunnel and the black windows go,
// and which windows a shell keeps, moves, puts up or takes away. The X11, Wayland and Windows
// shells (WM_DISPLAYCHANGE) all follow this rule.
#include "display/monitor_relayout.h"

#include <gtest/gtest.h>

namespace drellion {
namespace {

const PixelRect Desk{0, 0, 1280, 1024};
const MonitorInfo Left{{0, 0, 1280, 1024}, true, 60};
const MonitorInfo Right{{1280, 0, 1280, 1024}, false, 60};

TEST(MonitorRelayout, TheTunnelStaysOnThePrimaryOrFollowsItAndBlackWindowsFollowTheOthers) {
    const MonitorInfo rightPrimary{Right.Area, true, 75};
    const MonitorInfo leftPlain{Left.Area, false, 60};
    const MonitorInfo below{{0, 1024, 1920, 1080}, false, 60};
    struct Case {
        const char* Name;
        std::vector<MonitorInfo> Before, After;
        MonitorMode Mode;
        bool MoveGl;
        PixelRect Gl;
        std::vector<std::size_t> Kept, Gone;
        std::vector<PixelRect> New;
    };
    const Case cases[] = {
        {"nothing changed (a mode event for the same desk)", {Left, Right}, {Left, Right}, MonitorMode::Primary,
         false, Left.Area, {0}, {}, {}},
        {"the black monitor unplugged", {Left, Right}, {Left}, MonitorMode::Primary, false, Left.Area, {}, {0}, {}},
        {"a monitor plugged in goes black", {Left}, {Left, Right}, MonitorMode::Primary, false, Left.Area, {}, {},
         {Right.Area}},
        {"the black monitor moved below", {Left, Right}, {Left, below}, MonitorMode::Primary, false, Left.Area, {},
         {0}, {below.Area}},
        {"the primary unplugged: the tunnel moves to the one left", {Left, Right}, {Right}, MonitorMode::Primary,
         true, Right.Area, {}, {0}, {}},
        {"another monitor made primary: the tunnel moves there, the old primary goes black", {Left, Right},
         {leftPlain, rightPrimary}, MonitorMode::Primary, true, Right.Area, {}, {0}, {Left.Area}},
        {"the primary's resolution changed (WM_DISPLAYCHANGE)", {Left, Right},
         {{{0, 0, 1024, 768}, true, 60}, {{1024, 0, 1280, 1024}, false, 60}}, MonitorMode::Primary, true,
         {0, 0, 1024, 768}, {}, {0}, {{1024, 0, 1280, 1024}}},
        {"every monitor gone: the desktop as one monitor", {Left, Right}, {}, MonitorMode::Primary, false, Desk, {},
         {0}, {}},
        {"all: a monitor plugged in widens the GL window", {Left}, {Left, Right}, MonitorMode::All, true,
         {0, 0, 2560, 1024}, {}, {}, {}},
        {"all: a monitor unplugged narrows it", {Left, Right}, {Left}, MonitorMode::All, true, Left.Area, {}, {}, {}},
    };
    for (const Case& c : cases) {
        const ShowWindows current = PlanShowWindows(c.Before, c.Mode, Desk);
        const ShowWindowsChange change = ReplanShowWindows(current, c.After, c.Mode, Desk);
        EXPECT_EQ(change.MoveGl, c.MoveGl) << c.Name;
        EXPECT_EQ(change.Windows.Gl, c.Gl) << c.Name;
        EXPECT_EQ(change.BlackKept, c.Kept) << c.Name;
        EXPECT_EQ(change.BlackGone, c.Gone) << c.Name;
        EXPECT_EQ(change.BlackNew, c.New) << c.Name;
        // Applied, the change leaves the shell with the windows the rule plans for the new desk.
        std::vector<PixelRect> held;
        for (const std::size_t i : change.BlackKept) held.push_back(current.Black[i]);
        held.insert(held.end(), change.BlackNew.begin(), change.BlackNew.end());
        EXPECT_EQ(held, change.Windows.Black) << c.Name;
        const ShowWindows fresh = PlanShowWindows(c.After, c.Mode, Desk);
        EXPECT_EQ(change.Windows.InGlWindow, fresh.InGlWindow) << c.Name;
        EXPECT_EQ(change.Changed(), std::string(c.Name).rfind("nothing", 0) != 0) << c.Name;
    }
}

TEST(MonitorRelayout, BlackWindowsOfMonitorsThatStayAreKeptInTheirOrder) {
    // Three black monitors, the middle one unplugged and a fourth plugged in: the first and the
    // last keep their windows, the shell's list becomes the kept ones, then the new one.
    const MonitorInfo a{{1280, 0, 800, 600}, false, 60}, b{{2080, 0, 800, 600}, false, 60};
    const MonitorInfo c{{2880, 0, 800, 600}, false, 60}, d{{0, 1024, 800, 600}, false, 60};
    const ShowWindows current = PlanShowWindows({Left, a, b, c}, MonitorMode::Primary, Desk);
    ASSERT_EQ(current.Black, (std::vector<PixelRect>{a.Area, b.Area, c.Area}));
    const ShowWindowsChange change = ReplanShowWindows(current, {d, c, Left, a}, MonitorMode::Primary, Desk);
    EXPECT_FALSE(change.MoveGl);
    EXPECT_EQ(change.BlackKept, (std::vector<std::size_t>{0, 2}));
    EXPECT_EQ(change.BlackGone, (std::vector<std::size_t>{1}));
    EXPECT_EQ(change.BlackNew, (std::vector<PixelRect>{d.Area}));
    EXPECT_EQ(change.Windows.Black, (std::vector<PixelRect>{a.Area, c.Area, d.Area}));
}

TEST(MonitorRelayout, AllModeTellsWhenTheMonitorsInsideTheGlWindowMoved) {
    // Two monitors swap places: the GL window keeps its place and size, the tunnels move.
    const MonitorInfo leftSwapped{{1280, 0, 1280, 1024}, true, 60}, rightSwapped{{0, 0, 1280, 1024}, false, 60};
    const ShowWindows current = PlanShowWindows({Left, Right}, MonitorMode::All, Desk);
    const ShowWindowsChange change = ReplanShowWindows(current, {leftSwapped, rightSwapped}, MonitorMode::All, Desk);
    EXPECT_FALSE(change.MoveGl);
    EXPECT_TRUE(change.GlMonitorsChanged);
    EXPECT_TRUE(change.Changed());
    EXPECT_EQ(change.Windows.InGlWindow.front().Area, leftSwapped.Area) << "the primary first";
}

}  // namespace
}  // namespace drellion
