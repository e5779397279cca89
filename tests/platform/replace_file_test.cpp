#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/failure_injection.h"
#include "platform/platform.h"
#include "support/temp_folder.h"

// windows.h names its own ReplaceFile (a macro for ReplaceFileA).
#undef ReplaceFile

namespace {

mode_t ModeOf(const std::string &path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 ? (status.st_mode & 07777) : 0;
}

class ReplaceFile : public ::testing::Test {
protected:
    void TearDown() override { plat_FailWritesAfter(-1); }
    TempFolder folder;
};

TEST_F(ReplaceFile, ReplacesContentAndKeepsPermissionBits) {
    std::string file = folder / "antenna.ini";
    WriteFile(file, "[old]\nkey=value\n");
#if defined(_WIN32)
    // Windows has attributes in place of permission bits.
    ASSERT_TRUE(SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_HIDDEN));
    ASSERT_EQ(plat_ReplaceFile(file.c_str(), "[new]\n"), 0);
    EXPECT_EQ(ReadFile(file), "[new]\n");
    EXPECT_NE(GetFileAttributesA(file.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
#else
    chmod(file.c_str(), 0640);
    ASSERT_EQ(plat_ReplaceFile(file.c_str(), "[new]\n"), 0);
    EXPECT_EQ(ReadFile(file), "[new]\n");
    EXPECT_EQ(ModeOf(file), 0640u);
#endif
    EXPECT_EQ(FolderEntries(folder.path()), std::vector<std::string>{"antenna.ini"});
}

TEST_F(ReplaceFile, CreatesAMissingFile) {
    std::string file = folder / "new.ini";
    ASSERT_EQ(plat_ReplaceFile(file.c_str(), "x=1\n"), 0);
    EXPECT_EQ(ReadFile(file), "x=1\n");
    EXPECT_NE(ModeOf(file) & 0600, 0u);
}

// The new file's bits come from the creation mask, which the save reads but
// leaves as it was (the host may rely on it in other threads).
TEST_F(ReplaceFile, ANewFileFollowsTheCreationMaskAndLeavesItAlone) {
#if defined(_WIN32)
    GTEST_SKIP() << "the creation mask and group/other bits are POSIX's; a new file on Windows "
                    "gets the folder's access rules";
#else
    mode_t before = umask(027);
    std::string file = folder / "masked.ini";
    ASSERT_EQ(plat_ReplaceFile(file.c_str(), "x=1\n"), 0);
    mode_t after = umask(before);
    EXPECT_EQ(after, 027u);
    EXPECT_EQ(ModeOf(file), 0640u);
#endif
}

// A save by a process that may set the owner keeps the file's owner and group.
TEST_F(ReplaceFile, KeepsOwnerAndGroupWhereAllowed) {
#if defined(_WIN32)
    GTEST_SKIP() << "owner and group ids are POSIX's; a Windows file's owner is not a number "
                    "the save sets";
#else
    if (geteuid() != 0) GTEST_SKIP() << "only a privileged process can give a file away";
    std::string file = folder / "antenna.ini";
    WriteFile(file, "[old]\n");
    ASSERT_EQ(chown(file.c_str(), 4321, 4322), 0);
    ASSERT_EQ(chmod(file.c_str(), 0660), 0);
    ASSERT_EQ(plat_ReplaceFile(file.c_str(), "[new]\n"), 0);
    struct stat status;
    ASSERT_EQ(stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 4321u);
    EXPECT_EQ(status.st_gid, 4322u);
    EXPECT_EQ(status.st_mode & 07777, 0660u);
#endif
}

// A full disk at any point leaves the old file whole and no temporary behind.
TEST_F(ReplaceFile, FailedWriteLeavesTheFileUnchanged) {
    std::string file = folder / "antenna.ini";
    const std::string old = "[old]\nkey=value\n";
    std::string content(50000, 'n');
    for (long budget : {0L, 1L, 4096L, 49999L}) {
        WriteFile(file, old);
        plat_FailWritesAfter(budget);
        EXPECT_EQ(plat_ReplaceFile(file.c_str(), content), -1) << budget;
        plat_FailWritesAfter(-1);
        EXPECT_EQ(ReadFile(file), old) << budget;
        EXPECT_EQ(FolderEntries(folder.path()), std::vector<std::string>{"antenna.ini"}) << budget;
    }
    plat_FailWritesAfter(50000);
    EXPECT_EQ(plat_ReplaceFile(file.c_str(), content), 0);
    EXPECT_EQ(ReadFile(file), content);
}

#if defined(_WIN32)
// Another process reading the file, or comparing its identity, holds it open
// for a moment; a save in that moment waits for it rather than failing.
TEST_F(ReplaceFile, AFileHeldOpenForAMomentIsStillReplaced) {
    std::string file = folder / "antenna.ini";
    WriteFile(file, "[old]\n");
    HANDLE reader = CreateFileA(file.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    std::thread closer([reader] {
        Sleep(100);
        CloseHandle(reader);
    });
    EXPECT_EQ(plat_ReplaceFile(file.c_str(), "[new]\n"), 0);
    closer.join();
    EXPECT_EQ(ReadFile(file), "[new]\n");
    EXPECT_EQ(FolderEntries(folder.path()), std::vector<std::string>{"antenna.ini"});
}
#endif

TEST_F(ReplaceFile, MissingFolderFails) {
    EXPECT_EQ(plat_ReplaceFile((folder / "no/such.ini").c_str(), "x"), -1);
    EXPECT_EQ(plat_ReplaceFile("", "x"), -1);
}

TEST_F(ReplaceFile, LinkIsFollowedAndKept) {
#if defined(_WIN32)
    GTEST_SKIP() << "symbolic links: POSIX only (on Windows they need a privilege)";
#else
    std::string real = folder / "real.ini", link = folder / "link.ini";
    WriteFile(real, "old\n");
    ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
    ASSERT_EQ(plat_ReplaceFile(link.c_str(), "new\n"), 0);
    EXPECT_EQ(ReadFile(real), "new\n");
    struct stat status;
    ASSERT_EQ(lstat(link.c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
#endif
}

}  // namespace
