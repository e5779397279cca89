// The library initialised on the calibration test database, main database
// alone, with no calibration folder from the environment.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "gnssant.h"
#include "platform/failure_injection.h"
#include "platform/platform.h"
#include "support/posix_calls.h"

inline std::string CalibrationData(const std::string &name = "") {
    std::string folder = std::string(GNSSANT_TEST_DATA) + "/calibration";
    return name.empty() ? folder : folder + "/" + name;
}

class CalibrationDatabase : public ::testing::Test {
protected:
    void SetUp() override {
        unsetenv("GNSSANT_PCV_DIR");
        ant_EnableCustomINI(0);
        ASSERT_EQ(ant_Initialize(CalibrationData().c_str()), 0);
    }
    void TearDown() override {
        plat_FailAllocation(0);
        ant_Uninitialize();
        ant_EnableCustomINI(1);
    }
};
