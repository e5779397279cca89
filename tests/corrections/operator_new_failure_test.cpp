// A calibration load when operator new fails at each of its calls in turn:
// -8 (the calibration cannot be read or cached) with a cleared record, or,
// when the failure only hit the building of the file's antenna index, the
// table of a scan of the whole file; the next load works; nothing leaks.
#include <gtest/gtest.h>

#include <vector>

#include "corrections/calibration_fixture.h"
#include "corrections/phase_table_record.h"
#include "support/failing_new.h"

namespace {

using CalibrationWithoutMemory = CalibrationDatabase;

// What a load gave, copied out of the cache that owns the grids.
struct LoadedValues {
    explicit LoadedValues(const AntPhaseTable &table)
        : offsets{table.l1NominalOffset[0], table.l1NominalOffset[1], table.l1NominalOffset[2],
                  table.l2NominalOffset[0], table.l2NominalOffset[1], table.l2NominalOffset[2]},
          layout{table.elevationMin, table.elevationMax, table.elevationStep, table.azimuthStep,
                 static_cast<int16_t>(table.hasL2)} {
        const size_t cells =
            static_cast<size_t>(corr_PhaseTableRows(table)) * corr_PhaseTableColumns(table);
        if (table.l1Grid != nullptr) l1.assign(table.l1Grid, table.l1Grid + cells);
        if (table.l2Grid != nullptr) l2.assign(table.l2Grid, table.l2Grid + cells);
    }
    bool operator==(const LoadedValues &other) const {
        return offsets == other.offsets && layout == other.layout && l1 == other.l1 &&
               l2 == other.l2;
    }
    std::vector<float> offsets;
    std::vector<int16_t> layout;
    std::vector<float> l1, l2;
};

TEST_F(CalibrationWithoutMemory, EachFailingNewFailsTheLoadCleanly) {
    for (const char *antenna : {"AOADMT", "GRID90"}) {
        SCOPED_TRACE(antenna);
        AntPhaseTable table{};
        ASSERT_EQ(ant_SetAntennaModel("IFE"), 0);
        ASSERT_EQ(ant_ReadPhaseTable(antenna, &table), 0);
        const LoadedValues whole(table);
        const long failures = test_EachNewFails(
            [] { ASSERT_EQ(ant_SetAntennaModel("IFE"), 0); },  // empties the cache
            [&] { return ant_ReadPhaseTable(antenna, &table); },
            [&](int status, long n) {
                if (status == 0) {
                    EXPECT_TRUE(LoadedValues(table) == whole) << n;
                } else {
                    EXPECT_EQ(status, ANT_E_CALIBRATION) << n;
                    EXPECT_TRUE(IsCleared(table)) << n;
                }
            },
            [&](int status) { EXPECT_EQ(status, 0); });
        EXPECT_GT(failures, 0);
    }
}

}  // namespace
