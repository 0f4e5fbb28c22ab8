// The data folder: made on first use with its error named, an older install's settings
// adopted once, and the run's extracted files gone whatever way the run ends.
#include "files/data_folder.h"

#include <gtest/gtest.h>

#include <array>

#include "files/extracted_files.h"
#include "files/file_io.h"
#include "files/messages.h"
#include "support/temp_folder.h"

namespace drellion {
namespace {

TEST(DataFolder, IsMadeWithItsParentsOrNamedInTheError) {
    test::TempFolder folder;
    // Neither "a" nor "b" exists yet, so this one call has to make both levels.
    const SaverPaths paths = OpenDataFolder(folder.Path() / "a" / "b");
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "a" / "b"));
    EXPECT_EQ(paths.UserSettingsPath, folder.Path() / "a" / "b" / UserSettingsFileName);

    // A plain file stands where a parent folder is needed, so nothing can be made below it,
    // whatever the permissions.
    folder.Write("file", "");
    try {
        OpenDataFolder(folder.Path() / "file" / "data");
        ADD_FAILURE() << "a folder under a file was made";
    } catch (const SaverError& error) {
        EXPECT_EQ(error.Id(), MessageId::DataFolderNotMadeBecause);
        // The message must hold the whole path asked for, not just the part that is in the way.
        EXPECT_NE(std::string(error.what()).find((folder.Path() / "file" / "data").string()), std::string::npos);
    }
}

TEST(DataFolder, AdoptsAnOlderInstallsSettingsOnlyWhileItHasNone) {
    test::TempFolder legacy;
    test::TempFolder data;
    legacy.Write(UserSettingsFileName, "old");
    // The folder "d" is new, so a settings file found in it can only have come from the legacy
    // folder.
    OpenDataFolder(data.Path() / "d", legacy.Path());
    EXPECT_EQ(ReadWholeFile(data.Path() / "d" / UserSettingsFileName), "old");

    // The legacy text now differs from the adopted one, so a second copy would show in the data
    // folder.
    legacy.Write(UserSettingsFileName, "older still");
    EXPECT_FALSE(AdoptLegacySettings(legacy.Path(), data.Path() / "d")) << "its own file wins";
    EXPECT_EQ(ReadWholeFile(data.Path() / "d" / UserSettingsFileName), "old");
    // The settings went into "d", so data.Path() itself has none: here the refusal comes from the
    // empty legacy path.
    EXPECT_FALSE(AdoptLegacySettings({}, data.Path()));
}

TEST(ExtractedFiles, AreRemovedWhenTheGuardGoesUnlessKept) {
    test::TempFolder folder;
    const std::array<std::uint8_t, 3> bytes = {1, 2, 3};
    {
        // The inner block ends the guard's life before the checks below look for the files.
        ExtractedFiles files;
        ASSERT_TRUE(files.Write(folder.Path() / "a", bytes));
        ASSERT_TRUE(files.Write(folder.Path() / "b", bytes));
        EXPECT_EQ(ReadWholeFile(folder.Path() / "a"), std::string("\1\2\3"));
        EXPECT_FALSE(files.Write(folder.Path() / "missing" / "c", bytes));
        // A failed write must not make the parent folder on its way.
        EXPECT_FALSE(std::filesystem::exists(folder.Path() / "missing"));
    }
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "a"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "b"));
    {
        ExtractedFiles files;
        ASSERT_TRUE(files.Write(folder.Path() / "kept", bytes));
        // Keep comes after the write, so it has to cover files already written.
        files.Keep();
    }
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "kept"));
}

TEST(Messages, DetailsFillTheirPlaces) {
    EXPECT_EQ(MessageText(MessageId::OptionOutOfRange, {"--gamma", "30", "150", "7"}),
              "--gamma wants a number from 30 to 150, not '7'");
    EXPECT_EQ(MessageText(MessageId::SettingsNotWritten, {"/x/y"}), "Unable to write to /x/y");
    EXPECT_EQ(MessageText(MessageId::FileNotWritten), "cannot write ") << "a missing detail stays empty";
    // Details are passed as text, so a negative number reaches the message unchanged.
    EXPECT_EQ(std::string(SaverError(MessageId::DibBadSize, {"0", "-3"}).what()), "bitmap size 0 x -3 is invalid");
}

}  // namespace
}  // namespace drellion
