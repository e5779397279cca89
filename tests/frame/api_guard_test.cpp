// The C boundary's guard: an exception becomes the caller's status, and the
// trace names the function that caught it and what was caught.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "frame/api_guard.h"
#include "frame/log.h"
#include "platform/temp_folder.h"

namespace {

// The trace is expected to carry this function's name, so renaming it breaks the test. The lambda
// states its return type because a body that only throws would otherwise be deduced as void.
int ThrowsRuntimeError() {
    return ant_Guard(-8, []() -> int { throw std::runtime_error("the grid went away"); });
}

int ThrowsAtxError() {
    return ant_Guard(-8, []() -> int { throw atxOutOfMemory; });
}

// An int carries no message, so the trace can only report an unknown type, while the status is
// still the one given to the guard.
int ThrowsSomethingElse() {
    return ant_Guard(-1, []() -> int { throw 42; });
}

int ReturnsItsStatus() {
    return ant_Guard(-1, []() -> int { return 3; });
}

class ApiGuard : public ::testing::Test {
protected:
    void SetUp() override {
        ut_ResetLog();
        ut_SetLogFile(logFile.c_str());
    }
    void TearDown() override { ut_ResetLog(); }
    std::string Traced() {
        ut_CloseLog();
        return ReadFile(logFile);
    }
    TempFolder folder;
    std::string logFile = folder / "trace.log";
};

TEST_F(ApiGuard, TracesTheFunctionAndWhatItCaught) {
    EXPECT_EQ(ThrowsRuntimeError(), -8);
    EXPECT_EQ(ThrowsAtxError(), -8);
    EXPECT_EQ(ThrowsSomethingElse(), -1);
    const std::string traced = Traced();
    // The search begins after the line number, so edits to the header do not break it. The file
    // named is the guard's own header, not this test.
    EXPECT_NE(traced.find("in File (src/frame/api_guard.h) in ThrowsRuntimeError: the grid went away"),
              std::string::npos) << traced;
    EXPECT_NE(traced.find("in ThrowsAtxError: ANTEX record error 1"), std::string::npos) << traced;
    EXPECT_NE(traced.find("in ThrowsSomethingElse: an exception of unknown type"), std::string::npos) << traced;
}

TEST_F(ApiGuard, ABodyThatReturnsIsNotTraced) {
    EXPECT_EQ(ReturnsItsStatus(), 3);
    EXPECT_EQ(Traced().find("TRACE"), std::string::npos);
}

}  // namespace
