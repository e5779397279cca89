// Replays the seeds of the calibration file fuzz targets through the same
// checks as the targets, so that they run with every test run.
#include <gtest/gtest.h>

#include <cstdio>

#include "../../fuzz/antex_scan_exercise.h"
#include "../../fuzz/phase_table_file_exercise.h"
#include "corrections/calibration_fixture.h"
#include "support/fuzz_seeds.h"

namespace {

TEST(FuzzSeeds, PhaseTableFilesRunCleanly) {
    EXPECT_GT(ReplayFuzzSeeds("phase_table_file", phase_table_fuzz::Exercise), 0);
    std::remove(phase_table_fuzz::InputPath().c_str());
}

class AntexScanSeeds : public CalibrationDatabase {};

TEST_F(AntexScanSeeds, IndexedLoadsMatchTheScanFromTheStart) {
    EXPECT_GT(ReplayFuzzSeeds("antex_scan", antex_scan_fuzz::Exercise), 0);
    std::remove(antex_scan_fuzz::InputPath().c_str());
}

}  // namespace
