// A calibration load when operator new fails at each of its calls in turn:
// -8 (the calibration cannot be read or cached), a cleared record, and the
// next load works; nothing leaks.
#include <gtest/gtest.h>

#include "corrections/calibration_fixture.h"
#include "corrections/phase_table_record.h"
#include "support/failing_new.h"

namespace {

using CalibrationWithoutMemory = CalibrationDatabase;

TEST_F(CalibrationWithoutMemory, EachFailingNewFailsTheLoadCleanly) {
    for (const char *antenna : {"AOADMT", "GRID90"}) {
        SCOPED_TRACE(antenna);
        AntPhaseTable table{};
        const long failures = test_EachNewFails(
            [] { ASSERT_EQ(ant_SetAntennaModel("IFE"), 0); },   // empties the cache
            [&] { return ant_ReadPhaseTable(antenna, &table); },
            [&](int status, long n) {
                EXPECT_EQ(status, -8) << n;
                EXPECT_TRUE(IsCleared(table)) << n;
            },
            [&](int status) { EXPECT_EQ(status, 0); });
        EXPECT_GT(failures, 0);
    }
}

}  // namespace
