// One database shared under hostile conditions: reached through links and hard
// links, its folder moved or swapped, edited in place behind the library's
// back, a FIFO where a file belongs, writers killed. Whatever happens, a call
// sees what the path names now (once the watch has reported it), and no edit
// that returned success is lost.
#if !defined(_WIN32)
#include <signal.h>
#include <sys/select.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "database/edit_fixture.h"
#include "diagnostics/log.h"
#include "platform/platform.h"
#include "support/change_reports.h"
#include "support/child_process.h"

namespace {

std::string Attribute(const char *antenna, uint32_t attribute) {
    char text[41] = {};
    return ant_GetAntennaAttribute(antenna, attribute, text) == 0 ? text : "-";
}
[[maybe_unused]] std::string Manufacturer(const char *antenna) {
    return Attribute(antenna, ANT_ATTR_MANUFACTURER);
}
[[maybe_unused]] std::string DisplayName(const char *antenna) {
    return Attribute(antenna, ANT_ATTR_DISPLAY_NAME);
}

// The lines of the error trace that `body` writes.
std::string TraceOf(const std::function<void()> &body) {
    TempFolder logs;
    const std::string log = logs / "trace.log";
    ut_ResetLog();
    ut_SetLogFile(log.c_str());
    body();
    ut_CloseLog();
    const std::string traced = ReadFile(log);
    ut_ResetLog();
    return traced;
}

// A database whose file has a second name: a save would split them, each
// name's later edits unseen through the other. Every save is refused with the
// write status and a trace that says why; the read-only state says so too.
class HardLinkedDatabase : public EditingTest {};

TEST_F(HardLinkedDatabase, SavesAreRefusedWithTheReason) {
    const std::string second = Folder() / "second.ini";
#if defined(_WIN32)
    ASSERT_TRUE(CreateHardLinkA(second.c_str(), Path().c_str(), nullptr));
#else
    ASSERT_EQ(link(Path().c_str(), second.c_str()), 0);
#endif
    EXPECT_EQ(ant_DatabaseReadOnly(), 1);
    std::string traced = TraceOf([] {
        EXPECT_EQ(ant_SetAntennaAttribute("BETA", ANT_ATTR_MANUFACTURER, "Split"), ANT_E_WRITE);
        EXPECT_EQ(ant_CreateAntennaGroup("Split"), ANT_E_WRITE);
    });
    EXPECT_NE(traced.find("has several names (hard links)"), std::string::npos) << traced;
    ExpectUnchanged();
    EXPECT_EQ(ReadFile(second), Original());
    EXPECT_EQ(plat_NameCount(Path().c_str()), 2u) << "the names stay one file";
    ASSERT_EQ(std::remove(second.c_str()), 0);
    WaitForChangeReports();
    EXPECT_EQ(ant_DatabaseReadOnly(), 0);
    EXPECT_EQ(ant_SetAntennaAttribute("BETA", ANT_ATTR_MANUFACTURER, "Whole"), 0);
}

class SharedDatabase : public EditingTest {};

// Another program writes the file in place, keeps its size and puts the old
// modification time back: the change time gives it away, and the next edit
// works on what it wrote.
TEST_F(SharedDatabase, AnInPlaceEditBehindAnUnchangedTimeIsSeen) {
#if defined(_WIN32)
    GTEST_SKIP() << "the modification time is put back with utimes: POSIX";
#else
    ASSERT_EQ(DisplayName("BETA"), "Beta rover");
    struct stat before;
    ASSERT_EQ(stat(Path().c_str(), &before), 0);
    std::string text = Text();
    const size_t at = text.find("Name=Beta rover");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 15, "Name=Zeta rover");
    FILE *file = std::fopen(Path().c_str(), "r+");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), file), text.size());
    std::fclose(file);
    struct timeval times[2] = {{before.st_atim.tv_sec, before.st_atim.tv_nsec / 1000},
                               {before.st_mtim.tv_sec, before.st_mtim.tv_nsec / 1000}};
    ASSERT_EQ(utimes(Path().c_str(), times), 0);
    WaitForChangeReports();
    EXPECT_EQ(DisplayName("BETA"), "Zeta rover");
    EXPECT_EQ(ant_SetAntennaAttribute("DELTA", ANT_ATTR_MANUFACTURER, "Kept"), 0);
    EXPECT_NE(Text().find("Name=Zeta rover"), std::string::npos);
#endif
}

// A FIFO where the lock file of an older version lay holds nothing up; a FIFO
// in the database's place is refused at once, with a trace.
TEST_F(SharedDatabase, AFifoNeverHoldsAnEdit) {
#if defined(_WIN32)
    GTEST_SKIP() << "FIFOs in a folder: POSIX";
#else
    ASSERT_EQ(mkfifo((Path() + ".lock").c_str(), 0600), 0);
    EXPECT_EQ(ant_SetAntennaAttribute("BETA", ANT_ATTR_MANUFACTURER, "Beside"), 0);
    ASSERT_EQ(std::rename(Path().c_str(), (Folder() / "kept.ini").c_str()), 0);
    ASSERT_EQ(mkfifo(Path().c_str(), 0600), 0);
    WaitForChangeReports();
    auto start = std::chrono::steady_clock::now();
    std::string traced = TraceOf([] { EXPECT_EQ(ant_CreateAntennaGroup("Never"), ANT_E_WRITE); });
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_NE(traced.find("is no regular file"), std::string::npos) << traced;
#endif
}

// A save that was killed between giving its temporary file a name and the
// rename leaves that name; the next save removes it, and nothing else.
TEST_F(SharedDatabase, TheNextSaveRemovesWhatAKilledSaveLeft) {
    const std::string stale = Path() + ".gnssant-save-AbC123";
    const std::string users[] = {Path() + ".backup", Path() + ".gnssant-save-notmine!",
                                 Path() + ".gnssant-save-TooLong1"};
    WriteFile(stale, "half a save");
    for (const std::string &file : users) WriteFile(file, "the user's");
    EXPECT_EQ(ant_SetAntennaAttribute("BETA", ANT_ATTR_MANUFACTURER, "Saved"), 0);
    EXPECT_FALSE(FileExists(stale));
    for (const std::string &file : users) EXPECT_EQ(ReadFile(file), "the user's") << file;
}

// Symbolic links, and other writers made with fork: POSIX.
#if !defined(_WIN32)
// The fixture's database behind a link: <folder>/current -> <folder>/one, the
// library initialised on <folder>/current.
class LinkedFolder : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char *name : {"one", "two"}) {
            MakeFolder(folder_ / name);
            WriteFile(folder_ / (std::string(name) + "/antenna.ini"), Database(name));
        }
        ASSERT_EQ(symlink((folder_ / "one").c_str(), link_.c_str()), 0);
        prof_ReleaseCache();
        session_ = std::make_unique<CatalogueSession>(link_);
        ASSERT_EQ(session_->status(), 0);
    }
    static std::string Database(const std::string &maker) {
        return "[AntennaGroup]\nGroup1=G\n\n[G]\nAnt1=A\n\n[A]\nType=1\nManufacturer=" + maker +
               "\n";
    }
    TempFolder folder_;
    std::string link_ = folder_ / "current";
    std::unique_ptr<CatalogueSession> session_;
};

// The link pointed at another folder, or the folder behind it swapped by two
// renames: the next call reads what the path names now.
TEST_F(LinkedFolder, ACallReadsWhatThePathNamesNow) {
    EXPECT_EQ(Manufacturer("A"), "one");
    const std::string next = folder_ / "next";
    ASSERT_EQ(symlink((folder_ / "two").c_str(), next.c_str()), 0);
    ASSERT_EQ(std::rename(next.c_str(), link_.c_str()), 0);
    WaitForChangeReports();
    EXPECT_EQ(Manufacturer("A"), "two") << "the link switched";

    MakeFolder(folder_ / "three");
    WriteFile(folder_ / "three/antenna.ini", Database("three"));
    ASSERT_EQ(std::rename((folder_ / "two").c_str(), (folder_ / "old").c_str()), 0);
    ASSERT_EQ(std::rename((folder_ / "three").c_str(), (folder_ / "two").c_str()), 0);
    WaitForChangeReports();
    EXPECT_EQ(Manufacturer("A"), "three") << "the folder behind the link swapped";
    // And edits go to what the path names.
    EXPECT_EQ(ant_SetAntennaAttribute("A", ANT_ATTR_MANUFACTURER, "edited"), 0);
    EXPECT_NE(ReadFile(folder_ / "two/antenna.ini").find("Manufacturer=edited"), std::string::npos);
    EXPECT_EQ(ReadFile(folder_ / "old/antenna.ini"), Database("two"));
}

// The parent of the database's folder swapped by two renames.
TEST_F(LinkedFolder, TheFoldersParentSwappedIsSeen) {
    session_.reset();
    MakeFolder(folder_ / "outer");
    MakeFolder(folder_ / "outer/db");
    WriteFile(folder_ / "outer/db/antenna.ini", Database("outer"));
    MakeFolder(folder_ / "other");
    MakeFolder(folder_ / "other/db");
    WriteFile(folder_ / "other/db/antenna.ini", Database("other"));
    prof_ReleaseCache();
    CatalogueSession session(folder_ / "outer/db");
    ASSERT_EQ(session.status(), 0);
    EXPECT_EQ(Manufacturer("A"), "outer");
    ASSERT_EQ(std::rename((folder_ / "outer").c_str(), (folder_ / "aside").c_str()), 0);
    ASSERT_EQ(std::rename((folder_ / "other").c_str(), (folder_ / "outer").c_str()), 0);
    WaitForChangeReports();
    EXPECT_EQ(Manufacturer("A"), "other");
}

// A database behind more folders than the watch keeps watches for on one way
// is not watched: every call compares it with the disk, so each change is
// seen by the next call, with no report to wait for.
TEST_F(LinkedFolder, ADatabaseTheWatchCannotFollowIsComparedAtEveryCall) {
    session_.reset();
    std::string deep = folder_.path();
    for (int level = 0; level < 40; ++level) deep = MakeFolder(deep + "/d");
    const std::string path = deep + "/antenna.ini";
    WriteFile(path, Database("first"));
    ASSERT_EQ(plat_WatchFile(path.c_str()), -1) << "the case needs a file the watch refuses";
    prof_ReleaseCache();
    CatalogueSession session(deep);
    ASSERT_EQ(session.status(), 0);
    EXPECT_EQ(Manufacturer("A"), "first");

    // Written in place, of the same size, the old times put back.
    struct stat before;
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    FILE *file = std::fopen(path.c_str(), "r+");
    ASSERT_NE(file, nullptr);
    const std::string text = Database("fifth");
    ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), file), text.size());
    std::fclose(file);
    struct timeval times[2] = {{before.st_atim.tv_sec, before.st_atim.tv_nsec / 1000},
                               {before.st_mtim.tv_sec, before.st_mtim.tv_nsec / 1000}};
    ASSERT_EQ(utimes(path.c_str(), times), 0);
    EXPECT_EQ(Manufacturer("A"), "fifth") << "written in place";

    WriteFile(deep + "/next.ini", Database("renamed"));
    ASSERT_EQ(std::rename((deep + "/next.ini").c_str(), path.c_str()), 0);
    EXPECT_EQ(Manufacturer("A"), "renamed") << "replaced by a rename";

    pid_t child = fork();
    if (child == 0)
        _exit(ant_SetAntennaAttribute("A", ANT_ATTR_MANUFACTURER, "child") == 0 ? 0 : 1);
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(Manufacturer("A"), "child") << "saved by another process";

    ASSERT_EQ(std::remove(path.c_str()), 0);
    EXPECT_EQ(Manufacturer("A"), "-") << "removed";
}

// The database's folder moved away and back: every later edit of another
// process is seen here, one after the other.
TEST_F(SharedDatabase, AFolderMovedAwayAndBackStaysInStep) {
    ASSERT_EQ(DisplayName("BETA"), "Beta rover");
    const std::string away = Folder().path() + ".away";
    ASSERT_EQ(std::rename(Folder().path().c_str(), away.c_str()), 0);
    ASSERT_EQ(std::rename(away.c_str(), Folder().path().c_str()), 0);
    WaitForChangeReports();
    EXPECT_EQ(DisplayName("BETA"), "Beta rover");
    for (int edit = 1; edit <= 5; ++edit) {
        const std::string value = "Elsewhere " + std::to_string(edit);
        ASSERT_EQ(InChild([&] {
                      return ant_SetAntennaAttribute("BETA", ANT_ATTR_DISPLAY_NAME, value.c_str());
                  }),
                  0);
        EXPECT_EQ(DisplayName("BETA"), value) << "edit " << edit;
    }
}

// Writers through the real path, a link to the file and a link to its folder
// exclude each other: every edit that returned 0 is in the file.
TEST_F(SharedDatabase, WritersThroughEveryNameExcludeEachOther) {
    const std::string fileLink = Folder() / "link.ini";
    const std::string folderLink = Folder().path() + ".linked";
    ASSERT_EQ(symlink(Path().c_str(), fileLink.c_str()), 0);
    ASSERT_EQ(symlink(Folder().path().c_str(), folderLink.c_str()), 0);
    const std::string paths[] = {Folder().path(), folderLink};
    std::vector<pid_t> children;
    for (int p = 0; p < 4; ++p) {
        pid_t child = fork();
        if (child == 0) {
            // Half of the writers open the database through the link to the folder.
            if (ant_Initialize(paths[p % 2].c_str()) != 0) _exit(100);
            int failed = 0;
            for (int e = 0; e < 10; ++e) {
                const std::string group = "W" + std::to_string(p) + "E" + std::to_string(e);
                if (ant_CreateAntennaGroup(group.c_str()) != 0) ++failed;
            }
            _exit(failed);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::string text = Text();
    for (int p = 0; p < 4; ++p)
        for (int e = 0; e < 10; ++e)
            EXPECT_NE(text.find("=W" + std::to_string(p) + "E" + std::to_string(e) + "\n"),
                      std::string::npos)
                << p << " " << e;
    unlink(folderLink.c_str());
}
#endif

#if !defined(_WIN32)
namespace torture {

// A writer that creates groups <prefix><id>_<n> one after the other through
// `folder` and tells the parent, on `channel`, each one that returned 0.
pid_t StartWriter(const std::string &folder, const std::string &prefix, int id, int channel) {
    pid_t child = fork();
    if (child != 0) return child;
    if (ant_Initialize(folder.c_str()) != 0) _exit(1);
    for (int n = 0;; ++n) {
        const std::string group = prefix + std::to_string(id) + "_" + std::to_string(n) + "\n";
        const std::string name = group.substr(0, group.size() - 1);
        if (ant_CreateAntennaGroup(name.c_str()) != 0) continue;
        // One write of a few bytes to a pipe is never torn.
        if (write(channel, group.data(), group.size()) != static_cast<ssize_t>(group.size()))
            _exit(2);
    }
}

// A clean-up that deletes whatever lies beside the database but the database
// itself, over and over: a lock file, temporary files.
pid_t StartDeleter(const std::string &folder) {
    pid_t child = fork();
    if (child != 0) return child;
    for (;;) {
        for (const std::string &name : FolderEntries(folder))
            if (name != "antenna.ini" && name != "alpha.tbl") unlink((folder + "/" + name).c_str());
        usleep(200);
    }
}

void Stop(pid_t child) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

// Runs writers through each of `folders` for `seconds`, kills one of them
// every few tens of milliseconds and starts another in its place, while the
// deleter runs: the groups whose creation returned 0.
std::vector<std::string> Run(const std::vector<std::string> &folders, const std::string &prefix,
                             const std::string &cleaned, double seconds, int *kills) {
    int channel[2];
    if (pipe(channel) != 0) return {};
    std::vector<pid_t> writers;
    int nextId = 0;
    for (size_t i = 0; i < 2 * folders.size(); ++i)
        writers.push_back(StartWriter(folders[i % folders.size()], prefix, nextId++, channel[1]));
    pid_t deleter = StartDeleter(cleaned);
    std::string received;
    auto start = std::chrono::steady_clock::now(), lastKill = start;
    unsigned seed = 12345;
    while (std::chrono::steady_clock::now() - start < std::chrono::duration<double>(seconds)) {
        struct timeval wait = {0, 5000};
        fd_set ready;
        FD_ZERO(&ready);
        FD_SET(channel[0], &ready);
        if (select(channel[0] + 1, &ready, nullptr, nullptr, &wait) > 0) {
            char block[4096];
            ssize_t count = read(channel[0], block, sizeof block);
            if (count > 0) received.append(block, static_cast<size_t>(count));
        }
        seed = seed * 1103515245u + 12345u;
        if (std::chrono::steady_clock::now() - lastKill >
            std::chrono::milliseconds(20 + (seed >> 16) % 60)) {
            lastKill = std::chrono::steady_clock::now();
            const size_t victim = (seed >> 8) % writers.size();
            Stop(writers[victim]);
            ++*kills;
            writers[victim] =
                StartWriter(folders[victim % folders.size()], prefix, nextId++, channel[1]);
        }
    }
    for (pid_t writer : writers) Stop(writer);
    Stop(deleter);
    close(channel[1]);
    char block[4096];
    ssize_t count;
    while ((count = read(channel[0], block, sizeof block)) > 0)
        received.append(block, static_cast<size_t>(count));
    close(channel[0]);
    std::vector<std::string> created;
    for (size_t at = 0, end; (end = received.find('\n', at)) != std::string::npos; at = end + 1)
        created.push_back(received.substr(at, end - at));
    return created;
}

}  // namespace torture

// Writers through the real path, a link to the database's folder and a link
// to the file, a clean-up deleting everything beside the database, and
// writers killed at random: afterwards every edit that returned 0 is in the
// file, and the file reads whole. With a hard link to the file every save is
// refused, and the names stay one file.
TEST(SharedDatabaseTorture, KilledWritersAndDeletedFilesLoseNoEdit) {
    TempFolder root;
    const std::string folder = MakeFolder(root / "db");
    const std::string original = ReadFile(EditingData("antenna.ini"));
    WriteFile(folder + "/antenna.ini", original);
    WriteFile(folder + "/alpha.tbl", ReadFile(EditingData("alpha.tbl")));
    const std::string folderLink = root / "folder_link";
    ASSERT_EQ(symlink(folder.c_str(), folderLink.c_str()), 0);
    const std::string fileLink = MakeFolder(root / "file_link");
    ASSERT_EQ(symlink((folder + "/antenna.ini").c_str(), (fileLink + "/antenna.ini").c_str()), 0);
    TempFolder noCustom;
    ScopedEnv custom("GNSSANT_CUSTOM_DIR", noCustom.path().c_str());

    int kills = 0;
    const std::vector<std::string> created =
        torture::Run({folder, folderLink, fileLink}, "W", folder, 12.0, &kills);
    EXPECT_GT(kills, 50);
    EXPECT_GT(created.size(), 100u) << "the writers got on";
    std::printf("%zu edits returned 0 under %d kills\n", created.size(), kills);

    prof_ReleaseCache();
    g_lib.highestType = 0;
    ASSERT_EQ(ant_Initialize(folder.c_str()), 0);
    std::set<std::string> groups;
    uint16_t cursor = 0;
    char group[41];
    while (ant_GetNextAntennaGroup(&cursor, group) == 0) groups.insert(group);
    for (const std::string &name : created) EXPECT_EQ(groups.count(name), 1u) << name;
    // The fixture's own content is whole.
    const std::string text = ReadFile(folder + "/antenna.ini");
    for (const char *section : {"[ALPHA]", "[BETA]", "[GAMMA]", "[DELTA]", "[EPSILON]"})
        EXPECT_NE(text.find(section), std::string::npos) << section;
    char name[41];
    EXPECT_EQ(ant_GetNameByType(20, name), 0);
    EXPECT_STREQ(name, "BETA");
    // A save now leaves nothing beside the database: no temporary file of a
    // killed writer stays.
    EXPECT_EQ(ant_CreateAntennaGroup("After"), 0);
    EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"alpha.tbl", "antenna.ini"}));
    ant_Uninitialize();

    // A hard link: no save, whoever tries, and the two names stay one file.
    const std::string linked = MakeFolder(root / "hard_link");
    ASSERT_EQ(link((folder + "/antenna.ini").c_str(), (linked + "/antenna.ini").c_str()), 0);
    const std::string before = ReadFile(folder + "/antenna.ini");
    const std::vector<std::string> refused =
        torture::Run({folder, linked}, "H", folder, 1.5, &kills);
    EXPECT_TRUE(refused.empty()) << refused.size() << " saves split the names";
    EXPECT_EQ(ReadFile(folder + "/antenna.ini"), before);
    EXPECT_EQ(plat_NameCount((folder + "/antenna.ini").c_str()), 2u);
    unlink(folderLink.c_str());
}
#endif

}  // namespace
