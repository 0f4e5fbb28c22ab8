// Lookup and write rules of the INI reader and writer.
#include "settings/ini_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "support/failing_writes.h"

namespace drellion {
namespace {

// The free functions FindIniValue, ParseIniInteger and SetIniValue are checked on text held in
// memory, so those cases touch no disk. The IniFile tests then run in a folder of their own and go
// through real files: they write, look at the raw bytes and read back through a fresh object.
// Failed writes must throw IniWriteError, and files that can't be taken must read as missing. The
// sample text below serves the lookup cases; it holds one key in two sections, as 42 and as 7, so
// an answer shows which section was searched.
constexpr std::string_view Sample =
    "; comment = not a key\r\n"
    "[Adjustment_Form_Section]\r\n"
    "TrackBar_Volume   .Position=42\r\n"
    "  CheckBox_FPS      .Checked   =   1   \r\n"
    "Quoted=\"  padded  \"\r\n"
    "\r\n"
    "[Other]\r\n"
    "TrackBar_Volume   .Position=7\r\n";

TEST(IniLookup, FollowsTheProfileRules) {
    struct Case {
        std::string_view Section, Key;
        std::optional<std::string> Expected;
    };
    // The padding before ".Position" is part of the key, so one space instead of three finds
    // nothing. Spaces around a value are dropped unless quotes protect them.
    const Case cases[] = {
        {"Adjustment_Form_Section", "TrackBar_Volume   .Position", "42"},
        {"adjustment_form_section", "TRACKBAR_VOLUME   .POSITION", "42"},   // case does not count
        {"Adjustment_Form_Section", "CheckBox_FPS      .Checked", "1"},     // spaces round "=" and value
        {"Adjustment_Form_Section", "TrackBar_Volume .Position", std::nullopt},  // inner spaces count
        {"Adjustment_Form_Section", "Quoted", "  padded  "},
        {"Other", "TrackBar_Volume   .Position", "7"},                     // keys belong to their section
        {"Missing", "TrackBar_Volume   .Position", std::nullopt},
        {"Adjustment_Form_Section", "; comment", std::nullopt},
    };
    // Comparing optionals keeps a key that is not found (nullopt) apart from a key with an empty
    // value.
    for (const Case& c : cases) EXPECT_EQ(FindIniValue(Sample, c.Section, c.Key), c.Expected) << c.Section << "/" << c.Key;
}

TEST(IniLookup, LongValuesAreCutAt2047Characters) {
    const std::string text = "[S]\nK=" + std::string(3000, 'x') + "\n";
    EXPECT_EQ(FindIniValue(text, "S", "K")->size(), MaxIniValueLength);
}

TEST(IniLookup, IntegersAreDecimalOrHexWithPrefix) {
    struct Case {
        std::string_view Text;
        std::optional<int> Expected;
    };
    // The whole text must be a number: "12abc" and "1.5" give nothing rather than 12 or 1, and so
    // does a value too large for int. The smallest int is written as a subtraction because
    // 2147483648 by itself does not fit in an int.
    const Case cases[] = {
        {"55", 55},   {" 100 ", 100},   {"-3", -3},          {"0x1F", 31},    {"0X10", 16},
        {"", {}},     {"abc", {}},      {"12abc", {}},       {"0x", {}},      {"1.5", {}},
        {"99999999999", {}},            {"2147483647", 2147483647},          {"-2147483648", -2147483647 - 1},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseIniInteger(c.Text), c.Expected) << "'" << c.Text << "'";
}

TEST(IniWrite, ReplacesInPlaceAppendsToTheSectionOrAddsTheSection) {
    const std::string text = "[A]\r\nx=1\r\ny=2\r\n\r\n[B]\r\nz=3\r\n";
    // Section and key match without regard to case. The header keeps its spelling, while the
    // replaced line takes the caller's, so "y=2" becomes "Y=20".
    EXPECT_EQ(SetIniValue(text, "a", "Y", "20"), "[A]\r\nx=1\r\nY=20\r\n\r\n[B]\r\nz=3\r\n");
    // A new key goes right after the section's last key, ahead of the blank line that separates it
    // from [B].
    EXPECT_EQ(SetIniValue(text, "A", "w", "4"), "[A]\r\nx=1\r\ny=2\r\nw=4\r\n\r\n[B]\r\nz=3\r\n");
    EXPECT_EQ(SetIniValue(text, "C", "k", "v"), text + "[C]\r\nk=v\r\n");
    EXPECT_EQ(SetIniValue("", "S", "k", "v"), "[S]\r\nk=v\r\n");
    // Added lines follow the text's own line ends, here a bare \n, and a last line without one
    // gets it first; otherwise the result would run together as "k=1j=2".
    EXPECT_EQ(SetIniValue("[S]\nk=1", "S", "j", "2"), "[S]\nk=1\nj=2\n");
}

class IniFileOnDisk : public ::testing::Test {
protected:
    // A fresh folder per test.
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("drellion-ini-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The folder's name can come up again in a later run, so leftovers of an interrupted one
        // must go before the tests count directory entries.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    // For a symbolic link, remove_all deletes the link and not its target, so the link to
    // /dev/zero made below does no harm here.
    void TearDown() override { std::filesystem::remove_all(dir_); }
    // The whole file as bytes.
    static std::string Contents(const std::filesystem::path& path) {
        // Binary mode keeps \r\n as two bytes on Windows too, which the exact comparisons need.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    std::filesystem::path dir_;
};

TEST_F(IniFileOnDisk, MissingFileReadsDefaultsAndWritesCreateIt) {
    IniFile file(dir_ / "user.set");
    EXPECT_EQ(file.ReadString("S", "k", "dflt"), "dflt");
    EXPECT_EQ(file.ReadInteger("S", "k", 35), 35);
    EXPECT_TRUE(file.ReadBool("S", "k", true));
    file.WriteString("S", "a", "1");
    // The second write must find the section made by the first and add to it, not start the file
    // over.
    file.WriteString("S", "b", "0");
    EXPECT_EQ(Contents(dir_ / "user.set"), "[S]\r\na=1\r\nb=0\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), std::filesystem::directory_iterator()), 1)
        << "no temporary file is left";
    // A second object has to get its values from disk. The defaults passed, true and 7, differ
    // from the stored 0 and 1, so a fallback would show.
    IniFile again(dir_ / "user.set");
    EXPECT_FALSE(again.ReadBool("S", "b", true));
    EXPECT_EQ(again.ReadInteger("S", "a", 7), 1);
}

TEST_F(IniFileOnDisk, AFailedWriteNamesThePathAndKeepsTheOldFile) {
    {
        // The unnamed stream closes at the end of this statement, so the bytes are on disk before
        // the IniFile is made.
        std::ofstream(dir_ / "user.set", std::ios::binary) << "[S]\r\na=1\r\n";
    }
    IniFile file(dir_ / "user.set");
    {
        // The guard lives only in this block, so the checks after it run with the forced failure
        // over.
        test::FailingWrites failing(dir_ / "user.set");
        try {
            file.WriteString("S", "a", "2");
            // Reached when nothing was thrown; without it the message check could be skipped
            // unnoticed.
            ADD_FAILURE() << "the write succeeded";
        } catch (const IniWriteError& error) {
            EXPECT_EQ(std::string(error.what()), "Unable to write to " + (dir_ / "user.set").string());
        }
    }
    EXPECT_EQ(Contents(dir_ / "user.set"), "[S]\r\na=1\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), std::filesystem::directory_iterator()), 1)
        << "no temporary file is left";
}

TEST_F(IniFileOnDisk, AWriteIntoAMissingFolderFailsCleanly) {
    IniFile file(dir_ / "no-such-folder" / "user.set");
    // Only the write is expected to throw, and as IniWriteError; a plain filesystem exception
    // would fail the test.
    EXPECT_THROW(file.WriteString("S", "a", "1"), IniWriteError);
}

TEST_F(IniFileOnDisk, ReadsOnlySmallRegularFilesAndSkipsAByteOrderMark) {
    const auto write = [this](const char* name, const std::string& text) {
        std::ofstream(dir_ / name, std::ios::binary) << text;
        return dir_ / name;
    };
    // A byte-order mark before the first section is not part of its name.
    const auto bom = write("bom.set", "\xEF\xBB\xBF[S]\r\nk=5\r\n");
    // If the mark stayed on the first line, "[S]" would not be seen as a section and the default 0
    // would come back.
    EXPECT_EQ(IniFile(bom).ReadInteger("S", "k", 0), 5);
    // A huge file reads as missing: its defaults apply, and nothing close to its size is kept.
    const auto huge = write("huge.set", "[S]\r\nk=5\r\n" + std::string(MaxIniFileBytes, ';'));
    EXPECT_EQ(IniFile(huge).ReadInteger("S", "k", 7), 7);
    // The two lines before the filler take 10 bytes, so the file ends up one byte below
    // MaxIniFileBytes; the huge one lies 10 bytes above it.
    const auto justFits = write("fits.set", "[S]\r\nk=5\r\n" + std::string(MaxIniFileBytes - 11, ';'));
    EXPECT_EQ(IniFile(justFits).ReadInteger("S", "k", 7), 5);
    // Neither a folder nor a link to an endless device is read (nor does it hang or grow).
    std::filesystem::create_directory(dir_ / "folder.set");
    EXPECT_EQ(IniFile(dir_ / "folder.set").ReadInteger("S", "k", 7), 7);
#ifndef _WIN32
    // A device has no useful file size, so a size limit alone would not stop this read; the kind
    // of file has to count as well.
    std::filesystem::create_symlink("/dev/zero", dir_ / "zero.set");
    EXPECT_EQ(IniFile(dir_ / "zero.set").ReadInteger("S", "k", 7), 7);
#endif
}

}  // namespace
}  // namespace drellion
