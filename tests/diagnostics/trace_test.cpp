/*
 * Checks the trace calls that write a source file name and line number to the log. Without a log
 * file they return -3; with one in a temporary folder they return 0, and the tests compare the
 * lines found in it. The log settings and the registered module outlive a test, so the fixture
 * resets both.
 */
#include <gtest/gtest.h>

#include <string>

#include "diagnostics/log.h"
#include "diagnostics/strings.h"
#include "diagnostics/trace.h"
#include "platform/platform.h"
#include "support/temp_folder.h"

namespace {

class TraceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ut_ResetLog();
        vs_RegisterInstance(plat_ThisModule());  // banners on lines of their own
    }
    void TearDown() override {
        ut_ResetLog();
        vs_RegisterInstance(nullptr);
    }
    // The trace lines written so far, without the banners.
    std::string Traced() {
        // Closed first, so that the file is complete when it is read.
        ut_CloseLog();
        std::string text = ReadFile(logFile);
        std::string lines;
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            // A last line without a newline runs to the end of the text; start then passes the
            // size and the loop ends.
            if (end == std::string::npos) end = text.size();
            std::string line = text.substr(start, end - start);
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix test.
            if (line.rfind("TRACE", 0) == 0) lines += line + "\n";
            start = end + 1;
        }
        return lines;
    }
    // Declared before logFile, whose initialiser uses it: members are initialised in order of
    // declaration.
    TempFolder folder;
    std::string logFile = folder / "trace.log";
};

TEST_F(TraceTest, DroppedWithoutALogFile) {
    EXPECT_EQ(ut_TraceError("src/frame/lifecycle.cpp", 10), -3);
    EXPECT_EQ(ut_TraceErrorText("src/frame/lifecycle.cpp", 10, "extra"), -3);
    EXPECT_EQ(UT_TRACE(), -3);
}

TEST_F(TraceTest, LineNamesTheSourceAndTheLine) {
    ut_SetLogFile(logFile.c_str());
    EXPECT_EQ(ut_TraceError("src/profile/profile.cpp", 321), 0);
    EXPECT_EQ(ut_TraceErrorText("src/util/path.cpp", 7, "while saving"), 0);
    // Must stay directly above the UT_TRACE() line, whose number it works out.
    int line = __LINE__ + 1;
    EXPECT_EQ(UT_TRACE(), 0);
    EXPECT_EQ(Traced(),
              "TRACE : Error at Line 321 in File (src/profile/profile.cpp)\n"
              "TRACE : Error at Line 7 in File (src/util/path.cpp) while saving\n"
              "TRACE : Error at Line " +
                  std::to_string(line) + " in File (tests/diagnostics/trace_test.cpp)\n");
}

TEST_F(TraceTest, OverlongLineIsCutTo255Characters) {
    ut_SetLogFile(logFile.c_str());
    std::string file(400, 'f');
    EXPECT_EQ(ut_TraceError(file.c_str(), 1), 0);
    EXPECT_EQ(ut_TraceErrorText("a.cpp", 1, std::string(400, 'e').c_str()), 0);
    std::string traced = Traced();
    std::string expected = std::string("TRACE : Error at Line 1 in File (") + file;
    std::string expectedText =
        std::string("TRACE : Error at Line 1 in File (a.cpp) ") + std::string(400, 'e');
    // The text before the file name takes 33 characters, so the first line keeps 222 of the 400
    // f's and loses its closing bracket. The second has 40 characters before the extra text and
    // keeps 215 e's.
    EXPECT_EQ(traced, expected.substr(0, 255) + "\n" + expectedText.substr(0, 255) + "\n");
}

}  // namespace
