// The change watch: whatever changes what a watched path names is reported,
// within the delay the platform states, once, and a reported file is watched
// again only when it is asked for again.
#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "platform/platform.h"
#include "support/change_reports.h"
#include "support/temp_folder.h"

namespace {

void Collect(const char *path, void *context) {
    static_cast<std::set<std::string> *>(context)->insert(path);
}

// The files reported changed, taken once the platform's report delay has
// passed; "-1" as the one name when changes were lost.
std::set<std::string> Changes() {
    WaitForChangeReports();
    std::set<std::string> changed;
    if (plat_TakeChanges(Collect, &changed) != 0) changed.insert("-1");
    return changed;
}

// The files reported once a report has come: a system that relays the
// notifications from another process (Wine) may take longer on a busy machine
// than the delay it states; elsewhere the first look has them.
std::set<std::string> ReportedChanges() {
    std::set<std::string> changed = Changes();
    for (int look = 0; changed.empty() && look < 20; ++look) changed = Changes();
    return changed;
}

#if defined(_WIN32)
bool Rename(const std::string &from, const std::string &to) {
    return MoveFileA(from.c_str(), to.c_str()) != 0;
}
#else
bool Rename(const std::string &from, const std::string &to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}
#endif

class FileWatch : public ::testing::Test {
protected:
    void SetUp() override {
        MakeFolder(folder_ / "db");
        WriteFile(file_, "[A]\n");
        ASSERT_EQ(plat_WatchFile(file_.c_str()), 0);
        Changes();
    }
    void TearDown() override { plat_UnwatchFile(file_.c_str()); }
    // Watches the file again, as the store does before it compares a reported file.
    void Rewatch() {
#if defined(_WIN32)
        // What a relaying system (Wine) still had on its way is let through first.
        Changes();
#endif
        ASSERT_EQ(plat_WatchFile(file_.c_str()), 0);
    }
    const std::set<std::string> &Reported() const { return reported_; }
    TempFolder folder_;
    std::string file_ = folder_ / "db/antenna.ini";
    std::set<std::string> reported_ = {file_};
};

TEST_F(FileWatch, ReportsWritesReplacementsAndRemovalOfTheFileOnly) {
    EXPECT_TRUE(Changes().empty());
    WriteFile(folder_ / "db/other.ini", "x");
#if defined(_WIN32)
    // Windows names no file in its notifications: any change in the folder
    // reports the files in it.
    ReportedChanges();
    Rewatch();
#else
    EXPECT_TRUE(Changes().empty()) << "another file of the folder";
#endif
    WriteFile(file_, "[B]\n");
    EXPECT_EQ(ReportedChanges(), Reported());
    WriteFile(file_, "[B2]\n");
    EXPECT_TRUE(Changes().empty()) << "reported once, and not watched until asked again";
    Rewatch();
    ASSERT_EQ(plat_ReplaceFile(file_.c_str(), "[C]\n"), PLAT_OK);
    EXPECT_EQ(ReportedChanges(), Reported());
    Rewatch();
    ASSERT_EQ(std::remove(file_.c_str()), 0);
    EXPECT_EQ(ReportedChanges(), Reported());
    Rewatch();
    WriteFile(file_, "[D]\n");
    EXPECT_EQ(ReportedChanges(), Reported()) << "created again";
    Rewatch();
    plat_UnwatchFile(file_.c_str());
    WriteFile(file_, "[E]\n");
    EXPECT_TRUE(Changes().empty()) << "no longer watched";
}

// What the path names changes without the file being touched: its folder is
// moved away and back, swapped for another by two renames, or its parent is.
TEST_F(FileWatch, ReportsChangesOfTheFoldersOnTheWay) {
#if defined(_WIN32)
    // Wine's server passes on a folder's rename to the notification of the
    // folder above only when it is busy with nothing else: with other programs
    // of the prefix running, the report waits for the next notification asked.
    HMODULE system = GetModuleHandleA("ntdll.dll");
    if (system != nullptr && GetProcAddress(system, "wine_get_version") != nullptr &&
        std::getenv("GNSSANT_WINE_FOLDER_RENAMES") == nullptr)
        GTEST_SKIP() << "folder renames under Wine: run with GNSSANT_WINE_FOLDER_RENAMES=1 alone";
#endif
    const std::string db = folder_ / "db", away = folder_ / "away", other = folder_ / "other";
    ASSERT_TRUE(Rename(db, away));
    ASSERT_TRUE(Rename(away, db));
    EXPECT_EQ(ReportedChanges(), Reported()) << "moved away and back";
    Rewatch();
    EXPECT_TRUE(Changes().empty());

    MakeFolder(other);
    WriteFile(other + "/antenna.ini", "[Other]\n");
    ASSERT_TRUE(Rename(db, away));
    ASSERT_TRUE(Rename(other, db));
    EXPECT_EQ(ReportedChanges(), Reported()) << "the folder swapped for another";
    Rewatch();
    WriteFile(file_, "[Written]\n");
    EXPECT_EQ(ReportedChanges(), Reported()) << "the new folder's file is the one watched now";
    Rewatch();
    WriteFile(away + "/antenna.ini", "[Old]\n");
    EXPECT_TRUE(Changes().empty()) << "the old folder is not watched any more";
}

#if !defined(_WIN32)
// A link on the way is followed: a change of its target's file is reported,
// and so is the link pointed elsewhere.
TEST_F(FileWatch, FollowsLinksOnTheWayAndReportsTheirSwitch) {
    MakeFolder(folder_ / "one");
    MakeFolder(folder_ / "two");
    WriteFile(folder_ / "one/antenna.ini", "[One]\n");
    WriteFile(folder_ / "two/antenna.ini", "[Two]\n");
    const std::string link = folder_ / "current", linked = folder_ / "current/antenna.ini";
    ASSERT_EQ(symlink((folder_ / "one").c_str(), link.c_str()), 0);
    ASSERT_EQ(plat_WatchFile(linked.c_str()), 0);
    const std::set<std::string> reported = {linked};
    WriteFile(folder_ / "one/antenna.ini", "[One changed]\n");
    EXPECT_EQ(ReportedChanges(), reported) << "the target's file written";
    ASSERT_EQ(plat_WatchFile(linked.c_str()), 0);
    const std::string next = folder_ / "next";
    ASSERT_EQ(symlink((folder_ / "two").c_str(), next.c_str()), 0);
    ASSERT_TRUE(Rename(next, link));
    EXPECT_EQ(ReportedChanges(), reported) << "the link pointed elsewhere";
    ASSERT_EQ(plat_WatchFile(linked.c_str()), 0);
    WriteFile(folder_ / "one/antenna.ini", "[One again]\n");
    EXPECT_TRUE(Changes().empty()) << "the old target is not watched any more";
    WriteFile(folder_ / "two/antenna.ini", "[Two changed]\n");
    EXPECT_EQ(ReportedChanges(), reported);
    plat_UnwatchFile(linked.c_str());

    // A file that is a link itself, relative and through "..".
    const std::string fileLink = folder_ / "db/alias.ini";
    ASSERT_EQ(symlink("../two/antenna.ini", fileLink.c_str()), 0);
    ASSERT_EQ(plat_WatchFile(fileLink.c_str()), 0);
    WriteFile(folder_ / "two/antenna.ini", "[Two once more]\n");
    EXPECT_EQ(ReportedChanges(), (std::set<std::string>{fileLink}));
    plat_UnwatchFile(fileLink.c_str());
}

// A file in a folder that does not exist yet is watched: the folder's
// creation is reported. Relative paths and FIFOs are refused.
TEST_F(FileWatch, MissingFoldersAreWatchedRelativePathsAndFifosRefused) {
    const std::string later = folder_ / "later/antenna.ini";
    ASSERT_EQ(plat_WatchFile(later.c_str()), 0);
    MakeFolder(folder_ / "later");
    EXPECT_EQ(ReportedChanges(), (std::set<std::string>{later}));
    plat_UnwatchFile(later.c_str());
    EXPECT_EQ(plat_WatchFile("relative.ini"), -1);
    const std::string fifo = folder_ / "db/fifo.ini";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(plat_WatchFile(fifo.c_str()), -1);
}

// A child process shares the watch's queue with its parent: it reads nothing
// from it (its changes count as lost), and the parent still gets its own.
TEST_F(FileWatch, AForkedChildLeavesTheParentsChanges) {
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
    EXPECT_EQ(ReportedChanges(), Reported());
}

// A fork right after the watch's thread was started: the thread's own start
// (the system's and any sanitizer's set-up of a thread, which takes the
// allocator's locks) is over by the time the watch returns, so the child never
// inherits those locks held and its heap works.
TEST_F(FileWatch, AForkRightAfterTheThreadStartsLeavesTheChildAWorkingHeap) {
    for (int round = 0; round < 200; ++round) {
        plat_StopWatching();
        ASSERT_EQ(plat_WatchFile(file_.c_str()), 0);
        const pid_t child = fork();
        if (child == 0) {
            // Blocks of many sizes, more than a thread's cache holds of each.
            for (size_t size = 16; size <= 65536; size *= 2) {
                void *blocks[64];
                for (void *&block : blocks) block = std::malloc(size);
                for (void *block : blocks) std::free(block);
            }
            _exit(0);
        }
        ASSERT_GT(child, 0);
        int status = -1;
        pid_t ended = 0;
        for (int wait = 0; wait < 500 && ended == 0; ++wait) {  // 5 s at the most
            ended = waitpid(child, &status, WNOHANG);
            if (ended == 0) usleep(10000);
        }
        if (ended == 0) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
        ASSERT_EQ(ended, child) << "round " << round << ": the child hangs in the allocator";
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
}
#endif

// The watch's thread is stopped and joined, and a later watch starts it again.
TEST_F(FileWatch, StopsAndStartsAgain) {
    plat_StopWatching();
    WriteFile(file_, "[B]\n");
    EXPECT_TRUE(Changes().empty()) << "nothing is watched";
    Rewatch();
    WriteFile(file_, "[C]\n");
    EXPECT_EQ(ReportedChanges(), Reported());
}

}  // namespace
