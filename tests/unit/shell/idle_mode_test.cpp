// The idle mode: its argument, and a show after each idle period until the source says stop.
#include "shell/idle_mode.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace drellion {
namespace {

TEST(IdleMode, MinutesAreADecimalNumberAboveZeroAndAtMostADay) {
    struct Case {
        const char* Text;
        std::optional<std::uint32_t> Ms;
    };
    const Case cases[] = {
        {"5", 300000u},   {"0.5", 30000u}, {"1440", 86400000u}, {"0.05", 3000u}, {"10.25", 615000u},
        {"0", std::nullopt}, {"-1", std::nullopt}, {"1441", std::nullopt}, {"", std::nullopt},
        {"5m", std::nullopt}, {" 5", std::nullopt}, {"nan", std::nullopt}, {"inf", std::nullopt},
        {"0.000001", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseIdleMinutes(c.Text), c.Ms) << c.Text;
    EXPECT_TRUE(IsIdleLaunch({"--idle", "5"}));
    EXPECT_FALSE(IsIdleLaunch({"--idle"}));
    EXPECT_FALSE(IsIdleLaunch({"/s", "--idle", "5"}));
}

// An idle source that answers from a script and logs what was asked.
class ScriptedIdle final : public IdleSource {
public:
    explicit ScriptedIdle(std::deque<bool> answers) : answers_(std::move(answers)) {}
    bool WaitForIdle() override { return Answer("idle"); }
    bool WaitForActivity() override { return Answer("active"); }
    bool WaitForActivityOrRelease(const std::function<bool()>& released) override {
        if (OnHeldWait) OnHeldWait();
        Log += released() ? "(released) " : "(held) ";
        return Answer("active-or-released");
    }
    void RestartCount() override { Log += "restart "; }
    std::function<void()> OnHeldWait;  // what happens while the mode waits out an inhibition
    std::string Failure() const override { return Lost; }
    std::string Log;
    std::string Lost;  // why the waits end, when they end for a failure

private:
    bool Answer(const char* what) {
        Log += std::string(what) + " ";
        if (answers_.empty()) return false;
        const bool answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    std::deque<bool> answers_;
};

TEST(IdleMode, AShowAfterEachIdlePeriodAndTheNextOnlyAfterTheUserWasBack) {
    ScriptedIdle idle({true, true, true, true, false});
    int shows = 0;
    EXPECT_EQ(RunIdleMode(
                  idle,
                  [&] {
                      ++shows;
                      idle.Log += "show ";
                      return 0;
                  },
                  [](const std::string& line) { ADD_FAILURE() << line; }),
              0);
    EXPECT_EQ(shows, 2);
    EXPECT_EQ(idle.Log, "idle show active idle show active idle ");
}

TEST(IdleMode, AStopWhileAShowRunsOrAFailingShowEndsTheMode) {
    ScriptedIdle stopped({true, false});
    const auto noReport = [](const std::string& line) { ADD_FAILURE() << line; };
    EXPECT_EQ(RunIdleMode(stopped, [] { return 0; }, noReport), 0);
    EXPECT_EQ(stopped.Log, "idle active ");

    ScriptedIdle failing({true, true, true});
    int shows = 0;
    EXPECT_EQ(RunIdleMode(failing, [&] { return ++shows, 1; }, noReport), 1) << "a show that cannot start says so once";
    EXPECT_EQ(shows, 1);
}

TEST(IdleMode, AServerThatGoesAwayEndsTheModeWithOneLineAndExitCodeOne) {
    // Gone while waiting for the idle period, or for the user's return after a show.
    for (const std::deque<bool>& answers : {std::deque<bool>{}, std::deque<bool>{true}}) {
        ScriptedIdle idle(answers);
        idle.Lost = "the connection to the Wayland compositor \"wayland-1\" was lost";
        std::vector<std::string> lines;
        EXPECT_EQ(RunIdleMode(idle, [] { return 0; }, [&](const std::string& line) { lines.push_back(line); }), 1)
            << idle.Log;
        EXPECT_EQ(lines, std::vector<std::string>{idle.Lost}) << idle.Log;
    }
}

// An inhibition whose answers come from a list (the last one repeats).
class ScriptedInhibition final : public IdleInhibition {
public:
    explicit ScriptedInhibition(std::deque<bool> answers) : answers_(std::move(answers)) {}
    bool Inhibited() override {
        const bool answer = answers_.front();
        if (answers_.size() > 1) answers_.pop_front();
        return answer;
    }

private:
    std::deque<bool> answers_;
};

TEST(IdleMode, NoShowWhileInhibitedAndAWholeIdlePeriodAgainOnceTheInhibitionEnds) {
    const auto noReport = [](const std::string& line) { ADD_FAILURE() << line; };
    // Idle while a film plays: no show; the film ends (the wait sees the release), the count
    // restarts, and the next idle period, now free, brings the show.
    ScriptedIdle idle({true, true, true, true, false});
    ScriptedInhibition film({true, true, false});
    int shows = 0;
    EXPECT_EQ(RunIdleMode(idle, [&] { return ++shows, idle.Log += "show ", 0; }, noReport, &film), 0);
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(idle.Log, "idle (held) active-or-released restart idle show active idle ");

    // Without an inhibition the rule is the plain one.
    ScriptedIdle plain({true, true, false});
    EXPECT_EQ(RunIdleMode(plain, [] { return 0; }, noReport, nullptr), 0);
    EXPECT_EQ(plain.Log, "idle active idle ");

    // A stop while waiting out the inhibition ends the mode cleanly, with no show.
    ScriptedIdle stopped({true, false});
    ScriptedInhibition always({true});
    EXPECT_EQ(RunIdleMode(stopped, [] { return ADD_FAILURE() << "no show while inhibited", 0; }, noReport, &always), 0);
    EXPECT_EQ(stopped.Log, "idle (held) active-or-released ");
}

}  // namespace
}  // namespace drellion
