// The ANTEX scan: which entry it takes, how it fills the table, and where it
// gives up; the reduction by the RINEX method.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "corrections/antex_calibration.h"
#include "corrections/calibration_fixture.h"
#include "corrections/phase_table.h"
#include "corrections/phase_table_record.h"
#include "platform/failure_injection.h"

namespace {

class AntexScan : public CalibrationDatabase, public PhaseTableRecord {
protected:
    void TearDown() override {
        corr_ReleasePhaseTableGrids(&table);
        CalibrationDatabase::TearDown();
    }

    int Scan(const std::string &file, const char *antenna, bool absolute = true) {
        corr_ReleasePhaseTableGrids(&table);
        // The scan fixtures live under antex/, the real files beside the database.
        std::string path =
            file.rfind("scan_", 0) == 0 ? CalibrationData("antex/" + file) : CalibrationData(file);
        FILE *stream = plat_OpenText(path.c_str(), "r");
        EXPECT_NE(stream, nullptr) << path;
        if (stream == nullptr) return -100;
        int result = corr_ScanAntexCalibration(stream, &table, antenna, absolute);
        std::fclose(stream);
        return result;
    }
};

TEST_F(AntexScan, ElevationOnlyEntryIsStoredByRisingElevation) {
    // NOAZI 0.0, -1.2, -2.0 for zenith 0, 5, 10.
    ASSERT_EQ(Scan("scan_basic.atx", "SCAN_A"), ANTEX_SCAN_LOADED);
    EXPECT_EQ(table.elevationMin, 80);
    EXPECT_EQ(table.elevationMax, 90);
    EXPECT_EQ(table.elevationStep, 5);
    EXPECT_EQ(table.azimuthStep, 0);
    EXPECT_EQ(table.hasL2, 1);
    EXPECT_FLOAT_EQ(table.l1Grid[0], -2.0f);
    EXPECT_FLOAT_EQ(table.l1Grid[1], -1.2f);
    EXPECT_FLOAT_EQ(table.l1Grid[2], 0.0f);
    EXPECT_FLOAT_EQ(table.l2Grid[0], -1.5f);
    EXPECT_FLOAT_EQ(table.l1NominalOffset[2], 62.3f);
    EXPECT_FLOAT_EQ(table.l2NominalOffset[0], 3.0f);
}

TEST_F(AntexScan, EntriesOfOtherAntennasArePassedOver) {
    // The first entry maps to SCAN_B, the second to no antenna at all.
    ASSERT_EQ(Scan("scan_basic.atx", "SCAN_B"), ANTEX_SCAN_LOADED);
    EXPECT_FLOAT_EQ(table.l1NominalOffset[2], 90.0f);
    ASSERT_EQ(Scan("scan_basic.atx", "SCAN_A"), ANTEX_SCAN_LOADED);
    EXPECT_FLOAT_EQ(table.l1NominalOffset[2], 62.3f);
}

TEST_F(AntexScan, AntennaNotInTheFile) {
    EXPECT_EQ(Scan("scan_basic.atx", "SCAN_SN"), ANTEX_SCAN_NOT_FOUND);
    ExpectCleared();
    // The database name must match with its case.
    EXPECT_EQ(Scan("scan_basic.atx", "scan_a"), ANTEX_SCAN_NOT_FOUND);
    ExpectCleared();
}

TEST_F(AntexScan, AbsoluteOrRelativeCalibrations) {
    // A relative file is refused at its first antenna when absolute values are asked for.
    EXPECT_EQ(Scan("scan_relative.atx", "SCAN_A", true), ANTEX_SCAN_FAILED);
    ExpectCleared();
    EXPECT_EQ(Scan("scan_relative.atx", "SCAN_A", false), ANTEX_SCAN_LOADED);
    EXPECT_EQ(Scan("scan_basic.atx", "SCAN_A", false), ANTEX_SCAN_FAILED);
    ExpectCleared();
}

TEST_F(AntexScan, AzimuthRowsFillOneColumnEach) {
    ASSERT_EQ(Scan("scan_azimuth.atx", "SCAN_A"), ANTEX_SCAN_LOADED);
    EXPECT_EQ(table.azimuthStep, 120);
    ASSERT_EQ(corr_PhaseTableRows(table), 3);
    ASSERT_EQ(corr_PhaseTableColumns(table), 4);
    // value = azimuth / 10 + zenith / 100; row 0 is zenith 10.
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 3; ++row) {
            float expected =
                12.0f * static_cast<float>(column) + static_cast<float>(10 - 5 * row) / 100.0f;
            EXPECT_FLOAT_EQ(L1(row, column), expected) << row << "," << column;
            EXPECT_FLOAT_EQ(L2(row, column), 100.0f + expected) << row << "," << column;
        }
    }
}

TEST_F(AntexScan, SerialNumberAndUnderscoresInTheLookupName) {
    EXPECT_EQ(Scan("scan_serial.atx", "SCAN_SN"), ANTEX_SCAN_LOADED);
    EXPECT_EQ(Scan("scan_underscore.atx", "SCAN_US"), ANTEX_SCAN_LOADED);
}

TEST_F(AntexScan, FrequencyBlocksOfGpsAreTakenFirst) {
    // R01 and R02 come first: L1 and L2 are still G01 and G02.
    ASSERT_EQ(Scan("scan_glonass_first.atx", "SCAN_A"), ANTEX_SCAN_LOADED);
    EXPECT_FLOAT_EQ(table.l1NominalOffset[2], 62.3f);
    EXPECT_FLOAT_EQ(table.l2NominalOffset[2], 70.0f);
    EXPECT_FLOAT_EQ(table.l1Grid[2], 0.0f);
    EXPECT_FLOAT_EQ(table.l2Grid[0], -1.5f);
    // Blocks after L1 and L2 are read too; L1 and L2 stay.
    ASSERT_EQ(Scan("scan_further_blocks.atx", "SCAN_A"), ANTEX_SCAN_LOADED);
    EXPECT_FLOAT_EQ(table.l1NominalOffset[2], 62.3f);
    EXPECT_FLOAT_EQ(table.l2NominalOffset[2], 70.0f);
}

TEST_F(AntexScan, RmsBlockBetweenTheBlocksIsPassedOver) {
    ASSERT_EQ(Scan("scan_rms_between.atx", "SCAN_A"), ANTEX_SCAN_LOADED);
    EXPECT_FLOAT_EQ(table.l1NominalOffset[2], 62.3f);
    EXPECT_FLOAT_EQ(table.l2NominalOffset[2], 70.0f);
    EXPECT_FLOAT_EQ(table.l2Grid[0], -1.5f);
}

TEST_F(AntexScan, WithoutAFrequencyCountOneBlockIsEnough) {
    ASSERT_EQ(Scan("scan_no_frequency_count.atx", "SCAN_A"), ANTEX_SCAN_LOADED);
    EXPECT_EQ(table.hasL2, 0);
    EXPECT_EQ(table.l2Grid, nullptr);
}

TEST_F(AntexScan, SingleFrequencyEntriesLoadWithoutL2) {
    // One block, one or two declared; END OF ANTENNA closes the entry.
    for (const char *file : {"scan_single_frequency.atx", "scan_missing_l2.atx"}) {
        ASSERT_EQ(Scan(file, "SCAN_A"), ANTEX_SCAN_LOADED) << file;
        EXPECT_EQ(table.hasL2, 0);
        EXPECT_EQ(table.l2Grid, nullptr);
        EXPECT_FLOAT_EQ(table.l1NominalOffset[2], 62.3f);
        EXPECT_FLOAT_EQ(table.l1Grid[0], -2.0f);
    }
}

// Entries that are found but cannot be loaded.
class FailingAntexScan : public AntexScan, public ::testing::WithParamInterface<const char *> {};

TEST_P(FailingAntexScan, GivesUpWithNoGridLeft) {
    EXPECT_EQ(Scan(GetParam(), "SCAN_A"), ANTEX_SCAN_FAILED);
    ExpectCleared();
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, FailingAntexScan,
    ::testing::Values("scan_row_count.atx",       // NOAZI row shorter than the grid
                      "scan_flat_zenith.atx",     // ZEN1 equal to ZEN2
                      "scan_wrong_end.atx",       // END OF FREQUENCY of another block
                      "scan_azimuth_order.atx"),  // azimuth rows out of order
    [](const ::testing::TestParamInfo<const char *> &param) {
        std::string name = param.param;
        return name.substr(5, name.size() - 9);
    });

TEST_F(AntexScan, RealFilesAbsoluteCalibrations) {
    // 3S-02-TSADM NONE: zenith 0 to 80, elevation-only.
    ASSERT_EQ(Scan("igs05_excerpt.atx", "TSADM"), ANTEX_SCAN_LOADED);
    EXPECT_EQ(table.elevationMin, 10);
    EXPECT_EQ(table.elevationMax, 90);
    EXPECT_EQ(corr_PhaseTableRows(table), 17);
    EXPECT_FLOAT_EQ(table.l1Grid[0], 10.79f);
    EXPECT_FLOAT_EQ(table.l1Grid[16], 0.0f);
    EXPECT_FLOAT_EQ(table.l2NominalOffset[2], 283.66f);

    // AOAD/M_T NONE, indexed by its bare model name: 19 rows by 73 columns.
    ASSERT_EQ(Scan("igs05_excerpt.atx", "AOADMT"), ANTEX_SCAN_LOADED);
    EXPECT_EQ(table.azimuthStep, 5);
    ASSERT_EQ(corr_PhaseTableRows(table), 19);
    ASSERT_EQ(corr_PhaseTableColumns(table), 73);
    EXPECT_FLOAT_EQ(L1(0, 0), 14.25f);
    EXPECT_FLOAT_EQ(L1(0, 71), 14.20f);
    EXPECT_FLOAT_EQ(L1(0, 72), 14.25f);
    EXPECT_FLOAT_EQ(L1(9, 2), -8.59f);
    EXPECT_FLOAT_EQ(L2(0, 1), 9.37f);

    // The last receiver antenna of the file.
    ASSERT_EQ(Scan("igs05_excerpt.atx", "TRMR8"), ANTEX_SCAN_LOADED);
    EXPECT_FLOAT_EQ(L1(0, 18), 2.67f);

    // GPS and GLONASS blocks with explicit plus signs: the GPS ones are taken.
    ASSERT_EQ(Scan("extra_rcv.atx", "HXCGX"), ANTEX_SCAN_LOADED);
    EXPECT_FLOAT_EQ(table.l1NominalOffset[2], 210.06f);
    EXPECT_FLOAT_EQ(table.l2NominalOffset[2], 216.89f);
    EXPECT_FLOAT_EQ(L1(0, 1), 0.68f);
    EXPECT_FLOAT_EQ(L2(0, 0), 4.22f);
}

TEST_F(AntexScan, RealSingleFrequencyEntry) {
    // ASH700699.L1 NONE: one frequency, declared as such.
    ASSERT_EQ(Scan("igs05_excerpt.atx", "ASH699L1"), ANTEX_SCAN_LOADED);
    EXPECT_EQ(table.hasL2, 0);
    EXPECT_EQ(table.l2Grid, nullptr);
    EXPECT_FLOAT_EQ(table.l1NominalOffset[2], 32.74f);
    ASSERT_EQ(corr_PhaseTableRows(table), 19);
    EXPECT_FLOAT_EQ(table.l1Grid[0], 14.88f);  // elevation 0
    EXPECT_FLOAT_EQ(table.l1Grid[18], 0.0f);   // the zenith
}

TEST_F(AntexScan, RealFilesThatCannotBeLoaded) {
    // An azimuth increment with NOAZI rows only.
    EXPECT_EQ(Scan("extra_rcv.atx", "ANNMB"), ANTEX_SCAN_FAILED);
    ExpectCleared();
    // An antenna the file does not hold.
    EXPECT_EQ(Scan("extra_rcv.atx", "TSADM"), ANTEX_SCAN_NOT_FOUND);
    // A phase table file is no ANTEX file.
    EXPECT_EQ(Scan("tables/grid_90.tbl", "GRID90"), ANTEX_SCAN_FAILED);
}

TEST_F(AntexScan, ExceptionFromTheRecordsLeavesNoGrid) {
    // Let the grid allocation succeed and a later line buffer of a record fail.
    for (long which = 2; which < 40; ++which) {
        corr_ReleasePhaseTableGrids(&table);
        FILE *stream = plat_OpenText(CalibrationData("antex/scan_azimuth.atx").c_str(), "r");
        ASSERT_NE(stream, nullptr);
        plat_FailAllocation(which);
        int result = 0;
        bool thrown = false;
        try {
            result = corr_ScanAntexCalibration(stream, &table, "SCAN_A", true);
        } catch (...) {
            thrown = true;
        }
        plat_FailAllocation(0);
        std::fclose(stream);
        if (thrown || result != ANTEX_SCAN_LOADED) ExpectCleared();
    }
}

TEST_F(AntexScan, RinexMethodLowersBothUpOffsets) {
    AntPhaseTable offsets{};
    offsets.l1NominalOffset[2] = 62.3f;
    // AOADMT's RINEX method lies 0.05 m above the reference point.
    ASSERT_EQ(corr_ReduceByRinexMethod(&offsets, "AOADMT"), 0);
    EXPECT_NEAR(offsets.l1NominalOffset[2], 12.3f, 1e-4);
    EXPECT_FLOAT_EQ(offsets.l2NominalOffset[2], -50.0f);
    EXPECT_EQ(offsets.hasL2, 0);
    // No RINEX method, or a method that is not defined.
    EXPECT_EQ(corr_ReduceByRinexMethod(&offsets, "AERAT_SPKE"), -1);
    EXPECT_EQ(corr_ReduceByRinexMethod(&offsets, "NO_SUCH_ANTENNA"), -1);
    EXPECT_EQ(corr_ReduceByRinexMethod(nullptr, "AOADMT"), -1);
}

}  // namespace
