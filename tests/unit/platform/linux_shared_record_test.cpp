// The records shows on one display share: the locked edit and the lock a process holds for its
// life (the desk's music), across real processes.
#include "platform/linux/linux_shared_record.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "support/temp_folder.h"

namespace drellion {
namespace {

TEST(SharedRecord, EditsUnderTheLockAndRefusesALinkOrAFolder) {
    test::TempFolder folder;
    const auto path = folder.Path() / "record";
    EXPECT_TRUE(EditLockedFile(path, [](const std::string& text) { return text + "one\n"; }));
    std::string seen;
    // The second edit is handed what the first one stored, so `seen` shows that the text reached
    // the file; returning an empty string then cuts the file to 0 bytes without removing it.
    EXPECT_TRUE(EditLockedFile(path, [&](const std::string& text) {
        seen = text;
        return std::string();
    }));
    EXPECT_EQ(seen, "one\n");
    EXPECT_EQ(std::filesystem::file_size(path), 0u) << "an empty record stays as an empty file";

    // The link dangles on purpose: opening it with creation and following it would make
    // "elsewhere", which the last check looks for.
    std::filesystem::create_symlink(folder.Path() / "elsewhere", folder.Path() / "link");
    std::filesystem::create_directory(folder.Path() / "folder");
    for (const char* name : {"link", "folder"}) {
        // A false result alone could also come after the edit was called; `ran` shows the refusal
        // comes before it.
        bool ran = false;
        EXPECT_FALSE(EditLockedFile(folder.Path() / name, [&](const std::string& text) {
            ran = true;
            return text;
        })) << name;
        EXPECT_FALSE(ran) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "elsewhere")) << "no file made through the link";
}

TEST(SharedRecord, TheLockForAProcesssLifePassesOnWhenTheOwnerIsKilled) {
    test::TempFolder folder;
    const auto path = folder.Path() / "music";
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t owner = fork();
    ASSERT_GE(owner, 0);
    if (owner == 0) {
        // The answer goes through the pipe only after the claim, so the parent's blocking read
        // keeps its own attempt from coming first.
        const char claimed = LockForProcessLife(path) ? 'y' : 'n';
        if (write(ready[1], &claimed, 1) != 1) _exit(1);
        pause();  // holds the lock until killed
        _exit(0);
    }
    char claimed = 0;
    ASSERT_EQ(read(ready[0], &claimed, 1), 1);
    EXPECT_EQ(claimed, 'y') << "the first to ask gets it";
    EXPECT_FALSE(LockForProcessLife(path)) << "a second show finds it taken";
    kill(owner, SIGKILL);
    // kill returns before the child has ended; reaping it makes sure its descriptors are closed
    // before the next claim.
    waitpid(owner, nullptr, 0);
    EXPECT_TRUE(LockForProcessLife(path)) << "a killed owner frees it";
    close(ready[0]);
    close(ready[1]);
}

TEST(SharedRecord, EveryServerAndKindHasItsOwnFile) {
    const auto gamma0 = SharedRecordPath("gamma", "x11-0");
    // Two empty paths would have equal parents, and the last check would then pass without showing
    // anything.
    ASSERT_FALSE(gamma0.empty());
    EXPECT_NE(SharedRecordPath("gamma", "x11-1"), gamma0);
    EXPECT_NE(SharedRecordPath("music", "x11-0"), gamma0);
    EXPECT_EQ(SharedRecordPath("gamma", "host/../../x:0").parent_path(), gamma0.parent_path()) << "no way out";
}

}  // namespace
}  // namespace drellion
