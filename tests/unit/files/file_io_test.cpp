// Reading and replacing files: a failed save keeps the old file and leaves no temporary one,
// temporary names are the saver's own (leftovers, planted links and a save running at the
// same time do not get in the way), a kept file's link is written through and stays a link
// (a scratch file's is not), permissions are kept, and files made new never reuse what stands
// at their name.
#include "files/file_io.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "support/failing_writes.h"
#include "support/temp_folder.h"

namespace drellion {
namespace {

using test::NamesIn;

// The bytes of a file as a span.
std::span<const std::uint8_t> Bytes(std::string_view text) {
    // The span only points into the text and copies nothing, so it is good only while that storage
    // lives. A temporary string passed within a call lasts until the whole expression ends, which
    // is long enough for the write.
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(FileIo, ReplaceLeavesTheOldFileWhenItCannotWriteAndReadsOnlyRegularFiles) {
    test::TempFolder folder;
    const std::filesystem::path file = folder.Write("f", "old");
    {
        // The failure is confined to this block, because the same replacement has to succeed right
        // after it.
        test::FailingWrites failing(file);
        EXPECT_FALSE(ReplaceFile(file, std::string_view("new")));
    }
    EXPECT_EQ(ReadWholeFile(file), "old");
    // Listing the folder catches a temporary file under whatever name it was given.
    EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{"f"}) << "no temporary file is left";
    EXPECT_TRUE(ReplaceFile(file, std::string_view("new")));
    EXPECT_EQ(ReadWholeFile(file), "new");
    EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{"f"});
    // An empty optional tells "could not be read" apart from a file that is there but empty, which
    // would give an empty string.
    EXPECT_FALSE(ReadWholeFile(folder.Path()).has_value()) << "a folder reads as nothing";
    EXPECT_FALSE(ReadWholeFile(folder.Path() / "none").has_value());
}

TEST(FileIo, ATemporaryNameTakenByALeftoverOrAPlantedLinkIsPassedBy) {
    test::TempFolder folder;
    const std::filesystem::path file = folder.Write("user.set", "old");
    const std::filesystem::path target = folder.Write("target", "precious");
    // Temporary names carry the id of the process that saves, so the obstacles below must be named
    // with this process's own id to stand in its way.
    const std::int64_t pid = ::getpid();
    // What a killed save of a process that had this id before left, at the first names tried.
    std::filesystem::copy_file(target, TemporaryPath(file, pid, 0));
#ifndef _WIN32
    std::filesystem::create_symlink(target, TemporaryPath(file, pid, 1));  // planted: not to be written through
    // A folder is a third kind of obstacle: it cannot be opened for writing as a file, and the
    // save has to move on to another name.
    std::filesystem::create_directory(TemporaryPath(file, pid, 2));
#endif
    ASSERT_TRUE(ReplaceFile(file, std::string_view("new")));
    EXPECT_EQ(ReadWholeFile(file), "new");
    // Had the save written through the planted link, this text would now be "new".
    EXPECT_EQ(ReadWholeFile(target), "precious");
    EXPECT_EQ(ReadWholeFile(TemporaryPath(file, pid, 0)), "precious") << "a leftover is nobody's to overwrite";
#ifndef _WIN32
    EXPECT_TRUE(std::filesystem::is_symlink(TemporaryPath(file, pid, 1)));
    // A sixth name would be the temporary file that the save itself used.
    EXPECT_EQ(NamesIn(folder.Path()).size(), 5u) << "the file, the target and the three leftovers only";
#else
    // Without the link and the folder, the names are the file, the target and the one copied
    // leftover.
    EXPECT_EQ(NamesIn(folder.Path()).size(), 3u);
#endif
}

TEST(FileIo, SavesOfOneFileAtTheSameTimeEachWriteAWholeFile) {
    test::TempFolder folder;
    const std::filesystem::path file = folder.Write("user.set", "old");
    constexpr int Writers = 4;
    constexpr int Saves = 20;
    std::array<std::string, Writers> contents;
    // Each writer repeats a letter of its own, 'a' to 'd', 200000 times. A file that is cut short
    // or mixes two saves therefore equals none of the four strings, and the search below fails.
    for (int writer = 0; writer < Writers; ++writer) contents[writer] = std::string(200000, static_cast<char>('a' + writer));
    // Each thread counts only in its own slot and the slots are read after the joins, so the
    // counters need no lock.
    std::array<int, Writers> failures{};
    std::vector<std::thread> threads;
    for (int writer = 0; writer < Writers; ++writer) {
        // The writer's number is captured by value because the loop goes on changing it. The rest
        // is captured by reference and outlives the threads, which are joined before the test
        // returns.
        threads.emplace_back([&, writer] {
            for (int save = 0; save < Saves; ++save) {
                if (!ReplaceFile(file, std::string_view(contents[writer]))) ++failures[writer];
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(failures, (std::array<int, Writers>{})) << "no save clobbers another's temporary file";
    const std::optional<std::string> saved = ReadWholeFile(file);
    // This has to stop the test on failure, as the next check dereferences the optional.
    ASSERT_TRUE(saved.has_value());
    EXPECT_NE(std::find(contents.begin(), contents.end(), *saved), contents.end()) << "one save's whole content";
    EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{"user.set"}) << "no temporary file is left";
}

TEST(FileIo, TemporaryNamesTellTheProcessThatMadeThem) {
    // The name is the file's own path followed by ".new-", the process id, a dash and the attempt
    // number, so the temporary file lies in the same folder as the file it is to replace.
    EXPECT_EQ(TemporaryPath("/d/user.set", 4321, 7), std::filesystem::path("/d/user.set.new-4321-7"));
    EXPECT_EQ(TemporaryFileOwner(TemporaryPath("/d/user.set", 4321, 7).filename().string()), 4321);
    EXPECT_EQ(TemporaryFileOwner("a.new-12-0"), 12);
    // Each name breaks one part of the pattern: no suffix at all, nothing before ".new-", a
    // missing attempt number or process id, an id of zero, or characters that are not digits.
    // Taking one of them for a temporary file would give a foreign file an owner.
    for (const char* other : {"user.set", "user.set.new", ".new-12-3", "a.new-12-", "a.new--3", "a.new-0-1",
                              "a.new-12-3x", "a.new-x-3", "a.new-12"}) {
        EXPECT_FALSE(TemporaryFileOwner(other).has_value()) << other;
    }
}

TEST(FileIo, ANewFileIsMadeOnlyWhereNothingStands) {
    test::TempFolder folder;
    EXPECT_TRUE(WriteNewFile(folder.Path() / "a", Bytes("abc")));
    EXPECT_EQ(ReadWholeFile(folder.Path() / "a"), "abc");
    // The second content differs from the first, so the read below would show an overwrite even if
    // the call reported failure.
    EXPECT_FALSE(WriteNewFile(folder.Path() / "a", Bytes("xyz"))) << "an old file is not reused";
    EXPECT_EQ(ReadWholeFile(folder.Path() / "a"), "abc");
    EXPECT_FALSE(WriteNewFile(folder.Path() / "missing" / "b", Bytes("abc")));
#ifndef _WIN32
    // The mode must be exactly 0600: the owner reads and writes, and nobody else has access.
    EXPECT_EQ(std::filesystem::status(folder.Path() / "a").permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const std::filesystem::path target = folder.Write("target", "precious");
    std::filesystem::create_symlink(target, folder.Path() / "link");
    // The target of this link does not exist, so a check that follows links would call the name
    // free. The link itself has to count as something standing there.
    std::filesystem::create_symlink(folder.Path() / "nowhere", folder.Path() / "dangling");
    EXPECT_FALSE(WriteNewFile(folder.Path() / "link", Bytes("abc")));
    EXPECT_FALSE(WriteNewFile(folder.Path() / "dangling", Bytes("abc")));
    EXPECT_EQ(ReadWholeFile(target), "precious");
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "nowhere")) << "no file made where a link leads";

    // A write that fails half way (a full disk) leaves nothing of the file.
    {
        test::FailingWrites failing(folder.Path() / "c", 1000);
        // The 5000 bytes are more than the 1000 given to the helper, so the write breaks off with
        // part of the content already out.
        EXPECT_FALSE(WriteNewFile(folder.Path() / "c", Bytes(std::string(5000, 'x'))));
    }
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "c"));
#endif
}

#ifndef _WIN32
TEST(FileIo, ReplaceKeepsThePermissions) {
    test::TempFolder folder;
    const std::filesystem::path file = folder.Write("private.set", "old");
    const auto ownerOnly = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;
    // Owner-only access is narrower than the usual mode of a new file, so a replacement that did
    // not copy the old mode would normally show here.
    std::filesystem::permissions(file, ownerOnly);
    ASSERT_TRUE(ReplaceFile(file, std::string_view("new")));
    EXPECT_EQ(std::filesystem::status(file).permissions(), ownerOnly);
    EXPECT_EQ(ReadWholeFile(file), "new");
}

TEST(FileIo, ASettingsFileThatIsALinkIsWrittenThroughAndStaysALink) {
    test::TempFolder folder;
    std::filesystem::create_directories(folder.Path() / "dotfiles");
    std::filesystem::create_directories(folder.Path() / "config");
    const std::filesystem::path real = folder.Write("dotfiles/user.set", "old");
    // This is mode 0640, which differs from the owner-only mode as well as from the common 0644,
    // so neither can pass for the kept one.
    const auto mode = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                      std::filesystem::perms::group_read;
    std::filesystem::permissions(real, mode);
    // A relative link, and a chain of two with an absolute one at its end.
    const std::filesystem::path link = folder.Path() / "config" / "user.set";
    // A relative target counts from the folder that holds the link, not from the current one:
    // "config" plus "../dotfiles/user.set" leads to the real file.
    std::filesystem::create_symlink("../dotfiles/user.set", link);
    const std::filesystem::path chain = folder.Path() / "config" / "chain.set";
    std::filesystem::create_symlink(link, chain);

    ASSERT_TRUE(ReplaceFile(link, std::string_view("new")));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    // The link's text is compared too, since a link made anew with an absolute path would still
    // pass the check above.
    EXPECT_EQ(std::filesystem::read_symlink(link), std::filesystem::path("../dotfiles/user.set"));
    EXPECT_EQ(ReadWholeFile(real), "new");
    EXPECT_EQ(std::filesystem::status(real).permissions(), mode) << "the target's mode is kept";
    // Two steps are followed here, chain.set to config/user.set and from there to
    // dotfiles/user.set, and both links must survive.
    ASSERT_TRUE(ReplaceFile(chain, std::string_view("newer")));
    EXPECT_TRUE(std::filesystem::is_symlink(chain));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadWholeFile(real), "newer");
    EXPECT_EQ(NamesIn(folder.Path() / "config"), (std::vector<std::string>{"chain.set", "user.set"}));
    EXPECT_EQ(NamesIn(folder.Path() / "dotfiles"), std::vector<std::string>{"user.set"}) << "no temporary file";

    // A link whose file does not exist yet: the file is made where it leads.
    const std::filesystem::path dangling = folder.Path() / "config" / "fresh.set";
    std::filesystem::create_symlink("../dotfiles/fresh.set", dangling);
    // The folder "dotfiles" exists and only the file in it is missing, so the save has no folder
    // to make.
    ASSERT_TRUE(ReplaceFile(dangling, std::string_view("fresh")));
    EXPECT_TRUE(std::filesystem::is_symlink(dangling));
    EXPECT_EQ(ReadWholeFile(folder.Path() / "dotfiles" / "fresh.set"), "fresh");

    // A loop of links cannot be written, and nothing is made.
    std::filesystem::create_symlink("loop-b", folder.Path() / "config" / "loop-a");
    std::filesystem::create_symlink("loop-a", folder.Path() / "config" / "loop-b");
    // Each link leads to the other, so there is no final file to resolve to and the save must give
    // up rather than follow them forever.
    EXPECT_FALSE(ReplaceFile(folder.Path() / "config" / "loop-a", std::string_view("x")));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.Path() / "config" / "loop-a"));
    // The five are chain.set, user.set, fresh.set and the two loop links; a sixth would be a
    // leftover temporary file.
    EXPECT_EQ(NamesIn(folder.Path() / "config").size(), 5u);
}

TEST(FileIo, AScratchFileReplacesALinkAtItsNameAndLeavesWhereItLedAlone) {
    test::TempFolder folder;
    const std::filesystem::path precious = folder.Write("precious", "keep me");
    const std::filesystem::path planted = folder.Path() / "text.txt";
    std::filesystem::create_symlink(precious, planted);
    // The calls above that name no file life write through a link. Scratch makes the save replace
    // the name itself.
    ASSERT_TRUE(ReplaceFile(planted, std::string_view("captions"), FileLife::Scratch));
    EXPECT_FALSE(std::filesystem::is_symlink(planted));
    // Reading follows links, so this alone would also pass after a write through the link. The
    // checks before and after it rule that out.
    EXPECT_EQ(ReadWholeFile(planted), "captions");
    EXPECT_EQ(ReadWholeFile(precious), "keep me");
}
#endif

}  // namespace
}  // namespace drellion
