// The run's own folder: made private under its process id, a leftover at that name replaced,
// the folders (and cut-short saves) of gone runs removed while live runs' stay, and the
// extracted files made new inside it and removed with it.
#include "files/run_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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

TEST(RunFolder, NamesHoldTheProcessId) {
    EXPECT_EQ(RunFolderName(4321), "run-4321");
    EXPECT_EQ(RunFolderOwner("run-4321"), 4321);
    for (const char* other : {"run-", "run-0", "run-012", "run-12x", "run--3", "Run-12", "run-1234567890123456789",
                              "settings.txt", UserSettingsFileName}) {
        EXPECT_FALSE(RunFolderOwner(other).has_value()) << other;
    }
}

TEST(RunFolder, IsMadePrivateUnderTheProcessId) {
    test::TempFolder data;
    const std::filesystem::path folder = MakeRunFolder(data.Path(), 1000);
    EXPECT_EQ(folder, data.Path() / "run-1000");
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::symlink_status(folder)));
#ifndef _WIN32
    EXPECT_EQ(std::filesystem::status(folder).permissions(), std::filesystem::perms::owner_all);
#endif
}

TEST(RunFolder, ALeftoverAtItsNameIsReplacedByAnEmptyFolder) {
    // Only a gone process that had the same id can have left something at the run's name.
    test::TempFolder data;
    std::filesystem::create_directories(data.Path() / "run-1000" / "deep");
    data.Write("run-1000/track.mus", "old");
    EXPECT_EQ(MakeRunFolder(data.Path(), 1000), data.Path() / "run-1000");
    EXPECT_TRUE(NamesIn(data.Path() / "run-1000").empty());

    std::filesystem::remove(data.Path() / "run-1000");
    data.Write("run-1000", "a file");
    MakeRunFolder(data.Path(), 1000);
    EXPECT_TRUE(std::filesystem::is_directory(data.Path() / "run-1000"));
}

#ifndef _WIN32
TEST(RunFolder, ALinkPlantedAtItsNameIsRemovedNotFollowed) {
    test::TempFolder data;
    std::filesystem::create_directory(data.Path() / "elsewhere");
    const std::filesystem::path precious = data.Write("elsewhere/precious", "keep me");
    std::filesystem::create_directory_symlink(data.Path() / "elsewhere", data.Path() / "run-1000");
    const std::filesystem::path folder = MakeRunFolder(data.Path(), 1000);
    EXPECT_FALSE(std::filesystem::is_symlink(folder));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(ReadWholeFile(precious), "keep me");
    EXPECT_EQ(std::filesystem::status(folder).permissions(), std::filesystem::perms::owner_all);
}

TEST(RunFolder, AFolderThatCannotBeMadeIsNamedInTheError) {
    test::TempFolder data;
    data.Write("file", "");
    try {
        MakeRunFolder(data.Path() / "file", 1000);
        ADD_FAILURE() << "a run folder under a file was made";
    } catch (const SaverError& error) {
        EXPECT_EQ(error.Id(), MessageId::RunFolderNotMade);
        EXPECT_NE(std::string(error.what()).find((data.Path() / "file" / "run-1000").string()), std::string::npos)
            << error.what();
    }
}
#endif

TEST(RunFolder, GoneRunsLeftoversAreRemovedAndLiveRunsFoldersStay) {
    test::TempFolder data;
    const std::set<std::int64_t> running = {1000, 2000};
    for (const char* run : {"run-1000", "run-2000", "run-3000", "run-abc"}) {
        std::filesystem::create_directory(data.Path() / run);
        data.Write(std::string(run) + "/track.mus", "music");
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
    std::filesystem::create_directory_symlink(data.Path() / "elsewhere", data.Path() / "run-4000");
#else
    std::filesystem::create_directory(data.Path() / "elsewhere");
#endif

    RemoveLeftoverRuns(data.Path(), 1000, [&](std::int64_t pid) { return running.count(pid) > 0; });
    EXPECT_EQ(NamesIn(data.Path()),
              (std::vector<std::string>{UserSettingsFileName, TemporaryPath(UserSettingsFileName, 2000, 0).string(),
                                        "elsewhere", "run-1000", "run-2000", "run-abc", "settings.txt"}));
    EXPECT_EQ(NamesIn(data.Path() / "run-2000"), std::vector<std::string>{"track.mus"}) << "a live run's files stay";
    EXPECT_EQ(NamesIn(data.Path() / "run-1000"), std::vector<std::string>{"track.mus"});
#ifndef _WIN32
    EXPECT_EQ(ReadWholeFile(precious), "keep me");
#endif
}

TEST(ExtractedFiles, InARunFolderAreMadeNewAndGoWithTheFolder) {
    test::TempFolder data;
    const std::array<std::uint8_t, 3> bytes = {1, 2, 3};
    const std::filesystem::path folder = MakeRunFolder(data.Path(), 1000);
    {
        ExtractedFiles files;
        files.UseRunFolder(folder);
        ASSERT_TRUE(files.Write(folder / "text.txt", bytes));
        EXPECT_EQ(ReadWholeFile(folder / "text.txt"), std::string("\1\2\3"));
        EXPECT_FALSE(files.Write(folder / "text.txt", bytes)) << "nothing may stand at a new file's name";
    }
    EXPECT_TRUE(NamesIn(data.Path()).empty()) << "the files and the folder are gone";

    // Something the run did not write stays, and with it the folder.
    const std::filesystem::path again = MakeRunFolder(data.Path(), 1000);
    {
        ExtractedFiles files;
        files.UseRunFolder(again);
        ASSERT_TRUE(files.Write(again / "text.txt", bytes));
        data.Write("run-1000/foreign", "not the run's");
    }
    EXPECT_EQ(NamesIn(again), std::vector<std::string>{"foreign"});
}

}  // namespace
}  // namespace drellion
