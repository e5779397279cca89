// Loading calibrations through the API: the cache, the active model, the file
// resolution, the checks and the verifications.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "corrections/calibration_fixture.h"
#include "corrections/phase_table_record.h"
#include "database/calibration_file.h"
#include "diagnostics/log.h"
#include "platform/failure_injection.h"
#include "state/keyed_table.h"
#include "state/library.h"
#include "state/phase_cache.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// A recognisable non-zero fill lets a test tell three outcomes of a failed load apart: a record
// left alone still matches the pattern, a cleared one is all zero, and a partly written one is
// neither.
AntPhaseTable Garbage() {
    AntPhaseTable table;
    std::memset(&table, 0x5A, sizeof table);
    return table;
}

// Compares the whole record with a fresh fill, so a single field written by the call under test
// makes it false.
bool IsGarbage(const AntPhaseTable &table) {
    AntPhaseTable garbage = Garbage();
    return std::memcmp(&garbage, &table, sizeof garbage) == 0;
}

using PhaseTables = CalibrationDatabase;

// The cache key ignores case. Equal grid pointers, not merely equal values, show that the second
// read took the cached grids instead of loading its own.
TEST_F(PhaseTables, SecondLoadInAnotherCaseSharesTheCachedGrids) {
    AntPhaseTable first{}, second{};
    ASSERT_EQ(ant_ReadPhaseTable("AOADMT", &first), 0);
    ASSERT_EQ(ant_ReadPhaseTable("aoadmt", &second), 0);
    EXPECT_EQ(first.l1Grid, second.l1Grid);
    EXPECT_EQ(first.l2Grid, second.l2Grid);
    EXPECT_EQ(std::memcmp(&first, &second, sizeof first), 0);
    // The RINEX method (0.05 m) has lowered the up offsets of the file.
    EXPECT_NEAR(first.l1NominalOffset[2], 41.24f, 1e-4);
    EXPECT_NEAR(first.l2NominalOffset[2], 70.06f, 1e-4);
}

// Looks into the cache directly, without the loading that ant_ReadPhaseTable does on a miss, so a
// false result means the entry is really gone.
TEST_F(PhaseTables, RepeatedLookupsFollowTheCache) {
    AntPhaseTable first{}, again{};
    ASSERT_EQ(ant_ReadPhaseTable("AOADMT", &first), 0);
    ASSERT_TRUE(state_LookupPhaseTable("AOADMT", &again));
    // The repeat asks for the same key straight after a hit. An answer remembered from the last
    // look-up would pass here, but must not outlive the removal below.
    ASSERT_TRUE(state_LookupPhaseTable("AOADMT", &again));
    EXPECT_EQ(std::memcmp(&first, &again, sizeof first), 0);
    // Removed from the cache, or the cache emptied: no longer found.
    state_RemovePhaseTable("AOADMT");
    EXPECT_FALSE(state_LookupPhaseTable("AOADMT", &again));
    // Reading again puts the table back, so that the next miss can only come from the model
    // selection.
    ASSERT_EQ(ant_ReadPhaseTable("AOADMT", &first), 0);
    ASSERT_TRUE(state_LookupPhaseTable("AOADMT", &again));
    // Selecting the model that is already active still empties the cache.
    ASSERT_EQ(ant_SetAntennaModel("IFE"), 0);
    EXPECT_FALSE(state_LookupPhaseTable("AOADMT", &again));
    // A correction by code after the code index changed.
    double correction = 0.0;
    // The first query succeeds and so gives the library a chance to remember what "AO" led to.
    // Once the node is taken out of the code index, the same query must fail rather than answer
    // from that earlier result.
    ASSERT_EQ(ant_GetPhaseCorrectionByCode(&correction, 45.0, 0.0, "AO", 1), 0);
    KeyedNode *node = ktab_Lookup(g_lib.codeIndex, "AO", nullptr);
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(ktab_Remove(g_lib.codeIndex, "AO", node), 0);
    EXPECT_EQ(ant_GetPhaseCorrectionByCode(&correction, 45.0, 0.0, "AO", 1), ANT_E_NO_ANTENNA);
}

// Separates the failures by what they do to the caller's record. An antenna whose section names no
// file gets ANT_E_ABSENT and a cleared record, while an unknown antenna or a file that does not
// open leaves the record as it was.
TEST_F(PhaseTables, MissingKeyMissingSectionMissingFile) {
    AntPhaseTable table = Garbage();
    EXPECT_EQ(ant_ReadPhaseTable("NOFILE", &table), ANT_E_ABSENT);
    EXPECT_TRUE(IsCleared(table));
    // The record is filled again because the previous call cleared it; without this the next check
    // would pass even if the call wrote nothing.
    table = Garbage();
    EXPECT_EQ(ant_ReadPhaseTable("BLANKFILE", &table), ANT_E_ABSENT);
    EXPECT_TRUE(IsCleared(table));
    // Neither a section nor a file that can be opened touches the record.
    table = Garbage();
    EXPECT_EQ(ant_ReadPhaseTable("NO_SUCH_ANTENNA", &table), ANT_E_NO_ANTENNA);
    EXPECT_TRUE(IsGarbage(table));
    EXPECT_EQ(ant_ReadPhaseTable("MISSINGFILE", &table), ANT_E_CALIBRATION);
    EXPECT_TRUE(IsGarbage(table));
}

// The two failures return different codes, and the log has to say at which step each one stopped:
// at the calibration key, or at the opening of the file.
TEST_F(PhaseTables, AFailedLoadLeavesItsStepInTheTrace) {
    TempFolder logs;
    const std::string log = logs / "trace.log";
    ut_ResetLog();
    ut_SetLogFile(log.c_str());
    AntPhaseTable table{};
    EXPECT_EQ(ant_ReadPhaseTable("NOFILE", &table), ANT_E_ABSENT);
    EXPECT_EQ(ant_ReadPhaseTable("MISSINGFILE", &table), ANT_E_CALIBRATION);
    // The log is closed before it is read back, so that what was written to it is complete in the
    // file.
    ut_CloseLog();
    const std::string traced = ReadFile(log);
    ut_ResetLog();
    EXPECT_NE(
        traced.find("calibration of NOFILE: calibration key: no file named in the active set"),
        std::string::npos)
        << traced;
    EXPECT_NE(traced.find("calibration of MISSINGFILE: file: cannot be found or opened"),
              std::string::npos)
        << traced;
}

// A calibration file that is no regular file cannot be opened: a FIFO would
// hold the read for ever, a link to /dev/zero would never end.
TEST_F(PhaseTables, AFileThatIsNoRegularFileCannotBeOpened) {
#if defined(_WIN32)
    GTEST_SKIP() << "FIFOs and /dev/zero are POSIX's; device names on Windows: "
                    "AttributeWriting.ACalibrationFileNameThatNamesNoRegularFileDoesNotOpen";
#else
    TempFolder folder;
    ScopedEnv calibrationFolder("GNSSANT_PCV_DIR", folder.path().c_str());
    const std::string file = folder / "no_such_file.atx";
    // MISSINGFILE names no_such_file.atx, so the FIFO takes that very name. Opening a FIFO for
    // reading normally waits for a writer, and none ever comes here; the call has to return with
    // an error instead.
    ASSERT_EQ(mkfifo(file.c_str(), 0644), 0);
    AntPhaseTable table = Garbage();
    EXPECT_EQ(ant_ReadPhaseTable("MISSINGFILE", &table), ANT_E_CALIBRATION);
    // The FIFO must go first, since symlink fails when the name already exists.
    ASSERT_EQ(unlink(file.c_str()), 0);
    // The link itself has an ordinary name, so the kind of file has to be judged by what the link
    // leads to.
    ASSERT_EQ(symlink("/dev/zero", file.c_str()), 0);
    EXPECT_EQ(ant_ReadPhaseTable("MISSINGFILE", &table), ANT_E_CALIBRATION);
    EXPECT_EQ(ant_CheckAntennaPhaseTable("MISSINGFILE"), ANT_E_CALIBRATION);
#endif
}

// These files fail after they have been opened, so the record comes back cleared, unlike that of a
// file which could not be opened.
TEST_F(PhaseTables, FilesThatCannotBeLoadedLeaveAClearedRecord) {
    for (const char *antenna : {"ANNMB", "AERAT_SPKE"}) {
        // Filled anew for each antenna, so that the second one cannot pass on the record the first
        // one cleared.
        AntPhaseTable table = Garbage();
        EXPECT_EQ(ant_ReadPhaseTable(antenna, &table), ANT_E_CALIBRATION) << antenna;
        EXPECT_TRUE(IsCleared(table)) << antenna;
    }
}

// A file refused as ANTEX gets a second try as a phase table file. ANT_E_CALIBRATION comes only
// when neither reading accepts it.
TEST_F(PhaseTables, FileTheAntexScanRejectsIsReadAsPhaseTableFile) {
    AntPhaseTable table{};
    ASSERT_EQ(ant_ReadPhaseTable("GRID90", &table), 0);
    EXPECT_EQ(table.azimuthStep, 90);
    // An azimuth step of 90 gives 360 / 90 + 1 = 5 columns, so row 1, column 2 is element 7 of the
    // row-by-row grid.
    EXPECT_EQ(table.l1Grid[1 * 5 + 2], 210.0f);  // elevation 30, azimuth 180
    EXPECT_FLOAT_EQ(table.l1NominalOffset[2], 60.0f);
}

// Reading and checking differ: a table of offsets alone loads with status 0, yet the check refuses
// it because there is no grid to take variations from. The check by type has to agree with the one
// by name.
TEST_F(PhaseTables, CheckNeedsAGrid) {
    AntPhaseTable table{};
    EXPECT_EQ(ant_ReadPhaseTable("OFFSONLY", &table), 0);
    EXPECT_EQ(ant_CheckAntennaPhaseTable("OFFSONLY"), ANT_E_CALIBRATION);
    EXPECT_EQ(ant_CheckAntennaPhaseTableByType(202), ANT_E_CALIBRATION);
    EXPECT_EQ(ant_CheckAntennaPhaseTable("AOADMT"), 0);
    EXPECT_EQ(ant_CheckAntennaPhaseTableByType(101), 0);
    EXPECT_EQ(ant_CheckAntennaPhaseTableByType(999), ANT_E_NO_ANTENNA);
    EXPECT_EQ(ant_CheckAntennaPhaseTable("NOFILE"), ANT_E_ABSENT);
    EXPECT_EQ(ant_CheckAntennaPhaseTable("ANNMB"), ANT_E_CALIBRATION);
    // A single-frequency calibration has its grid.
    EXPECT_EQ(ant_CheckAntennaPhaseTable("ASH699L1"), 0);
    EXPECT_EQ(ant_CheckAntennaPhaseTable(nullptr), ANT_E_ARGUMENT);
}

// The cache is keyed by antenna while the file depends on the active set, so each selection has to
// drop the tables read under the previous one.
TEST_F(PhaseTables, SelectingAModelRereadsUnderTheNewSet) {
    // Room for the 20 characters of a model name and the terminating null.
    char model[21];
    ASSERT_EQ(ant_GetAntennaModel(model), 0);
    EXPECT_STREQ(model, "IFE");
    AntPhaseTable table{};
    ASSERT_EQ(ant_ReadPhaseTable("TSADM", &table), 0);

    // NGS asks for relative calibrations: the same absolute file now fails.
    ASSERT_EQ(ant_SetAntennaModel("NGS"), 0);
    ASSERT_EQ(ant_GetAntennaModel(model), 0);
    EXPECT_STREQ(model, "NGS");
    // Had the cached table survived the change of model, this would return 0.
    EXPECT_EQ(ant_ReadPhaseTable("TSADM", &table), ANT_E_CALIBRATION);

    // REL names a phase table file for GRID90.
    ASSERT_EQ(ant_SetAntennaModel("REL"), 0);
    ASSERT_EQ(ant_ReadPhaseTable("GRID90", &table), 0);
    EXPECT_EQ(table.hasL2, 1);

    // A set whose name is longer than 20 characters stays usable.
    ASSERT_EQ(ant_SetAntennaModel("WIDE"), 0);
    ASSERT_EQ(ant_GetAntennaModel(model), 0);
    EXPECT_STREQ(model, "WIDE");
    ASSERT_EQ(ant_ReadPhaseTable("GRID90", &table), 0);
    // A step of 0 means a single column, values by elevation only. It also shows that WIDE led to
    // another table than the one GRID90 gave under REL.
    EXPECT_EQ(table.azimuthStep, 0);
    EXPECT_EQ(table.elevationStep, 5);
}

TEST_F(PhaseTables, OnlyTheModelIFEAsksForAbsoluteCalibrations) {
    // A relative ANTEX file: refused by the absolute set, and then not a
    // phase table file either; taken by any other model.
    AntPhaseTable table{};
    // IFE is the model in force when the test starts, so no selection is needed before this read.
    EXPECT_EQ(ant_ReadPhaseTable("SCAN_A", &table), ANT_E_CALIBRATION);
    ASSERT_EQ(ant_SetAntennaModel("SCAN"), 0);
    ASSERT_EQ(ant_ReadPhaseTable("SCAN_A", &table), 0);
    EXPECT_EQ(table.elevationMin, 80);
    EXPECT_FLOAT_EQ(table.l1Grid[0], -2.0f);
}

// A refused selection must change nothing. The name is looked for first, and only a match may
// empty the cache and switch the set.
TEST_F(PhaseTables, UnknownModelKeepsTheSetAndTheCache) {
    AntPhaseTable before{}, after{};
    ASSERT_EQ(ant_ReadPhaseTable("AOADMT", &before), 0);
    EXPECT_EQ(ant_SetAntennaModel("ife"), ANT_E_ABSENT);  // case matters
    EXPECT_EQ(ant_SetAntennaModel("NONE"), ANT_E_ABSENT);
    char model[21];
    ASSERT_EQ(ant_GetAntennaModel(model), 0);
    EXPECT_STREQ(model, "IFE");
    ASSERT_EQ(ant_ReadPhaseTable("AOADMT", &after), 0);
    // The same grid pointer means the table came from the cache, which the two refused selections
    // therefore left alone.
    EXPECT_EQ(before.l1Grid, after.l1Grid);
}

// The four ways to name an antenna lead to the same load and so must return the same statuses: 0,
// ANT_E_CALIBRATION for a file that does not load, ANT_E_ABSENT where no file is named, and
// ANT_E_NO_ANTENNA for a key that is not known.
TEST_F(PhaseTables, VerifyByNameTypeCodeAndRinexName) {
    EXPECT_EQ(ant_VerifyAntennaPhaseModelByName("AOADMT"), 0);
    EXPECT_EQ(ant_VerifyAntennaPhaseModelByType(102), 0);
    EXPECT_EQ(ant_VerifyAntennaPhaseModelByCode("ao"), 0);
    // A full RINEX name has the antenna padded to 16 characters and then a four-character radome.
    // The next line shows that the short form in lower case finds it too.
    EXPECT_EQ(ant_VerifyAntennaPhaseModelByRINEXName("AOAD/M_T        NONE"), 0);
    EXPECT_EQ(ant_VerifyAntennaPhaseModelByRINEXName("aoad/m_t"), 0);
    EXPECT_EQ(ant_VerifyAntennaPhaseModelByName("ANNMB"), ANT_E_CALIBRATION);
    EXPECT_EQ(ant_VerifyAntennaPhaseModelByType(109), ANT_E_CALIBRATION);
    EXPECT_EQ(ant_VerifyAntennaPhaseModelByType(108), 0);  // single-frequency
    EXPECT_EQ(ant_VerifyAntennaPhaseModelByCode("NF"), ANT_E_ABSENT);
    EXPECT_EQ(ant_VerifyAntennaPhaseModelByRINEXName("ASH700699.L1    NONE"), 0);
    EXPECT_EQ(ant_VerifyAntennaPhaseModelByRINEXName("ANN_MB_00_C"), ANT_E_CALIBRATION);
    EXPECT_EQ(ant_VerifyAntennaPhaseModelByName("NO_SUCH_ANTENNA"), ANT_E_NO_ANTENNA);
    EXPECT_EQ(ant_VerifyAntennaPhaseModelByType(999), ANT_E_NO_ANTENNA);
    EXPECT_EQ(ant_VerifyAntennaPhaseModelByCode("ZZ"), ANT_E_NO_ANTENNA);
    EXPECT_EQ(ant_VerifyAntennaPhaseModelByRINEXName("NO SUCH ANTENNA"), ANT_E_NO_ANTENNA);
    EXPECT_EQ(ant_VerifyAntennaPhaseModelByName(nullptr), ANT_E_ARGUMENT);
    EXPECT_EQ(ant_VerifyAntennaPhaseModelByCode(nullptr), ANT_E_ARGUMENT);
    EXPECT_EQ(ant_VerifyAntennaPhaseModelByRINEXName(nullptr), ANT_E_ARGUMENT);
    // A verification leaves the table in the cache.
    AntPhaseTable a{}, b{};
    ASSERT_EQ(ant_ReadPhaseTable("AOADMT", &a), 0);
    // The verification comes between two reads. Had it dropped or replaced the cached table, the
    // second read would return another grid pointer.
    ASSERT_EQ(ant_VerifyAntennaPhaseModelByType(102), 0);
    ASSERT_EQ(ant_ReadPhaseTable("AOADMT", &b), 0);
    EXPECT_EQ(a.l1Grid, b.l1Grid);
}

// Null arguments are tried while the library is initialised, so that ANT_E_ARGUMENT cannot be
// mistaken for a state error. The second half passes valid arguments for the same reason, and each
// call must then answer ANT_E_STATE.
TEST_F(PhaseTables, ArgumentsAndState) {
    AntPhaseTable table{};
    char model[21];
    EXPECT_EQ(ant_ReadPhaseTable(nullptr, &table), ANT_E_ARGUMENT);
    EXPECT_EQ(ant_ReadPhaseTable("AOADMT", nullptr), ANT_E_ARGUMENT);
    EXPECT_EQ(ant_SetAntennaModel(nullptr), ANT_E_ARGUMENT);
    EXPECT_EQ(ant_GetAntennaModel(nullptr), ANT_E_ARGUMENT);
    ant_Uninitialize();
    EXPECT_EQ(ant_ReadPhaseTable("AOADMT", &table), ANT_E_STATE);
    EXPECT_EQ(ant_CheckAntennaPhaseTable("AOADMT"), ANT_E_STATE);
    EXPECT_EQ(ant_CheckAntennaPhaseTableByType(102), ANT_E_STATE);
    EXPECT_EQ(ant_SetAntennaModel("IFE"), ANT_E_STATE);
    EXPECT_EQ(ant_GetAntennaModel(model), ANT_E_STATE);
    EXPECT_EQ(ant_VerifyAntennaPhaseModelByName("AOADMT"), ANT_E_STATE);
    EXPECT_EQ(ant_VerifyAntennaPhaseModelByType(102), ANT_E_STATE);
    EXPECT_EQ(ant_VerifyAntennaPhaseModelByCode("AO"), ANT_E_STATE);
    EXPECT_EQ(ant_VerifyAntennaPhaseModelByRINEXName("AOAD/M_T"), ANT_E_STATE);
}

TEST_F(PhaseTables, AllocationFailureLeavesNoGridBehind) {
    // Fail each allocation of a first load in turn: the grids, the cache entry.
    bool failedSome = false;
    // Once `which` is beyond the number of allocations a load makes, the load simply succeeds, so
    // the loop need not know that number.
    for (long which = 1; which <= 12; ++which) {
        ASSERT_EQ(ant_SetAntennaModel("IFE"), 0);  // empties the cache
        AntPhaseTable table = Garbage();
        plat_FailAllocation(which);
        int status = ant_ReadPhaseTable("AOADMT", &table);
        // Injection is switched off before the checks, so that a failure still pending cannot hit
        // the second load.
        plat_FailAllocation(0);
        if (status != 0) {
            failedSome = true;
            EXPECT_EQ(status, ANT_E_CALIBRATION) << which;
            EXPECT_TRUE(IsCleared(table)) << which;
        }
        // Whatever failed before, the next load works.
        EXPECT_EQ(ant_ReadPhaseTable("AOADMT", &table), 0) << which;
    }
    // Guards against an empty pass: if no allocation had been made to fail, the checks inside the
    // branch above would never have run.
    EXPECT_TRUE(failedSome);
}

TEST_F(PhaseTables, CacheThatCannotBeRecreated) {
    AntPhaseTable table{};
    ASSERT_EQ(ant_ReadPhaseTable("AOADMT", &table), 0);
    // The next allocation is the one that rebuilds the cache during the selection, so the old
    // cache is gone and no new one takes its place.
    plat_FailAllocation(1);
    EXPECT_EQ(ant_SetAntennaModel("REL"), ANT_E_STATE);
    plat_FailAllocation(0);
    // Without a cache a table loads but cannot be kept.
    EXPECT_EQ(ant_ReadPhaseTable("GRID90", &table), ANT_E_CALIBRATION);
    // A table that cannot be kept is not handed out either: the caller gets the error and no grid
    // pointers.
    EXPECT_TRUE(IsCleared(table));
    // The next selection builds a new cache.
    ASSERT_EQ(ant_SetAntennaModel("REL"), 0);
    EXPECT_EQ(ant_ReadPhaseTable("GRID90", &table), 0);
}

// Databases and calibration folders written into a temporary folder.
class CalibrationFolders : public ::testing::Test {
protected:
    // Clears what could lead a look-up elsewhere, so that the tests see only the folders they
    // write themselves.
    void SetUp() override {
        ASSERT_FALSE(temp.path().empty());
        unsetenv("GNSSANT_PCV_DIR");
        ant_EnableCustomINI(0);
    }
    // The library is shut down before the settings go back, so no state from this test's folder
    // reaches the next one.
    void TearDown() override {
        ant_Uninitialize();
        ant_EnableCustomINI(1);
        unsetenv("GNSSANT_PCV_DIR");
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the library opens the file.
    static void Write(const fs::path &path, const std::string &text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    static void CopyFixture(const std::string &name, const fs::path &to) {
        fs::create_directories(to.parent_path());
        fs::copy_file(CalibrationData(name), to, fs::copy_options::overwrite_existing);
    }
    // Has to stay above `root`: members are initialised in the order of declaration, and `root`
    // takes its value from temp.path().
    TempFolder temp;
    fs::path root = temp.path();
};

TEST_F(CalibrationFolders, FileIsReadOnlyOnce) {
    CopyFixture("antenna.ini", root / "antenna.ini");
    CopyFixture("igs05_excerpt.atx", root / "igs05_excerpt.atx");
    ASSERT_EQ(ant_Initialize(root.string().c_str()), 0);
    AntPhaseTable first{}, second{};
    ASSERT_EQ(ant_ReadPhaseTable("AOADMT", &first), 0);
    // With the file gone, only the cache can answer the next read, and it must do so for a name in
    // another case.
    fs::remove(root / "igs05_excerpt.atx");
    ASSERT_EQ(ant_ReadPhaseTable("AoAdMt", &second), 0);
    EXPECT_EQ(first.l1Grid, second.l1Grid);
    // A new model empties the cache: now the file is missing.
    ASSERT_EQ(ant_SetAntennaModel("IFE"), 0);
    EXPECT_EQ(ant_ReadPhaseTable("AOADMT", &second), ANT_E_CALIBRATION);
}

TEST_F(CalibrationFolders, CalibrationFolderComesFirst) {
    CopyFixture("antenna.ini", root / "db" / "antenna.ini");
    // MISSINGFILE names no_such_file.atx, which only the calibration folder has.
    CopyFixture("tables/offsets_only.tbl", root / "pcv" / "no_such_file.atx");
    setenv("GNSSANT_PCV_DIR", (root / "pcv").string().c_str(), 1);
    ASSERT_EQ(ant_Initialize((root / "db").string().c_str()), 0);
    AntPhaseTable table{};
    // The database folder has no such file, so a successful load proves that the calibration
    // folder was searched.
    ASSERT_EQ(ant_ReadPhaseTable("MISSINGFILE", &table), 0);
    EXPECT_FLOAT_EQ(table.l1NominalOffset[2], 62.3f);
    // A name the calibration folder lacks is looked for beside the database.
    char path[LIB_PATH_SIZE];
    // Neither folder holds this file. Resolving still returns 0 with the path beside the database,
    // so status 0 does not mean that the file exists; the opening finds that out.
    ASSERT_EQ(db_ResolveCalibrationPath("tables/grid_90.tbl", path, sizeof path), 0);
    EXPECT_EQ(fs::path(path), root / "db" / "tables" / "grid_90.tbl");
    EXPECT_EQ(OpenCalibrationFile(nullptr, "r"), nullptr);
    EXPECT_EQ(OpenCalibrationFile("x", nullptr), nullptr);
}

TEST_F(CalibrationFolders, PathBeyond259CharactersCountsAsMissing) {
    // A database folder of about 230 characters: room for "antenna.ini" but
    // not for a 39-character file name.
    fs::path folder = root;
    while (folder.string().size() < 230) folder /= "deeper";
    const std::string name = "a_calibration_file_name_of_39_chars.atx";
    ASSERT_EQ(name.size(), 39u);
    // The smallest database that loads an antenna: a group lists the antenna's section, Set1 pairs
    // the model REL with the key PCV_REL, and that key in the section names the file.
    std::string database =
        "[AntennaGroup]\nGroup1=G\n[G]\nAnt1=LONG\n"
        "[PhaseCorrTables]\nActive=Set1\nSet1=REL,PCV_REL\n"
        "[LONG]\nType=1\nPCV_REL=" +
        name + "\n";
    Write(folder / "antenna.ini", database);
    // The file does exist, so the failure below can only come from the length of its path.
    CopyFixture("tables/offsets_only.tbl", folder / name);
    // These two lengths are what the test rests on; with an unusually long temporary folder it
    // stops here instead of failing for a wrong reason.
    ASSERT_LT((folder / "antenna.ini").string().size(), 260u);
    ASSERT_GT((folder / name).string().size(), 259u);
    ASSERT_EQ(ant_Initialize(folder.string().c_str()), 0);
    AntPhaseTable table = Garbage();
    EXPECT_EQ(ant_ReadPhaseTable("LONG", &table), ANT_E_CALIBRATION);
    // Untouched, as for a file that is not there: the path is refused before anything is written
    // to the record.
    EXPECT_TRUE(IsGarbage(table));
}

TEST_F(CalibrationFolders, NoSetCarriesTheActiveName) {
    // No Active entry: the active name is PhaseCorrTable, which no set has.
    Write(root / "antenna.ini",
          "[AntennaGroup]\nGroup1=G\n[G]\nAnt1=A\n"
          "[PhaseCorrTables]\nSet1=REL,PCV_REL\n"
          "[A]\nType=1\nPhaseCorrTable=offsets_only.tbl\nPCV_REL=offsets_only.tbl\n");
    CopyFixture("tables/offsets_only.tbl", root / "offsets_only.tbl");
    ASSERT_EQ(ant_Initialize(root.string().c_str()), 0);
    char model[21];
    // The database initialises all the same; it is the question for the model that fails, as there
    // is no set to take its name from.
    EXPECT_EQ(ant_GetAntennaModel(model), ANT_E_ABSENT);
    AntPhaseTable table = Garbage();
    EXPECT_EQ(ant_ReadPhaseTable("A", &table), ANT_E_CALIBRATION);
    // Cleared rather than untouched, in contrast to a file that cannot be opened.
    EXPECT_TRUE(IsCleared(table));
    // Selecting the set by its model makes the file loadable.
    ASSERT_EQ(ant_SetAntennaModel("REL"), 0);
    EXPECT_EQ(ant_ReadPhaseTable("A", &table), 0);
}

}  // namespace
