// The antenna index of an ANTEX file: loads through it give what the scan
// from the start of the file gives, in any order, after the file changes and
// after the RINEX-name index changes.
#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "corrections/antex_calibration.h"
#include "corrections/antex_index.h"
#include "corrections/antex_text.h"
#include "corrections/calibration_fixture.h"
#include "corrections/phase_table.h"
#include "corrections/phase_table_record.h"
#include "state/keyed_table.h"
#include "state/library.h"
#include "support/change_reports.h"
#include "support/temp_folder.h"

using antex_text::Block;
using antex_text::Entry;
using antex_text::Header;

namespace {

// Gives the file at `path` the modification time `modifiedNs` (nanoseconds, as
// in its identity). True when it could.
bool SetModificationTime(const std::string &path, int64_t modifiedNs) {
#if defined(_WIN32)
    HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const uint64_t ticks = static_cast<uint64_t>(modifiedNs) / 100;
    FILETIME time;
    time.dwLowDateTime = static_cast<DWORD>(ticks);
    time.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    const bool set = SetFileTime(file, nullptr, nullptr, &time) != 0;
    CloseHandle(file);
    return set;
#else
    struct timespec times[2] = {};
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(modifiedNs / 1000000000);
    times[1].tv_nsec = static_cast<long>(modifiedNs % 1000000000);
    return utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
#endif
}

struct Loaded {
    int result;
    AntPhaseTable table;
};

bool SameTable(const AntPhaseTable &a, const AntPhaseTable &b) {
    if (a.hasL2 != b.hasL2 || a.elevationMin != b.elevationMin ||
        a.elevationMax != b.elevationMax || a.elevationStep != b.elevationStep ||
        a.azimuthStep != b.azimuthStep ||
        std::memcmp(a.l1NominalOffset, b.l1NominalOffset, sizeof a.l1NominalOffset) != 0 ||
        std::memcmp(a.l2NominalOffset, b.l2NominalOffset, sizeof a.l2NominalOffset) != 0 ||
        (a.l1Grid == nullptr) != (b.l1Grid == nullptr) ||
        (a.l2Grid == nullptr) != (b.l2Grid == nullptr))
        return false;
    const size_t cells = static_cast<size_t>(corr_PhaseTableRows(a)) * corr_PhaseTableColumns(a);
    return (a.l1Grid == nullptr || std::memcmp(a.l1Grid, b.l1Grid, cells * sizeof(float)) == 0) &&
           (a.l2Grid == nullptr || std::memcmp(a.l2Grid, b.l2Grid, cells * sizeof(float)) == 0);
}

class AntexIndex : public CalibrationDatabase, public PhaseTableRecord {
protected:
    void TearDown() override {
        corr_ReleasePhaseTableGrids(&table);
        CalibrationDatabase::TearDown();
    }

    // The scan from the start and the load through the index, which must agree;
    // the table of the load stays in `table`.
    int Load(const std::string &path, const char *antenna, bool absolute = true) {
        corr_ReleasePhaseTableGrids(&table);
        FILE *file = plat_OpenText(path.c_str(), "r");
        EXPECT_NE(file, nullptr) << path;
        if (file == nullptr) return -100;
        AntPhaseTable scanned{};
        const int expected = corr_ScanAntexCalibration(file, &scanned, antenna, absolute);
        const int result = corr_LoadAntexCalibration(file, path.c_str(), &table, antenna, absolute);
        std::fclose(file);
        EXPECT_EQ(result, expected) << antenna;
        EXPECT_TRUE(SameTable(scanned, table)) << antenna;
        corr_ReleasePhaseTableGrids(&scanned);
        return result;
    }

    void Write(const std::string &text) { std::ofstream(path_, std::ios::binary) << text; }

    TempFolder folder_;
    std::string path_ = folder_ / "index.atx";
};

TEST_F(AntexIndex, ManyAntennasOfOneFileInAnyOrder) {
    const std::string file = CalibrationData("igs05_excerpt.atx");
    std::vector<const char *> antennas = {"TSADM",  "AOADMT", "TRMR8",     "ASH699L1",
                                          "SCAN_A", "HXCGX",  "AERAT_SPKE"};
    std::sort(antennas.begin(), antennas.end());
    int orders = 0;
    do {
        corr_DropAntexIndexes();
        for (const char *antenna : antennas) {
            Load(file, antenna, true);
            Load(file, antenna, false);
        }
        EXPECT_EQ(corr_AntexIndexCount(), 1);
    } while (std::next_permutation(antennas.begin(), antennas.end()) && ++orders < 40);
    // The last receiver antenna of the file, through the index.
    ASSERT_EQ(Load(file, "TRMR8"), ANTEX_SCAN_LOADED);
    EXPECT_FLOAT_EQ(L1(0, 18), 2.67f);
    EXPECT_EQ(Load(file, "HXCGX"), ANTEX_SCAN_NOT_FOUND);
    ExpectCleared();
}

TEST_F(AntexIndex, FileRewrittenWithTheSameSizeIsReadAnew) {
    const std::string type = "TESTANT A       NONE";
    Write(Header() + Entry(type, {Block("G01", 1), Block("G02", 2)}));
    ASSERT_EQ(Load(path_, "SCAN_A"), ANTEX_SCAN_LOADED);
    EXPECT_FLOAT_EQ(table.l1NominalOffset[0], 1.0f);

    // New values, the same size, a later modification time.
    plat_FileIdentity before{};
    ASSERT_EQ(plat_GetFileIdentity(path_.c_str(), &before), 0);
    Write(Header() + Entry(type, {Block("G01", 3), Block("G02", 4)}));
    ASSERT_TRUE(SetModificationTime(path_, before.modifiedNs + 2000000000));
    ASSERT_EQ(Load(path_, "SCAN_A"), ANTEX_SCAN_LOADED);
    EXPECT_FLOAT_EQ(table.l1NominalOffset[0], 3.0f);
    EXPECT_FLOAT_EQ(table.l2NominalOffset[0], 4.0f);
}

TEST_F(AntexIndex, EntriesMovedBehindAnUnchangedIdentity) {
    // Two entries change places; size and modification time stay as they were
    // (the change time does not), and the entry found where the index put it
    // shows the change either way.
    const std::string a = Entry("TESTANT A       NONE", {Block("G01", 1), Block("G02", 2)});
    const std::string b = Entry("TESTANT B       RADO", {Block("G01", 5), Block("G02", 6)});
    Write(Header() + b + a);
    ASSERT_EQ(Load(path_, "SCAN_A"), ANTEX_SCAN_LOADED);
    plat_FileIdentity before{};
    ASSERT_EQ(plat_GetFileIdentity(path_.c_str(), &before), 0);
    Write(Header() + a + b);
    ASSERT_TRUE(SetModificationTime(path_, before.modifiedNs));
    plat_FileIdentity after{};
    ASSERT_EQ(plat_GetFileIdentity(path_.c_str(), &after), 0);
    EXPECT_TRUE(after.size == before.size && after.modifiedNs == before.modifiedNs);
    ASSERT_EQ(Load(path_, "SCAN_A"), ANTEX_SCAN_LOADED);
    EXPECT_FLOAT_EQ(table.l1NominalOffset[0], 1.0f);
    ASSERT_EQ(Load(path_, "SCAN_B"), ANTEX_SCAN_LOADED);
    EXPECT_FLOAT_EQ(table.l1NominalOffset[0], 5.0f);
}

TEST_F(AntexIndex, RinexNameIndexChangedBetweenLoads) {
    Write(Header() + Entry("TESTANT A       NONE", {Block("G01", 1), Block("G02", 2)}));
    ASSERT_EQ(Load(path_, "SCAN_A"), ANTEX_SCAN_LOADED);
    EXPECT_EQ(Load(path_, "SCAN_B"), ANTEX_SCAN_NOT_FOUND);
    // "TESTANT A" now names SCAN_B.
    KeyedNode *node = ktab_Lookup(g_lib.rinexIndex, "TESTANT A", nullptr);
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(ktab_Remove(g_lib.rinexIndex, "TESTANT A", node), 0);
    ASSERT_EQ(ktab_Insert(g_lib.rinexIndex, "TESTANT A", "SCAN_B", 7, nullptr), 0);
    EXPECT_EQ(Load(path_, "SCAN_A"), ANTEX_SCAN_NOT_FOUND);
    ASSERT_EQ(Load(path_, "SCAN_B"), ANTEX_SCAN_LOADED);
    EXPECT_FLOAT_EQ(table.l1NominalOffset[0], 1.0f);
}

TEST_F(AntexIndex, HeaderOutcomesOfOddFiles) {
    // Relative values only, then absolute ones: the two kinds start their
    // search at different lines, and the second PCV line ends the first search.
    const std::string entry = Entry("TESTANT A       NONE", {Block("G01", 1), Block("G02", 2)});
    const std::string relative = antex_text::Line("R", "PCV TYPE / REFANT");
    const std::string absolute = antex_text::Line("A", "PCV TYPE / REFANT");
    for (const std::string &text :
         {relative + absolute + entry, relative + entry + absolute + entry, entry,
          relative + antex_text::Line("", "DAZI") + absolute + entry,
          antex_text::Line("X", "PCV TYPE / REFANT") + entry, std::string()}) {
        Write(text);
        corr_DropAntexIndexes();
        Load(path_, "SCAN_A", true);
        Load(path_, "SCAN_A", false);
        Load(path_, "SCAN_A", true);
    }
}

TEST_F(AntexIndex, AntennaNotInTheFileFallsBackToThePhaseTableReader) {
    // A phase table file named under the absolute set: no ANTEX entry, read as
    // a phase table file, the first time and again from the index.
    AntPhaseTable loaded{};
    ASSERT_EQ(ant_ReadPhaseTable("GRID90", &loaded), 0);
    EXPECT_EQ(loaded.azimuthStep, 90);
    ASSERT_EQ(ant_SetAntennaModel("IFE"), 0);  // empties the cache, keeps the index
    ASSERT_EQ(ant_ReadPhaseTable("GRID90", &loaded), 0);
    EXPECT_EQ(loaded.azimuthStep, 90);
    // An ANTEX file without the antenna is no phase table file either.
    EXPECT_EQ(Load(CalibrationData("extra_rcv.atx"), "TSADM"), ANTEX_SCAN_NOT_FOUND);
    EXPECT_EQ(Load(CalibrationData("extra_rcv.atx"), "TSADM"), ANTEX_SCAN_NOT_FOUND);
}

TEST_F(AntexIndex, LoadsThroughTheLibraryAndUninitialising) {
    for (const char *antenna : {"TRMR8", "TSADM", "AOADMT", "ASH699L1"}) {
        AntPhaseTable loaded{};
        ant_ReadPhaseTable(antenna, &loaded);
    }
    AntPhaseTable loaded{};
    ASSERT_EQ(ant_ReadPhaseTable("TRMR8", &loaded), 0);
    EXPECT_EQ(corr_AntexIndexCount(), 1);
    ant_Uninitialize();
    EXPECT_EQ(corr_AntexIndexCount(), 0);
}

// The indexes go with the phase table cache when a call finds the database
// changed on disk and builds its indexes again.
TEST_F(AntexIndex, DroppedWhenTheDatabaseIsReadAgain) {
    TempFolder folder;
    const std::string ini = ReadFile(CalibrationData("antenna.ini"));
    WriteFile(folder / "antenna.ini", ini);
    WriteFile(folder / "igs05_excerpt.atx", ReadFile(CalibrationData("igs05_excerpt.atx")));
    ASSERT_EQ(ant_Initialize(folder.path().c_str()), 0);
    AntPhaseTable loaded{};
    ASSERT_EQ(ant_ReadPhaseTable("TRMR8", &loaded), 0);
    EXPECT_EQ(corr_AntexIndexCount(), 1);
    char name[41];
    ASSERT_EQ(ant_GetNameByType(105, name), 0);  // unchanged: the index stays
    EXPECT_EQ(corr_AntexIndexCount(), 1);

    WriteFile(folder / "antenna.ini", ini + "\n; saved by another program\n");
    WaitForChangeReports();
    ASSERT_EQ(ant_GetNameByType(105, name), 0);  // finds the change, builds again
    EXPECT_EQ(corr_AntexIndexCount(), 0);
    ASSERT_EQ(ant_ReadPhaseTable("TRMR8", &loaded), 0);
    EXPECT_EQ(corr_AntexIndexCount(), 1);
    EXPECT_NE(loaded.l1Grid, nullptr);
}

// Loads after the first read the entry from the bytes the index keeps, without
// opening the file, as long as the file keeps its identity; a file changed in
// place, even with its size, is read afresh.
TEST_F(AntexIndex, TheKeptBytesFollowTheFile) {
    TempFolder folder;
    ScopedEnv calibrationFolder("GNSSANT_PCV_DIR", folder.path().c_str());
    std::filesystem::create_directories(folder / "antex");
    const std::string path = folder / "antex/galileo_only.atx";
    const std::string text = ReadFile(CalibrationData("antex/galileo_only.atx"));
    WriteFile(path, text);
    double neu[3];
    ASSERT_EQ(ant_GetFrequencyOffsetByName(neu, "GALILEO", "E01"), ANT_OK);
    EXPECT_NEAR(neu[2], 0.005, 1e-9);  // 55 mm, lowered by 50
    // The same identity: the cache emptied, the entry read again from the bytes.
    ASSERT_EQ(ant_SetAntennaModel("IFE"), ANT_OK);
    ASSERT_EQ(ant_GetFrequencyOffsetByName(neu, "GALILEO", "E05"), ANT_OK);
    EXPECT_NEAR(neu[2], 0.012, 1e-9);
    EXPECT_EQ(corr_AntexIndexCount(), 1);
    // The same size, another content and modification time.
    std::string changed = text;
    changed.replace(changed.find("     55.00"), 10, "     56.00");
    WriteFile(path, changed);
    plat_FileIdentity identity{};
    ASSERT_EQ(plat_GetFileIdentity(path.c_str(), &identity), 0);
    ASSERT_TRUE(SetModificationTime(path, identity.modifiedNs + 1000000000));
    ASSERT_EQ(ant_SetAntennaModel("IFE"), ANT_OK);
    ASSERT_EQ(ant_GetFrequencyOffsetByName(neu, "GALILEO", "E01"), ANT_OK);
    EXPECT_NEAR(neu[2], 0.006, 1e-9);
}

}  // namespace
