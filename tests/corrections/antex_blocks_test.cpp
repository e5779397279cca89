// Which frequency blocks of an entry the ANTEX scan takes for L1 and L2: the
// G01 and G02 blocks where the entry has them, else the first one numbered 1
// (2) of another system, with RMS blocks passed over wherever they stand; and
// every block it keeps beside them.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "corrections/antex_calibration.h"
#include "corrections/antex_text.h"
#include "corrections/calibration_fixture.h"
#include "corrections/phase_table.h"
#include "corrections/phase_table_record.h"
#include "support/temp_folder.h"

using antex_text::Block;
using antex_text::Entry;
using antex_text::Header;
using antex_text::RmsBlock;

namespace {

const char kType[] = "TESTANT A       NONE";  // SCAN_A of the test database

// The blocks of a multi-GNSS calibration, each with its own values: G01 is 1,
// E01 2, and so on.
const std::vector<std::string> kNames = {"G01", "E01", "J01", "S01", "C01",
                                         "G02", "J02", "G05", "R01", "R02"};

class AntexBlocks : public CalibrationDatabase, public PhaseTableRecord {
protected:
    void TearDown() override {
        corr_ReleasePhaseTableGrids(&table);
        CalibrationDatabase::TearDown();
    }

    int Scan(const std::vector<std::string> &blocks, int frequencies = 2) {
        corr_ReleasePhaseTableGrids(&table);
        std::ofstream(path_) << Header() << Entry(kType, blocks, frequencies);
        FILE *file = plat_OpenText(path_.c_str(), "r");
        EXPECT_NE(file, nullptr);
        if (file == nullptr) return -100;
        int result = corr_ScanAntexCalibration(file, &table, "SCAN_A", true);
        std::fclose(file);
        return result;
    }

    // L1 and L2 are the blocks of values `l1` and `l2`.
    void ExpectValues(double l1, double l2) {
        EXPECT_EQ(table.hasL2, 1);
        EXPECT_FLOAT_EQ(table.l1NominalOffset[0], static_cast<float>(l1));
        EXPECT_FLOAT_EQ(table.l1NominalOffset[2], static_cast<float>(60 + l1));
        EXPECT_FLOAT_EQ(table.l2NominalOffset[0], static_cast<float>(l2));
        EXPECT_FLOAT_EQ(table.l2NominalOffset[2], static_cast<float>(60 + l2));
        ASSERT_NE(table.l1Grid, nullptr);
        ASSERT_NE(table.l2Grid, nullptr);
        // Zenith 10 (elevation 80) is the first row.
        EXPECT_FLOAT_EQ(table.l1Grid[0], static_cast<float>(-l1 / 10));
        EXPECT_FLOAT_EQ(table.l1Grid[2], static_cast<float>(l1));
        EXPECT_FLOAT_EQ(table.l2Grid[1], static_cast<float>(l2 / 10));
    }

    TempFolder folder_;
    std::string path_ = folder_ / "blocks.atx";
};

std::vector<std::string> Blocks(const std::vector<std::string> &names, bool rmsAfterEach) {
    std::vector<std::string> blocks;
    for (size_t k = 0; k < names.size(); ++k) {
        blocks.push_back(Block(names[k], static_cast<double>(k + 1)));
        if (rmsAfterEach) blocks.push_back(RmsBlock(names[k]));
    }
    return blocks;
}

TEST_F(AntexBlocks, FirstBlocksNumberedOneAndTwoOfAMultiSystemEntry) {
    ASSERT_EQ(Scan(Blocks(kNames, false)), ANTEX_SCAN_LOADED);
    ExpectValues(1, 6);  // G01 and G02
}

TEST_F(AntexBlocks, RmsBlockAfterEachBlock) {
    ASSERT_EQ(Scan(Blocks(kNames, true)), ANTEX_SCAN_LOADED);
    ExpectValues(1, 6);
}

TEST_F(AntexBlocks, RmsBlockBetweenAnyTwoBlocks) {
    for (size_t at = 0; at <= kNames.size(); ++at) {
        std::vector<std::string> blocks = Blocks(kNames, false);
        blocks.insert(blocks.begin() + static_cast<long>(at), RmsBlock("G01"));
        ASSERT_EQ(Scan(blocks), ANTEX_SCAN_LOADED) << at;
        ExpectValues(1, 6);
    }
}

TEST_F(AntexBlocks, TheOnlyBlockNumberedTwoOfAnySystemIsTaken) {
    for (const char *second : {"C02", "R02", "J02"}) {
        ASSERT_EQ(Scan(Blocks({"G01", "E01", "C01", second, "G05"}, true)), ANTEX_SCAN_LOADED)
            << second;
        ExpectValues(1, 4);
    }
}

TEST_F(AntexBlocks, GpsBlocksAreTakenWhereverTheyStand) {
    // GLONASS blocks first: L1 and L2 are still the GPS values.
    ASSERT_EQ(Scan(Blocks({"R01", "R02", "G01", "G02"}, false)), ANTEX_SCAN_LOADED);
    ExpectValues(3, 4);
    // A BeiDou block numbered 2 before G02 is not L2.
    ASSERT_EQ(Scan(Blocks({"G01", "C02", "G02"}, true)), ANTEX_SCAN_LOADED);
    ExpectValues(1, 3);
}

TEST_F(AntexBlocks, WithoutABlockNumberedTwoTheEntryHasNoL2) {
    for (int declared : {0, 1, 2, 4}) {
        ASSERT_EQ(Scan(Blocks({"G01", "E01", "C01", "G05"}, true), declared), ANTEX_SCAN_LOADED)
            << declared;
        EXPECT_EQ(table.hasL2, 0);
        EXPECT_EQ(table.l2Grid, nullptr);
        EXPECT_FLOAT_EQ(table.l1NominalOffset[2], 61.0f);
        for (float offset : table.l2NominalOffset) EXPECT_EQ(offset, 0.0f);
    }
}

TEST_F(AntexBlocks, ABlockNumberedOneOfAnotherSystemServesWithoutG01) {
    ASSERT_EQ(Scan(Blocks({"E01", "E05"}, false), 2), ANTEX_SCAN_LOADED);
    EXPECT_EQ(table.hasL2, 0);
    EXPECT_FLOAT_EQ(table.l1NominalOffset[0], 1.0f);
}

TEST_F(AntexBlocks, ABrokenLaterBlockStillEndsTheScan) {
    // A block that is skipped is not read; a block that is taken must read.
    std::vector<std::string> blocks = Blocks({"G01"}, false);
    blocks.push_back(antex_text::Line("   G02", "START OF FREQUENCY") +
                     antex_text::Line("", "END OF FREQUENCY"));
    blocks.push_back(Block("G02", 5));
    EXPECT_EQ(Scan(blocks), ANTEX_SCAN_FAILED);
    ExpectCleared();
}

}  // namespace
