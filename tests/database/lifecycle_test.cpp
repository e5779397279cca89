/*
 * Checks how the library goes between not initialised and ready, and which databases it then works
 * with. Each test builds folders with small database files, calls the exported functions and looks
 * at the shared record g_lib, where path 0 is the main database and path 1 the custom one. Because
 * g_lib, the environment and the log belong to the whole process, the fixture puts the library
 * back to a known state before and after each test. A few tests write to g_lib directly to set up
 * what the small database cannot provide.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "database/lifecycle.h"
#include "diagnostics/log.h"
#include "gnssant.h"
#include "platform/failure_injection.h"
#include "platform/platform.h"
#include "profile/profile.h"
#include "state/keyed_table.h"
#include "state/library.h"
#include "support/native_path.h"
#include "support/temp_folder.h"

namespace {

const char kDatabase[] = "[AntennaGroup]\nGroup1=Test\n";

bool AllTablesExist() {
    return g_lib.codeIndex && g_lib.rinexIndex && g_lib.typeIndex && g_lib.dcidIndex &&
           g_lib.phaseCache && g_lib.antennaOrigin && g_lib.groupOrigin;
}

// Not the opposite of AllTablesExist: a partly built set fails both, so a failed initialisation
// that left one table behind is noticed.
bool NoTableExists() {
    return !g_lib.codeIndex && !g_lib.rinexIndex && !g_lib.typeIndex && !g_lib.dcidIndex &&
           !g_lib.phaseCache && !g_lib.antennaOrigin && !g_lib.groupOrigin;
}

class Lifecycle : public ::testing::Test {
protected:
    // ant_Uninitialize keeps the custom database flag, so the flag is set by hand. The environment
    // variable is already in place, since members are made before SetUp runs.
    void SetUp() override {
        ant_Uninitialize();
        ant_EnableCustomINI(1);
        mainFolder = MakeFolder(folder / "main");
        WriteFile(mainFolder + "/antenna.ini", kDatabase);
        mainPath = mainFolder + NativeSeparators("/antenna.ini");
        emptyFolder = MakeFolder(folder / "empty");
    }
    void TearDown() override {
        // The allocation failure is switched off first, so that a test which stopped early cannot
        // make the calls after it fail.
        plat_FailAllocation(0);
        ant_Uninitialize();
        ant_EnableCustomINI(1);
        ut_ResetLog();
    }
    TempFolder folder;
    std::string mainFolder, mainPath, emptyFolder;
    // No custom database unless a test names one.
    ScopedEnv noCustom{"GNSSANT_CUSTOM_DIR", "/nonexistent/gnssant"};
};

TEST_F(Lifecycle, FolderWithADatabaseBecomesReady) {
    ASSERT_EQ(ant_Initialize(mainFolder.c_str()), 0);
    EXPECT_EQ(ant_IsInitialized(), 1);
    EXPECT_EQ(g_lib.state, LIB_READY);
    EXPECT_TRUE(AllTablesExist());
    EXPECT_EQ(std::string(g_lib.databasePath[0]), mainPath);
    EXPECT_EQ(std::string(g_lib.currentDatabase), mainPath);
    EXPECT_EQ(g_lib.databaseCount, 1);

    // A folder given with its separator gets no second one.
    ASSERT_EQ(ant_Initialize((mainFolder + "/").c_str()), 0);
    EXPECT_EQ(std::string(g_lib.databasePath[0]), mainPath);
    // Null keeps the path.
    ASSERT_EQ(ant_Initialize(nullptr), 0);
    EXPECT_EQ(std::string(g_lib.databasePath[0]), mainPath);
}

TEST_F(Lifecycle, FolderWithoutADatabaseFails) {
    // Starting from a ready library shows that a failed call discards the old state as well.
    ASSERT_EQ(ant_Initialize(mainFolder.c_str()), 0);
    EXPECT_EQ(ant_Initialize(emptyFolder.c_str()), ANT_E_STATE);
    EXPECT_EQ(ant_IsInitialized(), 0);
    EXPECT_EQ(g_lib.state, LIB_NOT_INITIALISED);
    EXPECT_TRUE(NoTableExists());
    EXPECT_EQ(SelectAntennaDatabase("ANY"), -1);
    // The failed folder is now the main database: null does not bring back the old one.
    EXPECT_EQ(ant_Initialize(nullptr), ANT_E_STATE);
    EXPECT_EQ(ant_Initialize((folder / "does/not/exist").c_str()), ANT_E_STATE);
}

// A database that is no regular file is there, but reads as an empty
// database, at once: a FIFO would hold the open for ever, a link to /dev/zero
// would read without end.
TEST_F(Lifecycle, ADatabaseThatIsNoRegularFileReadsEmpty) {
#if defined(_WIN32)
    GTEST_SKIP() << "FIFOs and /dev/zero are POSIX's; on Windows the store's reads open disk files "
                    "only (ProfileDevices)";
#else
    const std::string path = emptyFolder + "/antenna.ini";
    for (bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "FIFO" : "link to /dev/zero");
        // Both rounds use the same path, so what the store has cached from one must not answer for
        // the other.
        prof_ReleaseCache();
        ASSERT_EQ(fifo ? mkfifo(path.c_str(), 0644) : symlink("/dev/zero", path.c_str()), 0);
        ASSERT_EQ(ant_Initialize(emptyFolder.c_str()), 0);
        uint16_t cursor = 0;
        char group[41];
        EXPECT_EQ(ant_GetNextAntennaGroup(&cursor, group),
                  ANT_E_ABSENT);  // no group list, as in an empty file
        EXPECT_EQ(ant_DatabaseReadOnly(), 1);
        EXPECT_EQ(ant_CreateAntennaGroup("Added"), ANT_E_WRITE);
        ant_Uninitialize();
        // mkfifo and symlink fail when the path exists, so it has to be free for the next round.
        ASSERT_EQ(unlink(path.c_str()), 0);
    }
#endif
}

// A relative folder is taken against the current folder at the call, and
// stays the same database when the current folder changes afterwards.
TEST_F(Lifecycle, RelativeFolderIsStoredAbsolute) {
    {
        ScopedCurrentFolder here(folder.path());
        ASSERT_EQ(ant_Initialize("main"), 0);
    }
    char absolute[LIB_PATH_SIZE];
    // An absolute path comes out of this call unchanged, so equal texts show that the stored path
    // was absolute already.
    ASSERT_EQ(plat_MakeAbsolute(g_lib.databasePath[0], absolute, sizeof absolute), 0);
    EXPECT_STREQ(g_lib.databasePath[0], absolute);
    EXPECT_EQ(std::string(g_lib.databasePath[0]), mainPath);
    ScopedCurrentFolder elsewhere(emptyFolder);
    EXPECT_EQ(ant_Initialize(nullptr), 0);
    EXPECT_EQ(ant_Initialize("main"), ANT_E_STATE);  // relative to the new current folder
}

// A path of 259 characters fits; one more and there is no database.
TEST_F(Lifecycle, FolderWithoutRoomForTheFileName) {
    const size_t fileName = strlen("/antenna.ini");
    std::string fitting = folder.path() + "/";
    // The file name part has 12 characters, which leaves 247 for the folder. With a temporary
    // folder of 20 characters and its separator, 226 letters are added.
    fitting += std::string(259 - fileName - fitting.size(), 'f');
    ASSERT_EQ(fitting.size() + fileName, 259u);
    MakeFolder(fitting);
    WriteFile(fitting + "/antenna.ini", kDatabase);
    ASSERT_EQ(ant_Initialize(fitting.c_str()), 0);
    EXPECT_EQ(std::string(g_lib.databasePath[0]), NativeSeparators(fitting + "/antenna.ini"));

    // This folder and its database really exist, so the length of 260 is the only reason to fail.
    // The stored path must then be empty, neither cut off nor the earlier one.
    std::string tooLong = fitting + "g";
    MakeFolder(tooLong);
    WriteFile(tooLong + "/antenna.ini", kDatabase);
    EXPECT_EQ(ant_Initialize(tooLong.c_str()), ANT_E_STATE);
    EXPECT_EQ(ant_IsInitialized(), 0);
    EXPECT_STREQ(g_lib.databasePath[0], "");
    std::string farTooLong = "/" + std::string(400, 'x');
    EXPECT_EQ(ant_Initialize(farTooLong.c_str()), ANT_E_STATE);
}

TEST_F(Lifecycle, CustomDatabaseFromItsVariable) {
    std::string customFolder = MakeFolder(folder / "custom");
    WriteFile(customFolder + "/antenna.ini", kDatabase);
    ScopedEnv custom("GNSSANT_CUSTOM_DIR", customFolder.c_str());
    ASSERT_EQ(ant_Initialize(mainFolder.c_str()), 0);
    EXPECT_EQ(g_lib.databaseCount, 2);
    EXPECT_EQ(std::string(g_lib.databasePath[1]), customFolder + NativeSeparators("/antenna.ini"));
    EXPECT_EQ(std::string(g_lib.currentDatabase), mainPath);

    ant_EnableCustomINI(0);
    EXPECT_EQ(ant_IsCustomINIEnabled(), 0);
    EXPECT_EQ(g_lib.databaseCount, 2);  // only the next initialisation sees it
    ASSERT_EQ(ant_Initialize(nullptr), 0);
    EXPECT_EQ(g_lib.databaseCount, 1);
    // The flag keeps the number it was given, and 5 serves as well as 1 to turn the custom
    // database on.
    ant_EnableCustomINI(5);
    EXPECT_EQ(ant_IsCustomINIEnabled(), 5);
    ASSERT_EQ(ant_Initialize(nullptr), 0);
    EXPECT_EQ(g_lib.databaseCount, 2);
}

TEST_F(Lifecycle, CustomDatabaseCountsOnlyWhenItsFileExists) {
    {
        ScopedEnv custom("GNSSANT_CUSTOM_DIR", emptyFolder.c_str());
        ASSERT_EQ(ant_Initialize(mainFolder.c_str()), 0);
        EXPECT_EQ(g_lib.databaseCount, 1);
    }
    {
        std::string customFolder = MakeFolder(folder / "rel");
        WriteFile(customFolder + "/antenna.ini", kDatabase);
        ScopedCurrentFolder here(folder.path());
        // A relative value is taken against the current folder and stored absolute, as for the
        // main folder.
        ScopedEnv custom("GNSSANT_CUSTOM_DIR", "rel");
        ASSERT_EQ(ant_Initialize(mainFolder.c_str()), 0);
        EXPECT_EQ(g_lib.databaseCount, 2);
        EXPECT_EQ(std::string(g_lib.databasePath[1]),
                  customFolder + NativeSeparators("/antenna.ini"));
    }
    {
        ScopedEnv custom("GNSSANT_CUSTOM_DIR", nullptr);
        // The usual places of a user's settings are taken away as well, so that the machine
        // running the test does not supply a custom database of its own.
        ScopedEnv xdg("XDG_CONFIG_HOME", nullptr);
        ScopedEnv home("HOME", nullptr);
        ScopedEnv appData("APPDATA", nullptr);
        ASSERT_EQ(ant_Initialize(mainFolder.c_str()), 0);
        EXPECT_EQ(g_lib.databaseCount, 1);
        EXPECT_STREQ(g_lib.databasePath[1], "");
    }
}

TEST_F(Lifecycle, SelectingTheDatabaseOfAnAntenna) {
    std::string customFolder = MakeFolder(folder / "custom");
    std::string customPath = customFolder + NativeSeparators("/antenna.ini");
    WriteFile(customPath, kDatabase);
    ScopedEnv custom("GNSSANT_CUSTOM_DIR", customFolder.c_str());

    // A marker text shows that a selection refused before initialisation leaves the current
    // database alone.
    snprintf(g_lib.currentDatabase, LIB_PATH_SIZE, "%s", "unchanged");
    EXPECT_EQ(SelectAntennaDatabase("ANY"), -1);
    EXPECT_STREQ(g_lib.currentDatabase, "unchanged");

    ASSERT_EQ(ant_Initialize(mainFolder.c_str()), 0);
    ASSERT_EQ(g_lib.databaseCount, 2);
    // The database text has no antennas, so the table is filled by hand. It maps an antenna's name
    // to the index of its database in databasePath.
    int32_t customIndex = 1, mainIndex = 0;
    ASSERT_EQ(
        ktab_Insert(g_lib.antennaOrigin, "CUSTOM ANT", &customIndex, sizeof customIndex, nullptr),
        0);
    ASSERT_EQ(ktab_Insert(g_lib.antennaOrigin, "MAIN ANT", &mainIndex, sizeof mainIndex, nullptr),
              0);

    EXPECT_EQ(SelectAntennaDatabase("custom ant"), 1);
    EXPECT_EQ(std::string(g_lib.currentDatabase), customPath);
    EXPECT_EQ(SelectAntennaDatabase("MAIN ANT"), 0);
    EXPECT_EQ(std::string(g_lib.currentDatabase), mainPath);
    // Going back to the custom database makes the next check count: an unknown name must switch to
    // the main one, which was already current before this line.
    EXPECT_EQ(SelectAntennaDatabase("CUSTOM ANT"), 1);
    EXPECT_EQ(SelectAntennaDatabase("NOBODY"), 0);
    EXPECT_EQ(std::string(g_lib.currentDatabase), mainPath);
}

TEST_F(Lifecycle, UninitializeClearsTheStateAndKeepsPathsFlagAndHighestType) {
    std::string customFolder = MakeFolder(folder / "custom");
    WriteFile(customFolder + "/antenna.ini", kDatabase);
    ScopedEnv custom("GNSSANT_CUSTOM_DIR", customFolder.c_str());
    ASSERT_EQ(ant_Initialize(mainFolder.c_str()), 0);
    // Filled nearly to the end, so that the comparison below proves the whole field is cleared and
    // not just its first character.
    memset(g_lib.activeSetName, 'x', sizeof g_lib.activeSetName - 1);
    g_lib.activeSetFound = 1;
    g_lib.setCount = 3;
    g_lib.highestType = 77;
    ant_EnableCustomINI(0);

    ant_Uninitialize();
    EXPECT_EQ(ant_IsInitialized(), 0);
    EXPECT_TRUE(NoTableExists());
    const char cleared[sizeof g_lib.activeSetName] = {};
    EXPECT_EQ(memcmp(g_lib.activeSetName, cleared, sizeof cleared), 0);
    EXPECT_EQ(g_lib.activeSetFound, 0);
    EXPECT_EQ(g_lib.setCount, 0);
    EXPECT_EQ(g_lib.databaseCount, 1);
    EXPECT_EQ(g_lib.highestType, 77);
    EXPECT_EQ(ant_IsCustomINIEnabled(), 0);
    EXPECT_EQ(std::string(g_lib.databasePath[0]), mainPath);
    EXPECT_EQ(std::string(g_lib.databasePath[1]), customFolder + NativeSeparators("/antenna.ini"));
    ant_Uninitialize();  // twice is harmless
    // This value outlives ant_Uninitialize, and the fixture does not reset it, so it is put back
    // here for the tests that follow.
    g_lib.highestType = 0;
}

// Each allocation of the seven tables fails in turn: initialisation fails,
// traces, and leaves nothing behind.
TEST_F(Lifecycle, TableThatCannotBeCreated) {
    std::string logFile = folder / "trace.log";
    ut_SetLogFile(logFile.c_str());
    // Round n makes the nth allocation fail. Initialisation must make at least 14 of them, on
    // average two for each of the seven tables, or the last rounds would succeed.
    for (long failing = 1; failing <= 14; ++failing) {
        plat_FailAllocation(failing);
        EXPECT_EQ(ant_Initialize(mainFolder.c_str()), ANT_E_STATE) << failing;
        plat_FailAllocation(0);
        EXPECT_EQ(ant_IsInitialized(), 0) << failing;
        EXPECT_TRUE(NoTableExists()) << failing;
    }
    ut_CloseLog();
    std::string traced = ReadFile(logFile);
    EXPECT_NE(traced.find("TRACE : Error at Line "), std::string::npos);
    // The trace names the source file, so moving that file changes this text.
    EXPECT_NE(traced.find(" in File (src/database/lifecycle.cpp)"), std::string::npos);
    EXPECT_EQ(ant_Initialize(mainFolder.c_str()), 0);
}

// Uses the exported functions only. The last initialisation is given null and still succeeds,
// because the main path survives ant_Uninitialize.
TEST_F(Lifecycle, TheStateMachineThroughTheExports) {
    EXPECT_EQ(ant_IsInitialized(), 0);
    ASSERT_EQ(ant_Initialize(mainFolder.c_str()), 0);
    EXPECT_EQ(ant_IsInitialized(), 1);
    ant_Uninitialize();
    EXPECT_EQ(ant_IsInitialized(), 0);
    EXPECT_EQ(ant_Initialize(nullptr), 0);
    EXPECT_EQ(ant_IsInitialized(), 1);
}

}  // namespace
