// Editing operations as a whole: all or nothing when they fail part way, and
// several processes on one database seeing and keeping each other's saves.
#if !defined(_WIN32)
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "database/edit_fixture.h"
#include "platform/failure_injection.h"
#include "platform/platform.h"
#include "support/change_reports.h"
#include "support/child_process.h"
#include "support/held_lock.h"

namespace {

// What the library reads of the database: every group with its entries, and
// every antenna by type code with a few attributes.
std::string Reading() {
    std::string out;
    uint16_t groupCursor = 0;
    char group[41];
    while (ant_GetNextAntennaGroup(&groupCursor, group) == 0) {
        out += "group " + std::string(group) + ":";
        uint16_t cursor = 0;
        AntNextEntry entry;
        while (ant_GetNextAntennaEntry(group, &cursor, &entry) == 0) {
            out += " " + std::string(entry.name) + "/" + std::to_string(entry.defaultMethod);
            for (int i = 0; i < 8 && entry.methods[i] >= 0; ++i)
                out += "," + std::to_string(entry.methods[i]);
        }
        out += "\n";
    }
    for (int16_t type = 1; type < 100; ++type) {
        char name[41];
        if (ant_GetNameByType(type, name) != 0) continue;
        char text[41] = {};
        ant_GetAntennaAttribute(name, ANT_ATTR_DISPLAY_NAME, text);
        out += std::to_string(type) + " " + name + " " + text;
        ant_GetAntennaAttribute(name, ANT_ATTR_MANUFACTURER, text);
        out += std::string(" (") + text + ")";
        for (int16_t m = 0; m < 6; ++m) {
            AntMethod method;
            if (ant_GetAntennaMethod(name, m, &method) == 0)
                out += " m" + std::to_string(m) + "=" + std::to_string(method.verticalOffset);
        }
        int16_t rinexMethod = -1;
        if (ant_GetAntennaAttribute(name, ANT_ATTR_RINEX_METHOD, &rinexMethod) == 0)
            out += " rinex=" + std::to_string(rinexMethod);
        out += "\n";
    }
    return out;
}

struct Operation {
    const char *what;
    std::function<int()> run;
};

const std::vector<Operation> &Operations() {
    static const std::vector<Operation> operations = {
        {"create antenna", [] { return ant_CreateAntenna("NEWANT") > 0 ? 0 : -1; }},
        {"delete antenna", [] { return ant_DeleteAntenna("ALPHA"); }},
        {"delete method", [] { return ant_DeleteMethod("ALPHA", 1); }},
        {"delete group", [] { return ant_DeleteAntennaGroup("Geodetic"); }},
        {"create group", [] { return ant_CreateAntennaGroup("Brand new"); }},
        {"set attribute",
         [] { return ant_SetAntennaAttribute("BETA", ANT_ATTR_MANUFACTURER, "Someone else"); }},
        {"set a longer value",
         [] {
             return ant_SetAntennaAttribute("ALPHA", ANT_ATTR_DISPLAY_NAME,
                                            "Alpha with a longer name");
         }},
    };
    return operations;
}

class EditSession : public EditingTest {};

// An allocation that fails at any step of an operation: it fails as a whole,
// the file keeps every byte, and the library reads it as before. (Operations
// that only delete or overwrite in place allocate nothing.)
TEST_F(EditSession, AnOperationFailingPartWayLeavesNothingBehind) {
    int allFailures = 0;
    for (const Operation &operation : Operations()) {
        Open(Original());
        const std::string before = Reading();
        int failures = 0;
        for (long n = 1; n < 100000; ++n) {
            plat_FailAllocation(n);
            int status = operation.run();
            plat_FailAllocation(0);
            if (status == 0) break;
            ++failures;
            ASSERT_EQ(Text(), Original()) << operation.what << ", allocation " << n;
            ASSERT_EQ(Reading(), before) << operation.what << ", allocation " << n;
        }
        allFailures += failures;
        EXPECT_NE(Text(), Original()) << operation.what << " succeeded in the end";
        EXPECT_NE(Reading(), before) << operation.what;
    }
    EXPECT_GE(allFailures, 2);
}

// A save that fails part way (a full disk): the same.
TEST_F(EditSession, AFailedSaveLeavesNothingBehind) {
    for (const Operation &operation : Operations()) {
        Open(Original());
        const std::string before = Reading();
        for (long budget : {0L, 1L, 200L, 800L}) {
            plat_FailWritesAfter(budget);
            int status = operation.run();
            plat_FailWritesAfter(-1);
            EXPECT_NE(status, 0) << operation.what << ", budget " << budget;
            ASSERT_EQ(Text(), Original()) << operation.what << ", budget " << budget;
            ASSERT_EQ(Reading(), before) << operation.what << ", budget " << budget;
        }
        EXPECT_EQ(operation.run(), 0) << operation.what;
    }
    EXPECT_EQ(ant_SetAntennaAttribute("BETA", ANT_ATTR_MANUFACTURER, "x"), 0);
    plat_FailWritesAfter(0);
    EXPECT_EQ(ant_SetAntennaAttribute("BETA", ANT_ATTR_MANUFACTURER, "y"), ANT_E_WRITE);
    plat_FailWritesAfter(-1);
}

// One operation, one save: deleting an antenna listed in two groups rewrites
// the file once.
TEST_F(EditSession, AnOperationSavesTheFileOnce) {
    plat_FileIdentity before, after;
    ASSERT_EQ(plat_GetFileIdentity(Path().c_str(), &before), 0);
    ASSERT_EQ(ant_DeleteAntenna("BETA"), 0);
    ASSERT_EQ(plat_GetFileIdentity(Path().c_str(), &after), 0);
    EXPECT_NE(before.inode, after.inode);
    // A failed write would have left a temporary file: none is there, and the
    // only other name is the lock file on Windows (POSIX locks the file itself).
#if defined(_WIN32)
    EXPECT_EQ(FolderEntries(Folder().path()),
              (std::vector<std::string>{"alpha.tbl", "antenna.ini", "antenna.ini.lock"}));
#else
    EXPECT_EQ(FolderEntries(Folder().path()),
              (std::vector<std::string>{"alpha.tbl", "antenna.ini"}));
#endif
}

// The library's own saves are what its indexes describe: nothing is read
// again after them. Another program's save is read once, and a database that
// vanished reads as empty until it is back.
TEST_F(EditSession, OwnSavesAreNotReadAgainOthersAreAndAVanishedDatabaseIsEmpty) {
    ASSERT_EQ(ant_SetAntennaAttribute("BETA", ANT_ATTR_MANUFACTURER, "Own"), 0);
    uint32_t loads = prof_LoadCount();
    char text[41];
    ASSERT_EQ(ant_GetAntennaAttribute("BETA", ANT_ATTR_MANUFACTURER, text), 0);
    EXPECT_STREQ(text, "Own");
    EXPECT_FALSE(Reading().empty());
    EXPECT_EQ(prof_LoadCount(), loads) << "no load after the library's own save";

    const std::string saved = Text();
    std::string changed = saved;
    changed.replace(changed.find("Manufacturer=Own"), 16, "Manufacturer=Theirs");
    WriteFile(Path(), changed);
    WaitForChangeReports();
    ASSERT_EQ(ant_GetAntennaAttribute("BETA", ANT_ATTR_MANUFACTURER, text), 0);
    EXPECT_STREQ(text, "Theirs");
    EXPECT_EQ(prof_LoadCount(), loads + 1);

    ASSERT_EQ(std::remove(Path().c_str()), 0);
    WaitForChangeReports();
    EXPECT_EQ(ant_GetAntennaAttribute("BETA", ANT_ATTR_MANUFACTURER, text), ANT_E_NO_ANTENNA);
    char name[41];
    EXPECT_EQ(ant_GetNameByType(20, name), ANT_E_NO_ANTENNA);
    uint16_t cursor = 0;
    EXPECT_NE(ant_GetNextAntennaGroup(&cursor, name), 0);
    WriteFile(Path(), saved);
    WaitForChangeReports();
    EXPECT_EQ(ant_GetNameByType(20, name), 0);
    EXPECT_STREQ(name, "BETA");
}

// A call answered from the phase table cache reads no database; once another
// call has found the database changed, the indexes and the cache are built
// again and the next offset comes from the file the database now names.
TEST_F(EditSession, AChangedDatabaseEmptiesThePhaseTableCache) {
    double neu[3];
    ASSERT_EQ(ant_GetPhaseNominalNEUOffsetByName(neu, "ALPHA", 1), 0);
    EXPECT_NEAR(neu[2], 0.0623, 1e-6);
    std::string beta = ReadFile(Folder() / "alpha.tbl");
    beta.replace(beta.find("62.3"), 4, "70.1");
    WriteFile(Folder() / "beta.tbl", beta);
    std::string changed = Text();
    changed.replace(changed.find("PhaseCorrTable=alpha.tbl"), 24, "PhaseCorrTable=beta.tbl");
    WriteFile(Path(), changed);
    WaitForChangeReports();

    ASSERT_EQ(ant_GetPhaseNominalNEUOffsetByName(neu, "ALPHA", 1), 0);
    EXPECT_NEAR(neu[2], 0.0623, 1e-6) << "served from the cache, no database read";
    char name[41];
    ASSERT_EQ(ant_GetNameByType(10, name), 0);  // compares, finds the change, builds again
    ASSERT_EQ(ant_GetPhaseNominalNEUOffsetByName(neu, "ALPHA", 1), 0);
    EXPECT_NEAR(neu[2], 0.0701, 1e-6);
}

// A key enumeration runs on one load of a file: after another program's save
// its cursor is not followed, and a new enumeration reads the new content.
TEST_F(EditSession, AnEnumerationDoesNotRunAcrossAReload) {
    char value[21];
    ASSERT_EQ(ant_GetAntennaAttribute("BETA", ANT_ATTR_RINEX_FIRST, value), 0);
    EXPECT_STREQ(value, "BETA");
    std::string changed = Text();
    changed.replace(changed.find("RINEXName=BETA2"), 15, "RINEXName=OTHER");
    WriteFile(Path(), changed);
    WaitForChangeReports();
    EXPECT_EQ(ant_GetAntennaAttribute("BETA", ANT_ATTR_RINEX_NEXT, value), ANT_E_ABSENT);
    ASSERT_EQ(ant_GetAntennaAttribute("BETA", ANT_ATTR_RINEX_FIRST, value), 0);
    ASSERT_EQ(ant_GetAntennaAttribute("BETA", ANT_ATTR_RINEX_NEXT, value), 0);
    EXPECT_EQ(std::string(value).substr(0, 5), "OTHER");
}

#if defined(_WIN32)
// The tests below start other writers with fork. On Windows the lock and the
// comparison at each call are covered by the tests above (another program's
// save, a lock another holder keeps) and by the host test.
const char *const kNeedsFork = "other writers are child processes made with fork: POSIX only";
#endif

// Another process saves a rename and a new group: the next call here reads
// both, and an edit made here keeps them.
TEST_F(EditSession, TwoProcessesSeeAndKeepEachOthersSaves) {
#if defined(_WIN32)
    GTEST_SKIP() << kNeedsFork;
#else
    ASSERT_EQ(Reading().find("Someone"), std::string::npos);
    int child = InChild([] {
        if (ant_SetAntennaAttribute("BETA", ANT_ATTR_DISPLAY_NAME, "Renamed elsewhere") != 0)
            return 1;
        if (ant_CreateAntennaGroup("From the other") != 0) return 2;
        return ant_CreateAntenna("OTHERANT") > 0 ? 0 : 3;
    });
    ASSERT_EQ(child, 0);
    char name[41];
    ASSERT_EQ(ant_GetAntennaAttribute("BETA", ANT_ATTR_DISPLAY_NAME, name), 0);
    EXPECT_STREQ(name, "Renamed elsewhere");
    EXPECT_NE(Reading().find("group From the other:"), std::string::npos);
    int16_t type = 0;
    EXPECT_EQ(ant_GetAntennaAttribute("OTHERANT", ANT_ATTR_TYPE, &type), 0);
    EXPECT_EQ(type, 58);

    ASSERT_EQ(ant_SetAntennaAttribute("GAMMA", ANT_ATTR_MANUFACTURER, "Made here"), 0);
    // The other process sees this edit and keeps its own.
    EXPECT_EQ(InChild([] {
                  char text[41];
                  if (ant_GetAntennaAttribute("GAMMA", ANT_ATTR_MANUFACTURER, text) != 0) return 1;
                  return std::strcmp(text, "Made here") == 0 ? 0 : 2;
              }),
              0);
    std::string text = Text();
    EXPECT_NE(text.find("Name=Renamed elsewhere"), std::string::npos);
    EXPECT_NE(text.find("Group5=From the other"), std::string::npos);
    EXPECT_NE(text.find("[OTHERANT]"), std::string::npos);
    EXPECT_NE(text.find("Manufacturer=Made here"), std::string::npos);
#endif
}

// Six processes create groups and set attributes at once: every call that
// returned 0 is in the file, and the file reads whole.
TEST_F(EditSession, ManyProcessesEditingAtOnceLoseNothing) {
#if defined(_WIN32)
    GTEST_SKIP() << kNeedsFork;
#else
    const int kProcesses = 6, kEdits = 12;
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        pid_t child = fork();
        if (child == 0) {
            int failed = 0;
            for (int e = 0; e < kEdits; ++e) {
                std::string group = "P" + std::to_string(p) + "G" + std::to_string(e);
                if (ant_CreateAntennaGroup(group.c_str()) != 0) failed |= 1;
                std::string part = "P" + std::to_string(p) + "-" + std::to_string(e);
                const char *antenna = p % 2 == 0 ? "BETA" : "DELTA";
                if (ant_SetAntennaAttribute(antenna, p < 3 ? ANT_ATTR_PART_NUMBER : ANT_ATTR_CLASS,
                                            part.c_str()) != 0)
                    failed |= 2;
            }
            _exit(failed);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "every call returned 0";
    }
    WaitForChangeReports();
    std::string reading = Reading();
    for (int p = 0; p < kProcesses; ++p)
        for (int e = 0; e < kEdits; ++e)
            EXPECT_NE(reading.find("group P" + std::to_string(p) + "G" + std::to_string(e) + ":"),
                      std::string::npos)
                << p << " " << e;
    // The last value each process wrote to its antenna and key stays where
    // no other process wrote after it; one of them is there for each.
    std::string text = Text();
    for (const char *key : {"PartNumber=P", "Class=P"})
        EXPECT_NE(text.find(key), std::string::npos);
    EXPECT_NE(text.find("[EPSILON]"), std::string::npos) << "the rest of the file is whole";
    ant_Uninitialize();
    ASSERT_EQ(ant_Initialize(Folder().path().c_str()), 0);
    EXPECT_EQ(Reading(), reading);
#endif
}

// A lock that another holder keeps: the edit waits a few seconds, then fails
// with the write status and changes nothing; readers take no lock.
TEST_F(EditSession, AnEditThatCannotGetTheLockFailsWithoutChange) {
    LockHeldElsewhere held(Path());
    ASSERT_TRUE(held.held());
    const std::string before = Reading();
    EXPECT_EQ(ant_SetAntennaAttribute("BETA", ANT_ATTR_MANUFACTURER, "Blocked"), ANT_E_WRITE);
    ExpectUnchanged();
    EXPECT_EQ(Reading(), before) << "reads go on under another's lock";
    held.Release();
    EXPECT_EQ(ant_SetAntennaAttribute("BETA", ANT_ATTR_MANUFACTURER, "Free"), 0);
    EXPECT_NE(Text().find("Manufacturer=Free"), std::string::npos);
}

// A writer killed in the middle of a run of edits leaves no lock behind.
TEST_F(EditSession, AKilledWriterLeavesNoLock) {
#if defined(_WIN32)
    GTEST_SKIP() << kNeedsFork;
#else
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        for (int e = 0;; ++e) {
            std::string part = "run " + std::to_string(e);
            ant_SetAntennaAttribute("BETA", ANT_ATTR_PART_NUMBER, part.c_str());
            if (e == 20 && write(ready[1], "x", 1) != 1) _exit(1);
        }
    }
    close(ready[1]);
    char byte;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);

    ant_Uninitialize();
    ASSERT_EQ(ant_Initialize(Folder().path().c_str()), 0);
    char text[41];
    ASSERT_EQ(ant_GetAntennaAttribute("BETA", ANT_ATTR_PART_NUMBER, text), 0);
    EXPECT_EQ(std::strncmp(text, "run ", 4), 0);
    // The lock is free: the next edit is saved (a held lock would end in -9).
    EXPECT_EQ(ant_SetAntennaAttribute("BETA", ANT_ATTR_PART_NUMBER, "after"), 0);
    EXPECT_NE(Text().find("PartNumber=after"), std::string::npos);
#endif
}

}  // namespace
