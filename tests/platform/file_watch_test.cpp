#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <set>
#include <string>

#include "platform/platform.h"
#include "support/temp_folder.h"

namespace {

void Collect(const char *path, void *context) {
    static_cast<std::set<std::string> *>(context)->insert(path);
}

// The files reported changed since the last look; -1 as the one name when
// changes were lost.
std::set<std::string> Changes() {
    std::set<std::string> changed;
    if (plat_TakeChanges(Collect, &changed) != 0) changed.insert("-1");
    return changed;
}

class FileWatch : public ::testing::Test {
protected:
    void SetUp() override {
#if defined(_WIN32)
        GTEST_SKIP() << "Windows watches no files (the store compares identities at each call)";
#endif
        WriteFile(file_, "[A]\n");
        ASSERT_EQ(plat_WatchFile(file_.c_str()), 0);
        Changes();
    }
    void TearDown() override { plat_UnwatchFile(file_.c_str()); }
    TempFolder folder_;
    std::string file_ = folder_ / "antenna.ini";
};

TEST_F(FileWatch, ReportsWritesReplacementsAndRemovalOfTheFileOnly) {
    EXPECT_TRUE(Changes().empty());
    WriteFile(folder_ / "other.ini", "x");
    EXPECT_TRUE(Changes().empty()) << "another file of the folder";
    WriteFile(file_, "[B]\n");
    EXPECT_EQ(Changes(), std::set<std::string>{file_});
    EXPECT_TRUE(Changes().empty()) << "reported once";
    ASSERT_EQ(plat_ReplaceFile(file_.c_str(), "[C]\n"), 0);
    EXPECT_EQ(Changes(), std::set<std::string>{file_});
    ASSERT_EQ(std::remove(file_.c_str()), 0);
    EXPECT_EQ(Changes(), std::set<std::string>{file_});
    WriteFile(file_, "[D]\n");
    EXPECT_EQ(Changes(), std::set<std::string>{file_}) << "created again";
    plat_UnwatchFile(file_.c_str());
    WriteFile(file_, "[E]\n");
    EXPECT_TRUE(Changes().empty()) << "no longer watched";
}

TEST_F(FileWatch, LinksAndMissingFoldersAreRefused) {
#if !defined(_WIN32)
    std::string link = folder_ / "link.ini";
    ASSERT_EQ(symlink(file_.c_str(), link.c_str()), 0);
    EXPECT_EQ(plat_WatchFile(link.c_str()), -1);
    EXPECT_EQ(plat_WatchFile((folder_ / "no/such.ini").c_str()), -1);
    EXPECT_EQ(plat_WatchFile("relative.ini"), -1);
#endif
}

// A child process shares the watch's queue with its parent: it reads nothing
// from it (its changes count as lost), and the parent still gets its own.
TEST_F(FileWatch, AForkedChildLeavesTheParentsChanges) {
#if !defined(_WIN32)
    WriteFile(file_, "[B]\n");
    pid_t child = fork();
    if (child == 0) {
        std::set<std::string> changed;
        int lost = plat_TakeChanges(Collect, &changed);
        _exit(lost == -1 && changed.empty() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(Changes(), std::set<std::string>{file_});
#endif
}

#if defined(_WIN32)
// Windows refuses every watch and reports no changes: callers fall back to
// comparing each file's identity.
TEST(FileWatchRefused, NothingIsWatchedNorReported) {
    TempFolder folder;
    std::string file = folder / "antenna.ini";
    WriteFile(file, "[A]\n");
    EXPECT_EQ(plat_WatchFile(file.c_str()), -1);
    WriteFile(file, "[B]\n");
    EXPECT_TRUE(Changes().empty());
    plat_UnwatchFile(file.c_str());
}
#endif

}  // namespace
