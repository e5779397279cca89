// Database information: version, language and comment of each file, the
// paths, the phase-correction sets, and the read-only state.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "database/catalogue_fixture.h"
#include "gnssant.h"
#include "profile/profile.h"
#include "support/as_nobody.h"
#include "support/native_path.h"

namespace {

// Checks what the library reports about its database files and whether the current one can be
// edited. Info reads one text attribute and returns the buffer, which keeps the word "unchanged"
// if the call wrote nothing; numbers and sets are read into variables of their own type. Most
// tests open a session on a fixture folder and query it. The read-only tests change permissions on
// copies, and their answers depend on which database is current, a state that reading an antenna
// can change.
std::string Info(uint32_t attribute, int expected = 0) {
    char value[300] = "unchanged";
    EXPECT_EQ(ant_GetFileAttribute(attribute, value), expected) << "attribute " << attribute;
    return value;
}

TEST(DatabaseInfo, MainDatabaseAlone) {
    TempFolder noCustom;
    // The empty custom folder is passed explicitly because the test needs its name later to check
    // the resolved custom path.
    CatalogueSession session(CatalogueData("single"), noCustom.path());
    ASSERT_EQ(session.status(), 0);
    EXPECT_EQ(Info(ANT_FILE_ATTR_VERSION), "2.5");
    EXPECT_EQ(Info(ANT_FILE_ATTR_LANGUAGE), "English");
    EXPECT_EQ(Info(ANT_FILE_ATTR_COMMENT), "Single database of the catalogue tests");
    EXPECT_EQ(Info(ANT_FILE_ATTR_PATH), NativePath(CatalogueData("single") + "/antenna.ini"));
    // Starts at neither 0 nor 1, so the 0 checked next must come from the call.
    int16_t inUse = 7;
    EXPECT_EQ(ant_GetFileAttribute(ANT_FILE_ATTR_CUSTOM_IN_USE, &inUse), 0);
    EXPECT_EQ(inUse, 0);
    EXPECT_EQ(Info(ANT_FILE_ATTR_CUSTOM_VERSION, -3), "unchanged");
    EXPECT_EQ(Info(ANT_FILE_ATTR_CUSTOM_LANGUAGE, -3), "unchanged");
    EXPECT_EQ(Info(ANT_FILE_ATTR_CUSTOM_COMMENT, -3), "unchanged");
    // The custom path as resolved, although no file is there.
    EXPECT_EQ(Info(ANT_FILE_ATTR_CUSTOM_PATH), noCustom.path() + NativeSeparators("/antenna.ini"));
    // A number outside the range gives -2, apart from the -3 of a known attribute that has no
    // value.
    Info(12, -2);
    Info(0xFFFFFFFFu, -2);
}

// The defaults count as success, since Info expects status 0 here, whereas a missing set or active
// model is an error.
TEST(DatabaseInfo, DefaultsWithoutAnInformationSection) {
    CatalogueSession session(CatalogueData("heights"));
    EXPECT_EQ(Info(ANT_FILE_ATTR_VERSION), "0.0");
    EXPECT_EQ(Info(ANT_FILE_ATTR_LANGUAGE), "Unknown");
    EXPECT_EQ(Info(ANT_FILE_ATTR_COMMENT), "Unknown");
    // No sets at all: the set list is empty and no model is active.
    AntPhaseSetInfo set;
    EXPECT_EQ(ant_GetFileAttribute(ANT_FILE_ATTR_FIRST_SET, &set), ANT_E_ABSENT);
    Info(ANT_FILE_ATTR_ACTIVE_MODEL, -3);
}

TEST(DatabaseInfo, BothDatabasesAreReadDirectly) {
    CatalogueSession session(CatalogueData("pair/main"), CatalogueData("pair/custom"));
    int16_t inUse = 0;
    EXPECT_EQ(ant_GetFileAttribute(ANT_FILE_ATTR_CUSTOM_IN_USE, &inUse), 0);
    EXPECT_EQ(inUse, 1);
    // Whichever database is current, each attribute reads its own file.
    char name[41];
    // Reading CUSTANT makes the custom database current, so the main file's version checked next
    // shows that the attribute does not follow that choice.
    ASSERT_EQ(ant_GetAntennaAttribute("CUSTANT", ANT_ATTR_DISPLAY_NAME, name), 0);
    EXPECT_EQ(Info(ANT_FILE_ATTR_VERSION), "1.0");
    EXPECT_EQ(Info(ANT_FILE_ATTR_CUSTOM_VERSION), "9.9");
    EXPECT_EQ(Info(ANT_FILE_ATTR_CUSTOM_LANGUAGE), "Deutsch");
    EXPECT_EQ(Info(ANT_FILE_ATTR_COMMENT), "Main database");
    EXPECT_EQ(Info(ANT_FILE_ATTR_CUSTOM_COMMENT), "Custom database");
    EXPECT_EQ(Info(ANT_FILE_ATTR_CUSTOM_PATH),
              NativePath(CatalogueData("pair/custom") + "/antenna.ini"));
}

TEST(DatabaseInfo, CustomDatabaseSwitchedOff) {
    // The switch outlives a session: it is set before initialisation and turned on again after the
    // inner block has closed the session. The block uses only EXPECT, because a failing ASSERT
    // would return early and leave the custom database off for later tests.
    ant_EnableCustomINI(0);
    {
        CatalogueSession session(CatalogueData("pair/main"), CatalogueData("pair/custom"));
        int16_t inUse = 1;
        EXPECT_EQ(ant_GetFileAttribute(ANT_FILE_ATTR_CUSTOM_IN_USE, &inUse), 0);
        EXPECT_EQ(inUse, 0);
        char name[41];
        EXPECT_EQ(ant_GetNameByType(2, name), 0);
        EXPECT_STREQ(name, "MAINANT");
    }
    ant_EnableCustomINI(1);
}

TEST(DatabaseInfo, SetListWithTheActiveFlag) {
    CatalogueSession session(CatalogueData("single"));
    AntPhaseSetInfo set;
    ASSERT_EQ(ant_GetFileAttribute(ANT_FILE_ATTR_FIRST_SET, &set), 0);
    EXPECT_STREQ(set.name, "PhaseCorrREL");
    EXPECT_EQ(set.active, 0);
    ASSERT_EQ(ant_GetFileAttribute(ANT_FILE_ATTR_NEXT_SET, &set), 0);
    EXPECT_STREQ(set.name, "PhaseCorrIFE");
    EXPECT_EQ(set.active, 1);
    ASSERT_EQ(ant_GetFileAttribute(ANT_FILE_ATTR_NEXT_SET, &set), 0);
    // The fourth request runs past the three sets; the restart below shows that reaching the end
    // does not block the list.
    EXPECT_EQ(ant_GetFileAttribute(ANT_FILE_ATTR_NEXT_SET, &set), ANT_E_ABSENT);
    // The first set restarts the list.
    ASSERT_EQ(ant_GetFileAttribute(ANT_FILE_ATTR_FIRST_SET, &set), 0);
    // The model is the set name without its leading "PhaseCorr".
    EXPECT_STREQ(set.model, "REL");
}

TEST(ReadOnly, FollowsTheWriteBitsOfTheCurrentDatabase) {
    TempFolder folder;
    CopyFixture(folder, "single");
    const std::string file = folder / "antenna.ini";
    ASSERT_EQ(chmod(file.c_str(), 0444), 0);
    CatalogueSession session(folder.path());
    ASSERT_EQ(session.status(), 0);
    EXPECT_EQ(ant_DatabaseReadOnly(), 1);  // also for root: no write bit
    // The mode changes while the session is open and the next answer follows it, so the result may
    // not be remembered from initialisation.
    ASSERT_EQ(chmod(file.c_str(), 0644), 0);
    EXPECT_EQ(ant_DatabaseReadOnly(), 0);
    ASSERT_EQ(unlink(file.c_str()), 0);
    EXPECT_EQ(ant_DatabaseReadOnly(), 1);  // a file that is not there cannot be written
    ant_Uninitialize();
    EXPECT_EQ(ant_DatabaseReadOnly(), 1);  // not initialised
}

// Every edit saves through a new file in the database's folder: a writable
// file in a folder that does not take a new file cannot be edited.
TEST(ReadOnly, AFolderThatTakesNoNewFileMakesTheDatabaseReadOnly) {
#if defined(_WIN32)
    GTEST_SKIP() << "folder permissions and a user without rights are POSIX's";
#else
    TempFolder top, noCustom;
    const std::string folder = MakeFolder(top / "db");
    WriteFile(folder + "/antenna.ini", ReadFile(CatalogueData("single") + "/antenna.ini"));
    const std::string file = folder + "/antenna.ini";
    uid_t user = geteuid();
    gid_t group = getegid();
    // Permission bits do not hold root back, so as root the test uses the ids of nobody. Any other
    // user keeps its own ids, and the chown calls below change nothing.
    if (geteuid() == 0 && !NobodyIds(&user, &group)) GTEST_SKIP() << "no user nobody";
    ASSERT_EQ(chown(folder.c_str(), user, group), 0);
    ASSERT_EQ(chown(file.c_str(), user, group), 0);
    // The other user has to pass through this folder to reach the database; only the inner
    // folder's mode is varied.
    ASSERT_EQ(chmod(top.path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(noCustom.path().c_str(), 0755), 0);
    ScopedEnv custom("GNSSANT_CUSTOM_DIR", noCustom.path().c_str());
    // 0 or 1 as ant_DatabaseReadOnly answers; then whether an edit was saved.
    std::string added;
    // Packs both answers into one number: 1 means writable and saved, 10 means read-only and not
    // saved. The two flags reach 11 at most, so 100 for a failed initialisation cannot be mistaken
    // for them.
    auto readOnlyAndEdit = [&]() {
        if (ant_Initialize(folder.c_str()) != 0) return 100;
        int readOnly = ant_DatabaseReadOnly();
        int edited = ant_CreateAntennaGroup(added.c_str()) == 0 ? 1 : 0;
        ant_Uninitialize();
        return readOnly * 10 + edited;
    };
    for (mode_t mode : {mode_t(0755), mode_t(0555)}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(chmod(folder.c_str(), mode), 0);
        // The number is the mode in decimal, giving Added493 for 0755 and Added365 for 0555. With
        // different names the second edit cannot fail merely because the first round already added
        // the group.
        added = "Added" + std::to_string(mode);
        prof_ReleaseCache();
        NobodyRun run = RunAsNobody(readOnlyAndEdit);
        if (!run.ran) GTEST_SKIP() << run.reason;
        EXPECT_EQ(run.result, mode == 0555 ? 10 : 1) << "read-only answer, then the edit saved";
    }
    // Gives the owner write permission again, without which the files inside could not be removed.
    ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
#endif
}

TEST(ReadOnly, TheCurrentDatabaseIsTheOneLastSelected) {
    TempFolder mainFolder, customFolder;
    CopyFixture(mainFolder, "pair/main");
    CopyFixture(customFolder, "pair/custom");
    // Only the custom file loses its write bits, so the answers 0, 1 and 0 below tell which
    // database is current after each read.
    ASSERT_EQ(chmod((customFolder / "antenna.ini").c_str(), 0444), 0);
    CatalogueSession session(mainFolder.path(), customFolder.path());
    EXPECT_EQ(ant_DatabaseReadOnly(), 0);  // the main database after initialisation
    char name[41];
    ASSERT_EQ(ant_GetAntennaAttribute("CUSTANT", ANT_ATTR_DISPLAY_NAME, name), 0);
    EXPECT_EQ(ant_DatabaseReadOnly(), 1);
    ASSERT_EQ(ant_GetAntennaAttribute("MAINANT", ANT_ATTR_DISPLAY_NAME, name), 0);
    EXPECT_EQ(ant_DatabaseReadOnly(), 0);
}

}  // namespace
