// A lack of memory inside the ANTEX records: the records ask for their line
// buffers with the non-throwing array new and throw atxOutOfMemory when it
// fails. This program replaces that operator so that a chosen call fails.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "antex/atx_error.h"
#include "corrections/antex_calibration.h"
#include "corrections/calibration_fixture.h"
#include "corrections/phase_table.h"

namespace {
long g_failArrayNewIn = 0;   // 0: never; n: the n-th call from now fails
}

void *operator new[](std::size_t size, const std::nothrow_t &) noexcept {
    if (g_failArrayNewIn > 0 && --g_failArrayNewIn == 0) return nullptr;
    return std::malloc(size == 0 ? 1 : size);
}
void operator delete[](void *block) noexcept { std::free(block); }
void operator delete[](void *block, std::size_t) noexcept { std::free(block); }
void operator delete[](void *block, const std::nothrow_t &) noexcept { std::free(block); }
void *operator new[](std::size_t size) {
    if (void *block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}

namespace {

class RecordFailure : public CalibrationDatabase {
protected:
    void TearDown() override {
        g_failArrayNewIn = 0;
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
    g_failArrayNewIn = 12;
    bool thrown = false;
    try {
        ScanAntexCalibration(file, &table, "SCAN_A", true);
    } catch (tAtxError error) {
        thrown = error == atxOutOfMemory;
    }
    g_failArrayNewIn = 0;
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
        g_failArrayNewIn = which;
        int status = ant_ReadPhaseTable("AOADMT", &table);
        bool reached = g_failArrayNewIn == 0;
        g_failArrayNewIn = 0;
        if (!reached) {
            EXPECT_EQ(status, 0) << which;   // the load needed fewer line buffers
            break;
        }
        ++failures;
        EXPECT_EQ(status, -8) << which;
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
    g_failArrayNewIn = 10;
    double correction = 1.0;
    EXPECT_EQ(ant_GetPhaseCorrectionByCode(&correction, 45.0, 0.0, "AO", 1), -8);
    EXPECT_EQ(correction, 0.0);
    g_failArrayNewIn = 10;
    double neu[3] = {1, 1, 1};
    EXPECT_EQ(ant_GetPhaseNominalNEUOffsetByType(neu, 102, 1), -8);
    EXPECT_EQ(neu[2], 0.0);
}

}  // namespace
