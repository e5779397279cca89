// The reader of the library's own phase table files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "corrections/phase_table.h"
#include "corrections/phase_table_file.h"
#include "corrections/phase_table_record.h"
#include "platform/failure_injection.h"
#include "platform/platform.h"
#include "support/temp_folder.h"

namespace {

// GNSSANT_TEST_DATA is a string macro set outside this source, and the tables are looked up below
// that folder.
std::string TablePath(const std::string &name) {
    return std::string(GNSSANT_TEST_DATA) + "/calibration/tables/" + name;
}

// Reads a file into a fresh record; the record is released by the fixture.
class PhaseTableFile : public ::testing::Test, public PhaseTableRecord {
protected:
    // Runs after a failed ASSERT too, so the grids are released however a test ends.
    void TearDown() override { corr_ReleasePhaseTableGrids(&table); }

    // Returns the reader's own status, or -100 when the file cannot be opened. That differs from
    // the -1 of a rejected file, so a missing fixture cannot pass for a rejection.
    int Read(const std::string &path) {
        // Cleared before each read, so nothing from an earlier file can be taken for a result of
        // this one.
        corr_ClearPhaseTable(&table);
        FILE *file = plat_OpenText(path.c_str(), "r");
        EXPECT_NE(file, nullptr) << path;
        if (file == nullptr) return -100;
        int result = corr_ReadPhaseTableFile(file, &table);
        // The reader leaves the file open whether it succeeds or fails; closing it is the caller's
        // task.
        std::fclose(file);
        return result;
    }
    int ReadFixture(const std::string &name) { return Read(TablePath(name)); }
};

// Without an elevation range the L1 grid is a single zero and the ranges and steps stay 0. There
// is no L2 line, so hasL2 is 0 and the L2 grid is null instead of a second single zero.
TEST_F(PhaseTableFile, OffsetsOnlyGiveOneElementGrids) {
    ASSERT_EQ(ReadFixture("offsets_only.tbl"), 0);
    EXPECT_EQ(table.hasL2, 0);
    EXPECT_FLOAT_EQ(table.l1NominalOffset[0], 1.5f);
    EXPECT_FLOAT_EQ(table.l1NominalOffset[1], -0.4f);
    EXPECT_FLOAT_EQ(table.l1NominalOffset[2], 62.3f);
    for (float v : table.l2NominalOffset) EXPECT_EQ(v, 0.0f);
    ASSERT_NE(table.l1Grid, nullptr);
    EXPECT_EQ(table.l1Grid[0], 0.0f);
    EXPECT_EQ(table.l2Grid, nullptr);
    EXPECT_EQ(table.elevationMin, 0);
    EXPECT_EQ(table.elevationMax, 0);
    EXPECT_EQ(table.elevationStep, 0);
    EXPECT_EQ(table.azimuthStep, 0);
}

// The mark ends the header of a table that has no data to follow. Since L2 offsets are given here,
// L2 gets its own one-element grid, unlike in the test above.
TEST_F(PhaseTableFile, EndOfFileMarkEndsTheHeader) {
    // L2 before L1, a tab between the numbers, no AZ line.
    ASSERT_EQ(ReadFixture("offsets_eof_mark.tbl"), 0);
    EXPECT_EQ(table.hasL2, 1);
    EXPECT_FLOAT_EQ(table.l2NominalOffset[1], 0.25f);
    EXPECT_FLOAT_EQ(table.l2NominalOffset[2], 58.0f);
    EXPECT_FLOAT_EQ(table.l1NominalOffset[2], 3.0f);
    ASSERT_NE(table.l2Grid, nullptr);
    EXPECT_EQ(table.l2Grid[0], 0.0f);
}

TEST_F(PhaseTableFile, KeysInAnyCaseAndOrderLaterLineWins) {
    ASSERT_EQ(ReadFixture("keys_any_case.tbl"), 0);
    EXPECT_FLOAT_EQ(table.l1NominalOffset[0], 1.25f);
    EXPECT_FLOAT_EQ(table.l1NominalOffset[1], -2.5f);
    EXPECT_EQ(table.elevationMin, 60);
    EXPECT_EQ(table.elevationMax, 90);
    EXPECT_EQ(table.elevationStep, 15);
    // From 60 to 90 in steps of 15 makes (90 - 60) / 15 + 1 = 3 rows, and no azimuth step means
    // one column.
    EXPECT_EQ(corr_PhaseTableRows(table), 3);
    EXPECT_EQ(corr_PhaseTableColumns(table), 1);
    EXPECT_EQ(table.l1Grid[0], 1.0f);
    EXPECT_EQ(table.l1Grid[2], 3.0f);
}

TEST_F(PhaseTableFile, ElevationOnlyTableWithL2) {
    ASSERT_EQ(ReadFixture("noazi_l2.tbl"), 0);
    EXPECT_EQ(table.hasL2, 1);
    EXPECT_EQ(corr_PhaseTableRows(table), 19);
    EXPECT_EQ(corr_PhaseTableColumns(table), 1);
    EXPECT_FLOAT_EQ(table.l2NominalOffset[2], 57.5f);
    // Row i of L1 holds i - 10, of L2 i - 20: the values run from the lowest
    // elevation up, L1 first, across line ends and comments.
    for (int i = 0; i < 19; ++i) {
        // Small whole numbers are exact in single precision, so plain equality is right here. A
        // value skipped or read twice at a line end or comment would shift all the later rows.
        EXPECT_EQ(table.l1Grid[i], static_cast<float>(i - 10)) << i;
        EXPECT_EQ(table.l2Grid[i], static_cast<float>(i - 20)) << i;
    }
}

// The file holds blocks for 0, 90, 180 and 270 degrees, and the reader adds a fifth column for 360
// so that interpolation needs no wrap-around. The copy with CRLF line ends must give the same
// grid.
TEST_F(PhaseTableFile, AzimuthGridRepeatsTheFirstBlockAt360) {
    for (const char *name : {"grid_90.tbl", "grid_90_crlf.tbl"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(ReadFixture(name), 0);
        EXPECT_EQ(corr_PhaseTableRows(table), 4);
        ASSERT_EQ(corr_PhaseTableColumns(table), 5);
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column) {
                // Hundreds tell the block and tens the row, so swapped indices show up: row 2 of
                // column 3 is 320 in L1 and 1320 in L2.
                EXPECT_EQ(L1(row, column),
                          100.0f * static_cast<float>(column) + 10.0f * static_cast<float>(row));
                EXPECT_EQ(L2(row, column), 1000.0f + 100.0f * static_cast<float>(column) +
                                               10.0f * static_cast<float>(row));
            }
            EXPECT_EQ(L1(row, 4), L1(row, 0));
            EXPECT_EQ(L2(row, 4), L2(row, 0));
        }
        // Releases this file's grids before Read clears the record for the next one. TearDown
        // releases once more after the last pass, so a second release must do no harm.
        corr_ReleasePhaseTableGrids(&table);
    }
}

// L2 values are given for azimuth 0 only. The 360-degree column still copies them, which gives
// 1030 in column 4, while columns 1 to 3 stay zero and L1 is unaffected.
TEST_F(PhaseTableFile, CellsTheFileLeavesOutReadAsZero) {
    ASSERT_EQ(ReadFixture("grid_unfilled.tbl"), 0);
    EXPECT_EQ(L2(3, 0), 1030.0f);
    EXPECT_EQ(L2(3, 4), 1030.0f);
    for (int column = 1; column < 4; ++column) {
        EXPECT_EQ(L1(1, column), 100.0f * static_cast<float>(column) + 10.0f);
        for (int row = 0; row < 4; ++row) EXPECT_EQ(L2(row, column), 0.0f);
    }
}

TEST_F(PhaseTableFile, Character255EndsTheData) {
    ASSERT_EQ(ReadFixture("end_at_255.tbl"), 0);
    // Three columns are azimuths 0, 180 and 360, so the 30 in column 2 below is the repeat of
    // column 0.
    ASSERT_EQ(corr_PhaseTableColumns(table), 3);
    EXPECT_EQ(L1(3, 1), 35.0f);
    EXPECT_EQ(L1(3, 2), 30.0f);
}

// If a comment did not end the value before it, the digits on the next line would join on and the
// four rows would come out wrong or too few.
TEST_F(PhaseTableFile, CommentRightAfterAValueEndsIt) {
    // The end of a comment's line separates values like any line end, also
    // when the file ends inside the comment.
    ASSERT_EQ(ReadFixture("comment_after_value.tbl"), 0);
    ASSERT_EQ(corr_PhaseTableRows(table), 4);
    EXPECT_EQ(table.l1Grid[0], 1.5f);
    EXPECT_EQ(table.l1Grid[1], 2.5f);
    EXPECT_EQ(table.l1Grid[2], 3.5f);
    EXPECT_EQ(table.l1Grid[3], 4.5f);
}

// Each of these files breaks one rule of the format.
class RejectedPhaseTableFile : public PhaseTableFile,
                               public ::testing::WithParamInterface<const char *> {};

// Some rules are broken only in the data, after the header has been accepted, so this also checks
// that a late failure leaves no half-filled record or grid behind.
TEST_P(RejectedPhaseTableFile, FailsAndLeavesTheRecordCleared) {
    EXPECT_EQ(ReadFixture(GetParam()), -1);
    ExpectCleared();
}

INSTANTIATE_TEST_SUITE_P(
    EveryRule, RejectedPhaseTableFile,
    ::testing::Values(
        // header
        "bad_line_without_equals.tbl", "bad_unknown_key.tbl", "bad_offset_blank.tbl",
        "bad_offset_two_numbers.tbl", "bad_no_offset.tbl", "bad_elevation_step_zero.tbl",
        "bad_elevation_not_multiple.tbl", "bad_elevation_inverted.tbl",
        "bad_elevation_beyond_180.tbl", "bad_elevation_below_minus_180.tbl",
        "bad_elevation_two_numbers.tbl", "bad_azimuth_step_blank.tbl",
        "bad_azimuth_step_negative.tbl", "bad_az_blank.tbl", "bad_az_not_zero.tbl",
        "bad_elevation_without_azimuth.tbl", "bad_azimuth_without_elevation.tbl",
        // data
        "bad_value_eleven_characters.tbl", "bad_minus_inside_value.tbl", "bad_letter_in_data.tbl",
        "bad_az_after_digits.tbl", "bad_az_line_prefix.tbl", "bad_az_line_not_digits.tbl",
        "bad_az_line_at_end_of_file.tbl", "bad_azimuth_jump.tbl", "bad_block_incomplete.tbl",
        "bad_block_for_360.tbl", "bad_last_block_not_270.tbl", "bad_too_many_values.tbl",
        "bad_l2_block_incomplete.tbl", "bad_end_of_file_mark_in_data.tbl"),
    [](const ::testing::TestParamInfo<const char *> &param) {
        // Test names may hold only letters, digits and underscores, so the four characters of
        // "bad_" and the four of ".tbl" are cut off: "bad_az_blank.tbl" has 16 characters and
        // becomes "az_blank".
        std::string name = param.param;
        name = name.substr(4, name.size() - 8);
        return name;
    });

// A sound calibration in the other format must be rejected like any broken table, not read in
// part.
TEST_F(PhaseTableFile, AnAntexFileIsNoPhaseTableFile) {
    const std::string antex = std::string(GNSSANT_TEST_DATA) + "/calibration/igs05_excerpt.atx";
    EXPECT_EQ(Read(antex), -1);
    ExpectCleared();
}

// A table of 5-degree azimuth blocks, written out in a temporary folder.
class GeneratedPhaseTableFile : public PhaseTableFile {
protected:
    // A fatal failure here keeps the test body from running, so nothing is written when the
    // temporary folder could not be made.
    void SetUp() override { ASSERT_FALSE(temp.path().empty()); }
    // Blocks for azimuths 0, 5, ... up to `lastAzimuth`; L1 value 10 * az + row,
    // L2 value the negative.
    std::string Write(int lastAzimuth) {
        // Every call overwrites the same file. The stream is closed when the function returns, so
        // the data is complete on disk before Read opens it.
        std::string path = (folder / "five.tbl").string();
        std::ofstream out(path);
        out << "L1NominalOffset = 0 0 60\nL2NominalOffset = 0 0 70\n"
               "ElevationRange = 0 90 5\nAzimuthStep = 5\nAZ = 0\n";
        for (int az = 0; az <= lastAzimuth; az += 5) {
            // The header already ends with the line for azimuth 0, so only the later blocks need
            // one of their own.
            if (az > 0) out << "AZ=" << az << "\n";
            // The line breaks after every sixth value fall inside a block on purpose: values are
            // counted, not lines.
            for (int row = 0; row < 19; ++row) out << 10 * az + row << (row % 6 == 5 ? "\n" : " ");
            out << "\n";
            for (int row = 0; row < 19; ++row) out << -(10 * az + row) << " ";
            out << "\n";
        }
        return path;
    }
    // Must stay above the folder member, which is initialised from it; members are initialised in
    // the order of their declaration.
    TempFolder temp;
    std::filesystem::path folder = temp.path();
};

TEST_F(GeneratedPhaseTableFile, FiveDegreeGridHas73Columns) {
    ASSERT_EQ(Read(Write(355)), 0);
    EXPECT_EQ(corr_PhaseTableRows(table), 19);
    ASSERT_EQ(corr_PhaseTableColumns(table), 73);
    // 10 * 15 + 2 = 152; below, column 71 is 355 / 5 and the value is -(3550 + 18) = -3568.
    EXPECT_EQ(L1(2, 3), 152.0f);      // elevation 10, azimuth 15
    EXPECT_EQ(L2(18, 71), -3568.0f);  // elevation 90, azimuth 355
    for (int row = 0; row < 19; ++row) EXPECT_EQ(L1(row, 72), L1(row, 0));
}

// The last block must be 360 less the step, here 355. A block for 360 is refused because the
// reader makes that column itself, and ending at 350 leaves 355 without values.
TEST_F(GeneratedPhaseTableFile, BlockFor360OrShortLastBlockFails) {
    EXPECT_EQ(Read(Write(360)), -1);
    ExpectCleared();
    EXPECT_EQ(Read(Write(350)), -1);
    ExpectCleared();
}

TEST_F(PhaseTableFile, NullArgumentsFail) {
    EXPECT_EQ(corr_ReadPhaseTableFile(nullptr, &table), -1);
    FILE *file = plat_OpenText(TablePath("offsets_only.tbl").c_str(), "r");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(corr_ReadPhaseTableFile(file, nullptr), -1);
    std::fclose(file);
}

// When the second allocation fails, the L1 grid already exists and has to be given up again, so
// the record must come out as clear as after the first failure.
TEST_F(PhaseTableFile, AllocationFailureLeavesNoGrid) {
    // First the L1 grid, then the L2 grid fails.
    for (long which : {1L, 2L}) {
        plat_FailAllocation(which);
        // A non-fatal check, so the line that turns the injected failure off is reached even when
        // the status is wrong.
        EXPECT_EQ(ReadFixture("grid_90.tbl"), -1) << which;
        plat_FailAllocation(0);
        ExpectCleared();
    }
}

}  // namespace
