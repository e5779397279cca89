// A phase table record as the calibration tests fill and inspect it.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "corrections/phase_table.h"

// True when every byte of the record is zero: no grids, no values.
inline bool IsCleared(const AntPhaseTable &table) {
    AntPhaseTable zero;
    std::memset(&zero, 0, sizeof zero);
    return std::memcmp(&zero, &table, sizeof zero) == 0;
}

// The record a fixture reads into, with its grid values by elevation row and
// azimuth column.
struct PhaseTableRecord {
    float L1(int row, int column) const {
        return table.l1Grid[row * corr_PhaseTableColumns(table) + column];
    }
    float L2(int row, int column) const {
        return table.l2Grid[row * corr_PhaseTableColumns(table) + column];
    }
    void ExpectCleared() const {
        EXPECT_TRUE(IsCleared(table));
        EXPECT_EQ(table.l1Grid, nullptr);
        EXPECT_EQ(table.l2Grid, nullptr);
    }

    AntPhaseTable table{};
};
