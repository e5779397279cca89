// Several editing calls as one operation (ant_BeginEdit ... ant_EndEdit): the
// calls change the catalogue in memory, reads see the changes, and the end
// saves each changed file once or keeps nothing; the lock file appears only
// when there is a change to save.
#if !defined(_WIN32)
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstring>
#include <string>
#include <vector>

#include "database/edit_fixture.h"
#include "platform/failure_injection.h"
#include "platform/platform.h"
#include "support/held_lock.h"

namespace {

class EditOperation : public EditingTest {
protected:
    void TearDown() override {
        plat_FailAllocation(0);
        plat_FailWritesAfter(-1);
        ant_EndEdit(0);
    }

    // A few edits of different kinds: a group, an antenna with its
    // attributes, method and entry, and a change of an existing antenna.
    void EditSeveral() {
        ASSERT_EQ(ant_CreateAntennaGroup("Imported"), ANT_OK);
        const int type = ant_CreateAntenna("ZETA");
        ASSERT_EQ(type, 58);
        ASSERT_EQ(ant_SetAntennaAttribute("ZETA", ANT_ATTR_RINEX_NAME, "ZETA            NONE"),
                  ANT_OK);
        AntMethod vertical = {0.0, 0.0, 0.0, "Vertical"};
        ASSERT_EQ(ant_CreateMethod("ZETA", &vertical), ANT_OK);
        AntNextEntry entry = {};
        std::strcpy(entry.name, "ZETA");
        for (int &m : entry.methods) m = -1;
        entry.defaultMethod = -1;
        ASSERT_EQ(ant_UpdateGroupEntry("Imported", &entry), ANT_OK);
        ASSERT_EQ(ant_SetAntennaAttribute("BETA", ANT_ATTR_MANUFACTURER, "Changed"), ANT_OK);
    }

    void ExpectSeveralRead() {
        char name[41];
        ASSERT_EQ(ant_GetAntennaByRinexName("ZETA            NONE", name), ANT_OK);
        EXPECT_STREQ(name, "ZETA");
        ASSERT_EQ(ant_GetNameByType(58, name), ANT_OK);
        EXPECT_STREQ(name, "ZETA");
        char text[41];
        ASSERT_EQ(ant_GetAntennaAttribute("BETA", ANT_ATTR_MANUFACTURER, text), ANT_OK);
        EXPECT_STREQ(text, "Changed");
        AntNextEntry entry = {};
        std::strcpy(entry.name, "ZETA");
        EXPECT_EQ(ant_GetDescriptor("Imported", 0, &entry), ANT_OK);
    }

    // `sameSession`: the library was not initialised again, which keeps the
    // highest type code it gave out.
    void ExpectSeveralGone(bool sameSession = true) {
        char name[41];
        EXPECT_EQ(ant_GetAntennaByRinexName("ZETA            NONE", name), ANT_E_NO_ANTENNA);
        EXPECT_EQ(ant_GetNameByType(58, name), ANT_E_NO_ANTENNA);
        char text[41];
        ASSERT_EQ(ant_GetAntennaAttribute("BETA", ANT_ATTR_MANUFACTURER, text), ANT_OK);
        EXPECT_STREQ(text, "");
        if (sameSession) {
            EXPECT_EQ(g_lib.highestType, 57) << "the type code is given out again";
        }
    }

    std::string LockFile() const { return Path() + ".lock"; }
    // Whether another process can take the database's lock right now.
    bool LockableElsewhere() const {
        LockHeldElsewhere other(Path());
        return other.held();
    }
};

// The calls change nothing on disk until the end, which saves the file once;
// meanwhile every read of the process sees the changes.
TEST_F(EditOperation, EditsAreSavedOnceAtTheEnd) {
    plat_FileIdentity before, after;
    ASSERT_EQ(plat_GetFileIdentity(Path().c_str(), &before), 0);
    ASSERT_EQ(ant_BeginEdit(), ANT_OK);
    EditSeveral();
    ExpectSeveralRead();
    ExpectUnchanged();
    ASSERT_EQ(plat_GetFileIdentity(Path().c_str(), &after), 0);
    EXPECT_TRUE(before == after) << "nothing written before the end";
    ASSERT_EQ(ant_EndEdit(1), ANT_OK);
    ExpectSeveralRead();
    const std::string saved = Text();
    EXPECT_NE(saved.find("[ZETA]"), std::string::npos);
    EXPECT_NE(saved.find("Group5=Imported"), std::string::npos);
    EXPECT_NE(saved.find("Manufacturer=Changed"), std::string::npos);
    // What another process reads from the file is what this one saw.
    ant_Uninitialize();
    ASSERT_EQ(ant_Initialize(Folder().path().c_str()), ANT_OK);
    ExpectSeveralRead();
}

TEST_F(EditOperation, EndingWithoutCommitKeepsNothing) {
    ASSERT_EQ(ant_BeginEdit(), ANT_OK);
    EditSeveral();
    ASSERT_EQ(ant_EndEdit(0), ANT_OK);
    ExpectUnchanged();
    ExpectSeveralGone();
}

// Uninitialising (or initialising again) ends an open operation unsaved.
TEST_F(EditOperation, UninitialisingDropsAnOpenOperation) {
    ASSERT_EQ(ant_BeginEdit(), ANT_OK);
    EditSeveral();
    ASSERT_EQ(ant_Initialize(Folder().path().c_str()), ANT_OK);
    ExpectUnchanged();
    EXPECT_EQ(ant_EndEdit(1), ANT_E_STATE) << "no operation is open any more";
    ExpectSeveralGone(false);
}

// A refused call changes nothing and the operation goes on; a call that fails
// drops the whole operation, and what follows changes nothing.
TEST_F(EditOperation, ARefusalGoesOnAFailureDropsEverything) {
    ASSERT_EQ(ant_BeginEdit(), ANT_OK);
    EditSeveral();
    EXPECT_EQ(ant_DeleteAntennaGroup("Factory"), ANT_E_READ_ONLY);
    EXPECT_EQ(ant_SetAntennaAttribute("BETA", ANT_ATTR_CHAR_CODE, "AL"), ANT_E_IN_USE);
    ExpectSeveralRead();
    // A failure part way: memory runs out in the middle of a call.
    int status = ANT_OK;
    for (long n = 1; n < 1000 && status == ANT_OK; ++n) {
        plat_FailAllocation(n);
        status = ant_SetAntennaAttribute("GAMMA", ANT_ATTR_DISPLAY_NAME,
                                         "a longer name that takes new storage");
        plat_FailAllocation(0);
        if (status == ANT_OK) break;
    }
    if (status == ANT_OK) GTEST_SKIP() << "the write needed no allocation";
    EXPECT_TRUE(status == ANT_E_WRITE || status == ANT_E_STATE) << status;
    ExpectSeveralGone();
    EXPECT_EQ(ant_SetAntennaAttribute("BETA", ANT_ATTR_MANUFACTURER, "Later"), ANT_E_WRITE);
    EXPECT_EQ(ant_EndEdit(1), ANT_E_WRITE);
    ExpectUnchanged();
    // The next operation starts afresh.
    ASSERT_EQ(ant_BeginEdit(), ANT_OK);
    ASSERT_EQ(ant_SetAntennaAttribute("BETA", ANT_ATTR_MANUFACTURER, "Later"), ANT_OK);
    ASSERT_EQ(ant_EndEdit(1), ANT_OK);
    EXPECT_NE(Text().find("Manufacturer=Later"), std::string::npos);
}

// A save that fails at the end (a full disk) keeps nothing.
TEST_F(EditOperation, AFailedSaveAtTheEndKeepsNothing) {
    ASSERT_EQ(ant_BeginEdit(), ANT_OK);
    EditSeveral();
    plat_FailWritesAfter(300);
    EXPECT_EQ(ant_EndEdit(1), ANT_E_WRITE);
    plat_FailWritesAfter(-1);
    ExpectUnchanged();
    ExpectSeveralGone();
}

TEST_F(EditOperation, OperationsDoNotNestAndAnEndNeedsABeginning) {
    EXPECT_EQ(ant_EndEdit(1), ANT_E_STATE);
    ASSERT_EQ(ant_BeginEdit(), ANT_OK);
    ASSERT_EQ(ant_SetAntennaAttribute("BETA", ANT_ATTR_MANUFACTURER, "Inner"), ANT_OK);
    EXPECT_EQ(ant_BeginEdit(), ANT_E_IN_USE);
    ASSERT_EQ(ant_EndEdit(1), ANT_OK) << "the open one went on";
    EXPECT_NE(Text().find("Manufacturer=Inner"), std::string::npos);
    EXPECT_EQ(ant_EndEdit(1), ANT_E_STATE);
    ant_Uninitialize();
    EXPECT_EQ(ant_BeginEdit(), ANT_E_STATE);
}

// An operation holds the lock from its start, so another holder makes it
// wait and fail; single calls take the lock only when they have a change to
// save: a refused edit leaves no lock file behind.
TEST_F(EditOperation, TheLockIsTakenOnlyForAChangeToSave) {
    ASSERT_FALSE(plat_Stat(LockFile().c_str(), nullptr) == 0);
    EXPECT_EQ(ant_DeleteAntennaGroup("Factory"), ANT_E_READ_ONLY);
    EXPECT_EQ(ant_SetAntennaAttribute("NOSUCH", ANT_ATTR_MANUFACTURER, "x"), ANT_E_NO_ANTENNA);
    EXPECT_EQ(ant_CreateAntennaGroup("Geodetic"), ANT_OK) << "listed already: nothing to save";
    EXPECT_NE(plat_Stat(LockFile().c_str(), nullptr), 0) << "no lock file after refusals";
    ExpectUnchanged();
    ASSERT_EQ(ant_SetAntennaAttribute("BETA", ANT_ATTR_MANUFACTURER, "Saved"), ANT_OK);
#if defined(_WIN32)
    EXPECT_EQ(plat_Stat(LockFile().c_str(), nullptr), 0) << "the lock file of a save";
#else
    EXPECT_NE(plat_Stat(LockFile().c_str(), nullptr), 0) << "the database file itself is locked";
#endif

    // Another program's lock makes the operation fail to start; the
    // operation's lock keeps another program out until its end.
    {
        LockHeldElsewhere held(Path());
        ASSERT_TRUE(held.held());
        EXPECT_EQ(ant_BeginEdit(), ANT_E_WRITE);
        EXPECT_EQ(ant_EndEdit(1), ANT_E_STATE) << "nothing was opened";
    }
    ASSERT_EQ(ant_BeginEdit(), ANT_OK);
    EXPECT_FALSE(LockableElsewhere()) << "held for the whole operation";
    ASSERT_EQ(ant_EndEdit(0), ANT_OK);
    EXPECT_TRUE(LockableElsewhere()) << "released at the end";
}

// Within an operation a calibration file found readable is not opened again
// for the next antenna that names it; outside one every write opens it.
TEST_F(EditOperation, ACalibrationFileIsOpenedOnceInAnOperation) {
    ASSERT_EQ(ant_BeginEdit(), ANT_OK);
    char name[41];
    ASSERT_EQ(ant_GetAntennaAttribute("BETA", ANT_ATTR_NAME, name), ANT_OK);
    ASSERT_EQ(ant_SetAntennaAttribute("BETA", ANT_ATTR_PHASE_FILE, "alpha.tbl"), ANT_OK);
    ASSERT_EQ(std::remove((Folder() / "alpha.tbl").c_str()), 0);
    ASSERT_EQ(ant_GetAntennaAttribute("DELTA", ANT_ATTR_NAME, name), ANT_OK);
    EXPECT_EQ(ant_SetAntennaAttribute("DELTA", ANT_ATTR_PHASE_FILE, "alpha.tbl"), ANT_OK)
        << "found readable earlier in the operation";
    EXPECT_EQ(ant_SetAntennaAttribute("DELTA", ANT_ATTR_PHASE_FILE, "other.tbl"),
              ANT_E_CALIBRATION);
    ASSERT_EQ(ant_EndEdit(1), ANT_OK);
    EXPECT_NE(Text().find("PhaseCorrTable=other.tbl"), std::string::npos);
    ASSERT_EQ(ant_GetAntennaAttribute("BETA", ANT_ATTR_NAME, name), ANT_OK);
    EXPECT_EQ(ant_SetAntennaAttribute("BETA", ANT_ATTR_PHASE_FILE, "alpha.tbl"), ANT_E_CALIBRATION)
        << "a new operation opens it again";
}

#if !defined(_WIN32)
// Runs `body` in a child process and gives its exit status.
int InChild(void (*body)()) {
    pid_t child = fork();
    if (child == 0) {
        body();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : (WIFSIGNALED(status) ? 128 : -1);
}
#endif

// A process that dies with an operation open leaves the file as it was and no
// lock held; another process's single edit made meanwhile waits for the lock.
TEST_F(EditOperation, AProcessThatDiesInAnOperationLeavesNothing) {
#if defined(_WIN32)
    GTEST_SKIP() << "the dying process is a child made with fork: POSIX only";
#else
    const int died = InChild([] {
        if (ant_BeginEdit() != ANT_OK) _exit(1);
        for (int k = 0; k < 50; ++k) {
            const std::string name = "KILLED" + std::to_string(k);
            if (ant_CreateAntenna(name.c_str()) < 0) _exit(2);
        }
        raise(SIGKILL);
    });
    EXPECT_EQ(died, 128);
    ExpectUnchanged();
    EXPECT_EQ(ant_SetAntennaAttribute("BETA", ANT_ATTR_MANUFACTURER, "After"), ANT_OK)
        << "the lock died with the process";
    EXPECT_EQ(Text().find("KILLED"), std::string::npos);
#endif
}

}  // namespace
