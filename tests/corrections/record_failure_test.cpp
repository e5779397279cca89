// A lack of memory inside the ANTEX records: the records ask for their line
// buffers with the non-throwing array new and throw atxOutOfMemory when it
// fails. The test replacement of operator new fails a chosen call of it.
#include <gtest/gtest.h>

#include <cstring>

#include "antex/atx_error.h"
#include "corrections/antex_calibration.h"
#include "corrections/calibration_fixture.h"
#include "corrections/phase_table.h"
#include "support/failing_new.h"

namespace {

class RecordFailure : public CalibrationDatabase {
protected:
    void TearDown() override {
        test_StopFailingNew();
        CalibrationDatabase::TearDown();
    }
};

TEST_F(RecordFailure, ScanPassesTheErrorOnWithNoGridLeft) {
    // The 12th line buffer is asked for in the L2 block (its offsets line),
    // after the L1 grid was allocated: the identification record and the row
    // records keep their buffers from line to line, every other record of a
    // parsed line takes one.
    AntPhaseTable table{};
    FILE *file = plat_OpenText(CalibrationData("antex/scan_azimuth.atx").c_str(), "r");
    ASSERT_NE(file, nullptr);
    test_FailNothrowArrayNew(12);
    bool thrown = false;
    try {
        corr_ScanAntexCalibration(file, &table, "SCAN_A", true);
    } catch (tAtxError error) {
        thrown = error == atxOutOfMemory;
    }
    test_StopFailingNew();
    std::fclose(file);
    EXPECT_TRUE(thrown);
    EXPECT_EQ(table.l1Grid, nullptr);
    EXPECT_EQ(table.l2Grid, nullptr);
    EXPECT_EQ(table.elevationStep, 0);
}

TEST_F(RecordFailure, LoadFailsWithMinus8AndCachesNothing) {
    int failures = 0;
    // The first failure comes while the file's antenna index is built, the
    // others while the entry is read through the index.
    for (long which : {1L, 3L, 6L, 10L, 15L, 20L}) {
        ASSERT_EQ(ant_SetAntennaModel("IFE"), 0);
        AntPhaseTable table;
        std::memset(&table, 0x5A, sizeof table);
        test_FailNothrowArrayNew(which);
        int status = ant_ReadPhaseTable("AOADMT", &table);
        bool reached = test_StopFailingNew();
        if (!reached) {
            EXPECT_EQ(status, 0) << which;  // the load needed fewer line buffers
            break;
        }
        ++failures;
        EXPECT_EQ(status, ANT_E_CALIBRATION) << which;
        EXPECT_EQ(table.l1Grid, nullptr) << which;
        EXPECT_EQ(table.l2Grid, nullptr) << which;
        EXPECT_EQ(table.hasL2, 0) << which;
        // Nothing was cached: the next load reads the file and succeeds.
        ASSERT_EQ(ant_ReadPhaseTable("AOADMT", &table), 0);
        EXPECT_NE(table.l1Grid, nullptr);
    }
    EXPECT_GE(failures, 4);
}

TEST_F(RecordFailure, CorrectionQueriesReportTheFailedLoad) {
    test_FailNothrowArrayNew(10);
    double correction = 1.0;
    EXPECT_EQ(ant_GetPhaseCorrectionByCode(&correction, 45.0, 0.0, "AO", 1), ANT_E_CALIBRATION);
    EXPECT_EQ(correction, 0.0);
    test_FailNothrowArrayNew(10);
    double neu[3] = {1, 1, 1};
    EXPECT_EQ(ant_GetPhaseNominalNEUOffsetByType(neu, 102, 1), ANT_E_CALIBRATION);
    EXPECT_EQ(neu[2], 0.0);
}

}  // namespace
