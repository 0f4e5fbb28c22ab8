// The run's own folder: made private under its process id, boot and host, a leftover at that
// name replaced, the folders (and cut-short saves) of gone runs removed while live runs' stay
// (other machines' and boots' until a day old, locked ones always), and the
// extracted files made new inside it and removed with it.
#include "files/run_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "files/extracted_files.h"
#include "files/file_io.h"
#include "files/messages.h"
#include "files/saver_paths.h"
#include "support/temp_folder.h"

namespace drellion {
namespace {

using test::NamesIn;

// This test run's machine, and the name of its folder of process `pid`.
const RunMachine Here = MakeRunMachine("0f3c-9A", "desk.example");
std::string RunName(std::int64_t pid) {
    return RunFolderName(pid, Here);
}

// Sets the time `path` (not followed) was last changed to `hours` ago.
void Age(const std::filesystem::path& path, int hours) {
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(hours));
}

TEST(RunFolder, NamesHoldTheProcessIdTheBootAndTheHost) {
    EXPECT_EQ(Here, (RunMachine{"0f3c9a", "desk.example"}));
    EXPECT_EQ(MakeRunMachine("", "a b/c\\d:e"), (RunMachine{"0", "a_b_c_d_e"}));
    EXPECT_EQ(MakeRunMachine("x", "").HostName, "unknown");
    EXPECT_EQ(MakeRunMachine(std::string(80, 'a'), std::string(80, 'h')).HostName.size(), 64u);
    EXPECT_EQ(RunName(4321), "run-4321-0f3c9a-desk.example");
    const struct {
        const char* Name;
        std::int64_t Pid;
        std::optional<RunMachine> Machine;
    } owners[] = {
        {"run-4321-0f3c9a-desk.example", 4321, Here},
        {"run-7-0-my-host-2", 7, RunMachine{"0", "my-host-2"}},  // the host name takes the rest
        {"run-4321", 4321, std::nullopt},                         // the older name
    };
    for (const auto& owner : owners) {
        const auto read = RunFolderOwner(owner.Name);
        ASSERT_TRUE(read.has_value()) << owner.Name;
        EXPECT_EQ(read->Pid, owner.Pid) << owner.Name;
        EXPECT_EQ(read->Machine, owner.Machine) << owner.Name;
    }
    for (const char* other : {"run-", "run-0", "run-012", "run-12x", "run--3", "Run-12", "run-1234567890123456789",
                              "run-12-", "run-12-abc", "run-12--host", "run-12-AB-host", "run-12-ab-", "run-12-ab-h/x",
                              "settings.txt", UserSettingsFileName}) {
        EXPECT_FALSE(RunFolderOwner(other).has_value()) << other;
    }
}

TEST(RunFolder, IsMadePrivateUnderTheProcessIdAndTheMachine) {
    test::TempFolder data;
    const RunFolder folder = MakeRunFolder(data.Path(), 1000, Here);
    EXPECT_EQ(folder.Path, data.Path() / RunName(1000));
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::symlink_status(folder.Path)));
#ifndef _WIN32
    EXPECT_EQ(std::filesystem::status(folder.Path).permissions(), std::filesystem::perms::owner_all);
#endif
}

TEST(RunFolder, ALeftoverAtItsNameIsReplacedByAnEmptyFolder) {
    // Only a gone process that had the same id on this boot can have left something there.
    test::TempFolder data;
    std::filesystem::create_directories(data.Path() / RunName(1000) / "deep");
    data.Write(RunName(1000) + "/track.mus", "old");
    EXPECT_EQ(MakeRunFolder(data.Path(), 1000, Here).Path, data.Path() / RunName(1000));
    EXPECT_TRUE(NamesIn(data.Path() / RunName(1000)).empty());

    std::filesystem::remove(data.Path() / RunName(1000));
    data.Write(RunName(1000), "a file");
    MakeRunFolder(data.Path(), 1000, Here);
    EXPECT_TRUE(std::filesystem::is_directory(data.Path() / RunName(1000)));
}

#ifndef _WIN32
TEST(RunFolder, ALiveRunWithTheSameIdInAnotherPidNamespaceKeepsItsFolder) {
    test::TempFolder data;
    const RunFolder live = MakeRunFolder(data.Path(), 1000, Here);
    data.Write(RunName(1000) + "/track.mus", "playing");
    const RunFolder second = MakeRunFolder(data.Path(), 1000, Here);
    EXPECT_EQ(second.Path, data.Path() / (RunName(1000) + "-2"));
    EXPECT_EQ(NamesIn(live.Path), std::vector<std::string>{"track.mus"});
}

TEST(RunFolder, ALinkPlantedAtItsNameIsRemovedNotFollowed) {
    test::TempFolder data;
    std::filesystem::create_directory(data.Path() / "elsewhere");
    const std::filesystem::path precious = data.Write("elsewhere/precious", "keep me");
    std::filesystem::create_directory_symlink(data.Path() / "elsewhere", data.Path() / RunName(1000));
    const std::filesystem::path folder = MakeRunFolder(data.Path(), 1000, Here).Path;
    EXPECT_FALSE(std::filesystem::is_symlink(folder));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(ReadWholeFile(precious), "keep me");
    EXPECT_EQ(std::filesystem::status(folder).permissions(), std::filesystem::perms::owner_all);
}

TEST(RunFolder, AFolderThatCannotBeMadeIsNamedInTheError) {
    test::TempFolder data;
    data.Write("file", "");
    try {
        MakeRunFolder(data.Path() / "file", 1000, Here);
        ADD_FAILURE() << "a run folder under a file was made";
    } catch (const SaverError& error) {
        EXPECT_EQ(error.Id(), MessageId::RunFolderNotMade);
        EXPECT_NE(std::string(error.what()).find((data.Path() / "file" / RunName(1000)).string()), std::string::npos)
            << error.what();
    }
}
#endif

TEST(RunFolder, GoneRunsLeftoversAreRemovedAndLiveRunsFoldersStay) {
    test::TempFolder data;
    const std::set<std::int64_t> running = {1000, 2000};
    for (const std::string& run : {RunName(1000), RunName(2000), RunName(3000), std::string("run-abc")}) {
        std::filesystem::create_directory(data.Path() / run);
        data.Write(run + "/track.mus", "music");
    }
    data.Write(UserSettingsFileName, "mine");
    data.Write("settings.txt", "the password change's");
    // Temporary files of saves cut short: by a gone process, and by a live one still saving.
    data.Write(TemporaryPath(UserSettingsFileName, 3000, 0).string(), "half");
    data.Write(TemporaryPath(UserSettingsFileName, 2000, 0).string(), "in progress");
#ifndef _WIN32
    // A link at a gone run's name goes as a link; where it leads is not touched.
    std::filesystem::create_directory(data.Path() / "elsewhere");
    const std::filesystem::path precious = data.Write("elsewhere/precious", "keep me");
    std::filesystem::create_directory_symlink(data.Path() / "elsewhere", data.Path() / RunName(4000));
#else
    std::filesystem::create_directory(data.Path() / "elsewhere");
#endif

    RemoveLeftoverRuns(data.Path(), 1000, Here, [&](std::int64_t pid) { return running.count(pid) > 0; });
    EXPECT_EQ(NamesIn(data.Path()),
              (std::vector<std::string>{UserSettingsFileName, TemporaryPath(UserSettingsFileName, 2000, 0).string(),
                                        "elsewhere", RunName(1000), RunName(2000), "run-abc", "settings.txt"}));
    EXPECT_EQ(NamesIn(data.Path() / RunName(2000)), std::vector<std::string>{"track.mus"}) << "a live run's files stay";
    EXPECT_EQ(NamesIn(data.Path() / RunName(1000)), std::vector<std::string>{"track.mus"});
#ifndef _WIN32
    EXPECT_EQ(ReadWholeFile(precious), "keep me");
#endif
}

TEST(RunFolder, OtherMachinesAndBootsFoldersGoOnlyOnceADayOld) {
#ifdef _WIN32
    // The C runtime sets a time on files only: a folder cannot be aged here (Wine refuses it).
    GTEST_SKIP() << "a folder's time cannot be set through std::filesystem on Windows";
#endif
    // Nobody here can ask whether a run of another host (a home shared over the network) or
    // of an earlier boot still runs: its folder stays while it is fresh.
    const struct {
        std::string Name;
        int AgeHours;
        bool Removed;
    } cases[] = {
        {RunFolderName(3000, MakeRunMachine("0f3c9a", "other.example")), 1, false},
        {RunFolderName(3000, MakeRunMachine("0f3c9a", "other.example")), 25, true},
        {RunFolderName(3000, MakeRunMachine("beef", "desk.example")), 23, false},  // an earlier boot
        {RunFolderName(3000, MakeRunMachine("beef", "desk.example")), 24, true},
        {"run-3000", 2, false},  // an older version's name says no machine
        {"run-3000", 30, true},
        {RunName(3000), 0, true},  // this machine and boot, its process gone
    };
    for (const auto& leftover : cases) {
        test::TempFolder data;
        std::filesystem::create_directory(data.Path() / leftover.Name);
        data.Write(leftover.Name + "/track.mus", "music");
        Age(data.Path() / leftover.Name, leftover.AgeHours);
        RemoveLeftoverRuns(data.Path(), 1000, Here, [](std::int64_t) { return false; });
        EXPECT_EQ(std::filesystem::exists(data.Path() / leftover.Name), !leftover.Removed)
            << leftover.Name << ", " << leftover.AgeHours << " h old";
    }
}

#ifndef _WIN32
TEST(RunFolder, ALockedFolderStaysWhateverItsProcessIdSaysHere) {
    // A run in another pid namespace (a container) has an id that means nothing here: its lock
    // tells that it lives, even at a great age. Once it ends, its folder goes.
    test::TempFolder data;
    std::optional<RunFolder> live = MakeRunFolder(data.Path(), 3000, Here);
    RunFolder elsewhere = MakeRunFolder(data.Path(), 3001, MakeRunMachine("0f3c9a", "other.example"));
    Age(live->Path, 48);
    Age(elsewhere.Path, 48);
    RemoveLeftoverRuns(data.Path(), 1000, Here, [](std::int64_t) { return false; });
    EXPECT_EQ(NamesIn(data.Path()), (std::vector<std::string>{RunName(3000), elsewhere.Path.filename().string()}));

    live.reset();  // the run ended without removing its folder (killed)
    RemoveLeftoverRuns(data.Path(), 1000, Here, [](std::int64_t) { return true; });
    EXPECT_EQ(NamesIn(data.Path()), (std::vector<std::string>{elsewhere.Path.filename().string()}))
        << "unlocked and a day old: gone, though a process here has its id";
}
#endif

TEST(ExtractedFiles, InARunFolderAreMadeNewAndGoWithTheFolder) {
    test::TempFolder data;
    const std::array<std::uint8_t, 3> bytes = {1, 2, 3};
    RunFolder made = MakeRunFolder(data.Path(), 1000, Here);
    const std::filesystem::path folder = made.Path;
    {
        ExtractedFiles files;
        files.UseRunFolder(std::move(made));
        ASSERT_TRUE(files.Write(folder / "text.txt", bytes));
        EXPECT_EQ(ReadWholeFile(folder / "text.txt"), std::string("\1\2\3"));
        EXPECT_FALSE(files.Write(folder / "text.txt", bytes)) << "nothing may stand at a new file's name";
    }
    EXPECT_TRUE(NamesIn(data.Path()).empty()) << "the files and the folder are gone";

    // Something the run did not write stays, and with it the folder.
    RunFolder madeAgain = MakeRunFolder(data.Path(), 1000, Here);
    const std::filesystem::path again = madeAgain.Path;
    {
        ExtractedFiles files;
        files.UseRunFolder(std::move(madeAgain));
        ASSERT_TRUE(files.Write(again / "text.txt", bytes));
        data.Write(RunName(1000) + "/foreign", "not the run's");
    }
    EXPECT_EQ(NamesIn(again), std::vector<std::string>{"foreign"});
}

}  // namespace
}  // namespace drellion
