// The C boundary's guard: an exception becomes the caller's status, and the
// trace names the function that caught it, its file, and what was caught.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "api/api_guard.h"
#include "diagnostics/log.h"
#include "support/temp_folder.h"

namespace {

// Sends bodies that throw a standard exception, a tAtxError or an int through api_Run and checks
// that the status given in braces comes back while the trace file records the cause. Each case is
// a function of its own because the trace must name it.
int ThrowsRuntimeError() {
    return api_Run({-8}, []() -> int { throw std::runtime_error("the grid went away"); });
}

int ThrowsAtxError() {
    return api_Run({-8}, []() -> int { throw atxOutOfMemory; });
}

int ThrowsSomethingElse() {
    return api_Run({-1}, []() -> int { throw 42; });
}

int ReturnsItsStatus() {
    return api_Run({-1}, []() -> int { return 3; });
}

class ApiGuard : public ::testing::Test {
protected:
    void SetUp() override {
        ut_ResetLog();
        ut_SetLogFile(logFile.c_str());
    }
    void TearDown() override { ut_ResetLog(); }
    std::string Traced() {
        // Closing the log first makes sure its text is in the file before it is read.
        ut_CloseLog();
        return ReadFile(logFile);
    }
    TempFolder folder;
    // Uses `folder`, so it must be declared after it.
    std::string logFile = folder / "trace.log";
};

TEST_F(ApiGuard, TracesTheFunctionAndWhatItCaught) {
    EXPECT_EQ(ThrowsRuntimeError(), -8);
    EXPECT_EQ(ThrowsAtxError(), -8);
    EXPECT_EQ(ThrowsSomethingElse(), -1);
    const std::string traced = Traced();
    EXPECT_NE(
        traced.find(
            "in File (tests/api/api_guard_test.cpp) in ThrowsRuntimeError: the grid went away"),
        std::string::npos)
        << traced;
    EXPECT_NE(traced.find("in ThrowsAtxError: ANTEX record error 1"), std::string::npos) << traced;
    EXPECT_NE(traced.find("in ThrowsSomethingElse: an exception of unknown type"),
              std::string::npos)
        << traced;
}

TEST_F(ApiGuard, ABodyThatReturnsIsNotTraced) {
    // The body's own result comes back, not the fallback -1.
    EXPECT_EQ(ReturnsItsStatus(), 3);
    EXPECT_EQ(Traced().find("TRACE"), std::string::npos);
}

}  // namespace
