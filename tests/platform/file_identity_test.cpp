#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "support/temp_folder.h"

namespace {

TEST(FileIdentity, SameFileSameIdentityChangedFileAnother) {
    TempFolder folder;
    std::string file = folder / "antenna.ini", other = folder / "other.ini";
    WriteFile(file, "[A]\n");
    WriteFile(other, "[A]\n");
    plat_FileIdentity first, again, second;
    ASSERT_EQ(plat_GetFileIdentity(file.c_str(), &first), 0);
    ASSERT_EQ(plat_GetFileIdentity(file.c_str(), &again), 0);
    EXPECT_TRUE(first == again);
    EXPECT_EQ(first.size, 4u);
    ASSERT_EQ(plat_GetFileIdentity(other.c_str(), &second), 0);
    EXPECT_TRUE(first != second);  // same content, another file

    // Replaced as a whole: another file (or at least another size).
    ASSERT_EQ(plat_ReplaceFile(file.c_str(), "[A]\nKey=1\n"), 0);
    ASSERT_EQ(plat_GetFileIdentity(file.c_str(), &again), 0);
    EXPECT_TRUE(first != again);
}

// Written in place with its size kept and its modification time put back:
// the change time, which no program sets back, tells the content apart.
TEST(FileIdentity, AnInPlaceWriteBehindAnOldTimeIsAnotherIdentity) {
#if defined(_WIN32)
    GTEST_SKIP() << "the modification time is put back with utimes: POSIX";
#else
    TempFolder folder;
    std::string file = folder / "antenna.ini";
    WriteFile(file, "[A]\nKey=1\n");
    plat_FileIdentity before, after;
    ASSERT_EQ(plat_GetFileIdentity(file.c_str(), &before), 0);
    struct stat status;
    ASSERT_EQ(stat(file.c_str(), &status), 0);
    usleep(20000);  // beyond a tick of the file times
    FILE *out = std::fopen(file.c_str(), "r+");
    ASSERT_NE(out, nullptr);
    std::fputs("[B]", out);
    std::fclose(out);
    struct timespec times[2] = {status.st_atim, status.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    ASSERT_EQ(plat_GetFileIdentity(file.c_str(), &after), 0);
    EXPECT_EQ(after.size, before.size);
    EXPECT_EQ(after.modifiedNs, before.modifiedNs);
    EXPECT_TRUE(after != before);
#endif
}

// The names of a file: one, more with hard links, none when nothing is there.
TEST(FileIdentity, NameCountCountsHardLinks) {
    TempFolder folder;
    std::string file = folder / "antenna.ini", second = folder / "second.ini";
    WriteFile(file, "[A]\n");
    EXPECT_EQ(plat_NameCount(file.c_str()), 1u);
#if defined(_WIN32)
    ASSERT_TRUE(CreateHardLinkA(second.c_str(), file.c_str(), nullptr));
#else
    ASSERT_EQ(link(file.c_str(), second.c_str()), 0);
#endif
    EXPECT_EQ(plat_NameCount(file.c_str()), 2u);
    EXPECT_EQ(plat_NameCount((folder / "missing").c_str()), 0u);
    EXPECT_EQ(plat_ReplaceFile(file.c_str(), "[B]\n"), PLAT_SEVERAL_NAMES);
    EXPECT_EQ(ReadFile(second), "[A]\n");
    EXPECT_EQ(plat_CanReplace(file.c_str()), 0);
}

TEST(FileIdentity, NothingThereGivesMinusOneAndZero) {
    TempFolder folder;
    plat_FileIdentity identity;
    identity.size = 7;
    EXPECT_EQ(plat_GetFileIdentity((folder / "missing").c_str(), &identity), -1);
    EXPECT_TRUE(identity == plat_FileIdentity{});
    EXPECT_EQ(plat_GetFileIdentity("", &identity), -1);
    EXPECT_EQ(plat_GetFileIdentity(nullptr, &identity), -1);
}

}  // namespace
