// The quick end: an end request seen by its own thread runs the steps set at that moment, in
// their order, and ends the process with the normal status; once the show's thread took the
// end over, or a step was cleared, nothing of it runs.
#include "shell/quick_end.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "platform/null/null_platform.h"

namespace drellion {
namespace {

// A null show whose end requests another thread waits for, and what the quick end did.
struct QuickEndFixture {
    test::CallLog Log;
    test::NullDisplayState Display;
    test::FakeClock Clock;
    test::NullShowPlatform Show{Log, Display, Clock};
    std::mutex StepsMutex;
    std::vector<std::string> Steps;
    std::promise<int> Exit;

    QuickEndFixture() { Show.WatchesForEnd = true; }

    // The step that notes `name`.
    std::function<void()> Step(const std::string& name) {
        return [this, name] {
            const std::lock_guard<std::mutex> lock(StepsMutex);
            Steps.push_back(name);
        };
    }
    // What ends the process: notes the status.
    std::function<void(int)> ExitProcess() {
        return [this](int status) { Exit.set_value(status); };
    }
};

TEST(QuickEnd, AnEndRequestRunsTheStepsInOrderAndEndsWithTheNormalStatus) {
    QuickEndFixture fixture;
    std::future<int> exited = fixture.Exit.get_future();
    QuickEnd quick(fixture.Show, fixture.ExitProcess(), fixture.Step("files"), fixture.Step("host"));
    quick.SetGiveRampsBack(fixture.Step("ramps"));
    quick.SetGiveRampsBack(fixture.Step("ramps"));  // set again: runs once
    // The show's thread is held up (a driver load): it does nothing while the request comes.
    fixture.Show.EndRequest = true;
    ASSERT_EQ(exited.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(exited.get(), 0);
    EXPECT_EQ(fixture.Steps, (std::vector<std::string>{"ramps", "files", "host"}));
}

TEST(QuickEnd, ARequestThereBeforeTheWatchingBeganRunsTheStepsGivenAtTheStart) {
    // A stop signal that came while the show opened: the thread sees it at once, before the
    // show's thread could set anything more, and the files still go.
    QuickEndFixture fixture;
    fixture.Show.EndRequest = true;
    std::future<int> exited = fixture.Exit.get_future();
    QuickEnd quick(fixture.Show, fixture.ExitProcess(), fixture.Step("files"), fixture.Step("host"));
    ASSERT_EQ(exited.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(exited.get(), 0);
    EXPECT_EQ(fixture.Steps, (std::vector<std::string>{"files", "host"}));
}

TEST(QuickEnd, NothingRunsOnceTheShowsThreadTookTheEndOverOrAStepWasCleared) {
    {
        QuickEndFixture fixture;
        std::future<int> exited = fixture.Exit.get_future();
        QuickEnd quick(fixture.Show, fixture.ExitProcess(), fixture.Step("files"), nullptr);
        quick.SetGiveRampsBack(fixture.Step("ramps"));
        quick.SetGiveRampsBack(nullptr);  // the guard that gives them went
        fixture.Show.EndRequest = true;
        ASSERT_EQ(exited.wait_for(std::chrono::seconds(5)), std::future_status::ready);
        EXPECT_EQ(fixture.Steps, std::vector<std::string>{"files"});
    }
    {
        QuickEndFixture fixture;
        std::future<int> exited = fixture.Exit.get_future();
        {
            QuickEnd quick(fixture.Show, fixture.ExitProcess(), fixture.Step("files"), nullptr);
            quick.Finish();
            fixture.Show.EndRequest = true;
        }
        EXPECT_EQ(exited.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
        EXPECT_TRUE(fixture.Steps.empty());
    }
}

TEST(QuickEnd, InputThatEndsTheShowEndsItFromTheWatchingThread) {
    // The show's thread is held up (a driver load); Alt alone ends nothing, a click does.
    QuickEndFixture fixture;
    std::future<int> exited = fixture.Exit.get_future();
    QuickEnd quick(fixture.Show, fixture.ExitProcess(), fixture.Step("files"), nullptr);
    fixture.Show.WatchInput({{EventKind::SysKeyDown, VkMenu, true}, {EventKind::MouseMove}});
    EXPECT_EQ(exited.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    fixture.Show.WatchInput({{EventKind::ButtonDown}});
    ASSERT_EQ(exited.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(exited.get(), 0);
    EXPECT_EQ(fixture.Steps, std::vector<std::string>{"files"});
}

TEST(QuickEnd, MovesEndTheShowOnlyOnceItDrawsFrames) {
    QuickEndFixture fixture;
    std::future<int> exited = fixture.Exit.get_future();
    QuickEnd quick(fixture.Show, fixture.ExitProcess(), fixture.Step("files"), nullptr, {true, true});
    const Event move{EventKind::MouseMove};
    for (int i = 0; i < MouseMovesToExit; ++i) fixture.Show.WatchInput({move});
    EXPECT_EQ(exited.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout) << "moves while loading";
    quick.CountMoves();
    for (int i = 0; i < MouseMovesToExit; ++i) fixture.Show.WatchInput({move});
    ASSERT_EQ(exited.wait_for(std::chrono::seconds(5)), std::future_status::ready);
}

TEST(QuickEnd, APlatformThatCannotWatchStartsNoThread) {
    QuickEndFixture fixture;
    fixture.Show.WatchesForEnd = false;
    fixture.Show.EndRequest = true;
    std::future<int> exited = fixture.Exit.get_future();
    {
        QuickEnd quick(fixture.Show, fixture.ExitProcess(), fixture.Step("files"), nullptr);
        EXPECT_EQ(exited.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    }
    EXPECT_TRUE(fixture.Steps.empty());
}

}  // namespace
}  // namespace drellion
