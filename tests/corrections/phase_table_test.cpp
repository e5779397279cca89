// The calibration record: grid layout and the release of its grids.
#include <gtest/gtest.h>

#include "corrections/phase_table.h"

namespace {

// Only the four layout fields are set. The value initialisation leaves both grid pointers null and
// the counts zero, so a test that needs a grid allocates it itself.
AntPhaseTable Shape(int16_t lowest, int16_t highest, int16_t step, int16_t azimuthStep) {
    AntPhaseTable table{};
    table.elevationMin = lowest;
    table.elevationMax = highest;
    table.elevationStep = step;
    table.azimuthStep = azimuthStep;
    return table;
}

// Both ends of a range have a node: -10 to 90 by 5 gives 100 / 5 + 1 = 21 rows, and an azimuth
// step of 5 gives 360 / 5 + 1 = 73 columns, with 0 and 360 stored apart. A step of 7 fits 51 whole
// times, hence 52 columns. A zero step gives one row or column.
TEST(PhaseTableLayout, RowsAndColumns) {
    struct Case {
        int16_t lowest, highest, step, azimuthStep;
        int rows, columns;
    } cases[] = {
        {0, 90, 5, 5, 19, 73},   {0, 90, 5, 0, 19, 1}, {80, 90, 5, 0, 3, 1},
        {-10, 90, 5, 90, 21, 5}, {0, 0, 0, 0, 1, 1},  // no grid
        {0, 90, 5, 7, 19, 52},
    };
    for (const Case &c : cases) {
        AntPhaseTable table = Shape(c.lowest, c.highest, c.step, c.azimuthStep);
        EXPECT_EQ(corr_PhaseTableRows(table), c.rows)
            << c.lowest << " " << c.highest << " " << c.step;
        EXPECT_EQ(corr_PhaseTableColumns(table), c.columns) << c.azimuthStep;
    }
}

TEST(PhaseTableGrid, AllocatedZeroFilledAndReleased) {
    AntPhaseTable table = Shape(0, 90, 5, 5);
    size_t cells = static_cast<size_t>(corr_PhaseTableRows(table)) * corr_PhaseTableColumns(table);
    table.l1Grid = corr_AllocatePhaseGrid(cells);
    table.l2Grid = corr_AllocatePhaseGrid(cells);
    ASSERT_NE(table.l1Grid, nullptr);
    ASSERT_NE(table.l2Grid, nullptr);
    for (size_t k = 0; k < cells; ++k) ASSERT_EQ(table.l1Grid[k], 0.0f);
    table.hasL2 = 1;
    // Releasing nulls the pointers but keeps the layout, whereas discarding below clears the whole
    // record.
    corr_ReleasePhaseTableGrids(&table);
    EXPECT_EQ(table.l1Grid, nullptr);
    EXPECT_EQ(table.l2Grid, nullptr);
    // The other fields stay.
    EXPECT_EQ(table.hasL2, 1);
    EXPECT_EQ(table.azimuthStep, 5);
}

TEST(PhaseTableGrid, ReleasingAClearedOrNullRecordDoesNothing) {
    AntPhaseTable table{};
    corr_ClearPhaseTable(&table);
    corr_ReleasePhaseTableGrids(&table);
    EXPECT_EQ(table.l1Grid, nullptr);
    EXPECT_EQ(table.l2Grid, nullptr);
    // Both the release function and its callback form must accept null.
    corr_ReleasePhaseTableGrids(nullptr);
    corr_ReleasePhaseTableGridsCallback(nullptr);
}

TEST(PhaseTableGrid, DiscardClearsEverything) {
    AntPhaseTable table = Shape(0, 90, 30, 90);
    table.hasL2 = 1;
    table.l1NominalOffset[2] = 60.0f;
    // 20 cells are 4 rows (elevation 0, 30, 60, 90) by 5 columns (azimuth 0 to 360 by 90).
    table.l1Grid = corr_AllocatePhaseGrid(20);
    corr_DiscardPhaseTable(&table);
    EXPECT_EQ(table.l1Grid, nullptr);
    EXPECT_EQ(table.hasL2, 0);
    EXPECT_EQ(table.l1NominalOffset[2], 0.0f);
    EXPECT_EQ(table.elevationStep, 0);
    EXPECT_EQ(table.azimuthStep, 0);
}

}  // namespace
