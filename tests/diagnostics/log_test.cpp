/*
 * Drives the diagnostic log through its free functions and checks the result twice: by the status
 * that comes back and by the exact text left in a temporary file. The log keeps its file name,
 * verbosity and echo window outside the fixture, so tests share that state and the fixture resets
 * it before and after. A typical test names the file, sets a verbosity, writes, then closes the
 * log and compares the file's content. Opening explicitly is needed only to choose flags, because
 * a write opens the named file by itself.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "diagnostics/log.h"
#include "diagnostics/strings.h"
#include "platform/platform.h"
#include "support/temp_folder.h"

namespace {

// Starts with its own newline, so a blank line sets a banner message apart from the text before
// it.
const std::string kBanner =
    "\nWARNING /////////////////////////// WARNING //////////////////////////// WARNING\n";

class LogTest : public ::testing::Test {
protected:
    // Only the path is prepared here. A test that wants output must pass it to ut_SetLogFile
    // itself, and the tests of the unnamed log rely on that.
    void SetUp() override {
        ut_ResetLog();
        vs_RegisterInstance(plat_ThisModule());
        logFile = folder / "diag.log";
    }
    void TearDown() override {
        ut_ResetLog();
        plat_SetMessageHandler(nullptr);
        vs_RegisterInstance(nullptr);
    }
    // Closes the log and gives what it holds.
    std::string Written() {
        // Output may still sit in the stream's buffer, so reading before the close could miss it.
        // The close keeps the file name, and a later write reopens the file.
        ut_CloseLog();
        return ReadFile(logFile);
    }
    TempFolder folder;
    std::string logFile;
};

TEST_F(LogTest, WithoutAFileNameEveryWriteIsDropped) {
    EXPECT_EQ(ut_GetLogFile(), nullptr);
    EXPECT_EQ(ut_WriteLog(99, "lost"), -3);
    EXPECT_EQ(ut_WriteLogF(99, "%s", "lost"), -3);
    EXPECT_EQ(ut_OpenLog(0, 0), -2);
    EXPECT_EQ(ut_CloseLog(), 0);
}

struct LevelCase {
    int level;
    int verbosity;
    bool written;
};

TEST_F(LogTest, VerbosityFiltersLevelsBelowTheBannerLevels) {
    // A plain level is written from 1 up to the verbosity: 5 passes at 5 but not at 4, and 0 is
    // dropped even at 0. Levels 98 and 99 pass at verbosity 0, while 97 is filtered like a plain
    // level. LOG_ECHO is a flag beside the level and doesn't change the comparison.
    const LevelCase cases[] = {
        {5, 0, false},
        {5, 5, true},
        {5, 4, false},
        {1, 1, true},
        {10, 10, true},
        {11, 10, false},
        {97, 10, false},
        {0, 0, false},
        {98, 0, true},
        {99, 0, true},
        {5 | LOG_ECHO, 5, true},
        {5 | LOG_ECHO, 4, false},
        {99 | LOG_ECHO, 0, true},
    };
    for (const LevelCase &c : cases) {
        ut_ResetLog();
        // Opening appends by default, so the text of row {5, 5} would still be found in row {5, 4}
        // and fail it.
        plat_DeleteFile(logFile.c_str());
        ut_SetLogFile(logFile.c_str());
        ut_SetLogLevel(c.verbosity);
        // A filtered message is no error: the status is 0 whether or not the text is written.
        EXPECT_EQ(ut_WriteLog(c.level, "message"), 0) << c.level << "/" << c.verbosity;
        std::string text = Written();
        EXPECT_EQ(text.find("message\n") != std::string::npos, c.written)
            << c.level << "/" << c.verbosity;
    }
}

TEST_F(LogTest, BannerLevelsCarryTheBanner) {
    ut_SetLogFile(logFile.c_str());
    ut_SetLogLevel(3);
    ut_WriteLog(99, "error");
    ut_WriteLog(98, "warning");
    ut_WriteLog(3, "plain");
    EXPECT_EQ(Written(), kBanner + "error\n" + kBanner + "warning\nplain\n");
}

TEST_F(LogTest, FormattedMessages) {
    ut_SetLogFile(logFile.c_str());
    ut_SetLogLevel(2);
    EXPECT_EQ(ut_WriteLogF(2, "%d-%s\n", 7, "x"), 0);
    EXPECT_EQ(ut_WriteLogF(99, "code %d\n", -2), 0);
    EXPECT_EQ(ut_WriteLogF(99 | LOG_ECHO, "no banner\n"), 0);
    // ut_WriteLogF adds no newline of its own, unlike ut_WriteLog, so the formats carry one.
    // Combining 99 with LOG_ECHO leaves the banner out of the file.
    EXPECT_EQ(Written(), "7-x\n" + kBanner + "code -2\nno banner\n");
}

TEST_F(LogTest, FormattedMessageIsCutToItsBuffer) {
    ut_SetLogFile(logFile.c_str());
    std::string longText(3000, 'm');
    EXPECT_EQ(ut_WriteLogF(99, "%s", longText.c_str()), 0);
    std::string text = Written();
    // The banner counts towards the limit of 1023 characters, so the message loses its tail and
    // the banner stays whole.
    EXPECT_EQ(text.size(), 1023u);
    EXPECT_EQ(text.substr(0, kBanner.size()), kBanner);
}

TEST_F(LogTest, BannerOfATitle) {
    ut_SetLogFile(logFile.c_str());
    ut_SetLogLevel(1);
    EXPECT_EQ(ut_WriteLogBanner(1, "Start"), 0);
    // The frame is four characters wider than the title: "Start" has 5, so the star lines have 9.
    EXPECT_EQ(Written(), "\n*********\n* Start *\n*********\n\n");
}

TEST_F(LogTest, BackupKeepsThePreviousLog) {
    WriteFile(logFile, "previous\n");
    WriteFile(folder / "diag.bak", "older backup\n");
    ut_SetLogFile(logFile.c_str());
    ASSERT_EQ(ut_OpenLog(LOG_NEW_FILE | LOG_BACKUP, 0), 0);
    // The existing backup is replaced, and the log is already empty before the first write.
    EXPECT_EQ(ReadFile(folder / "diag.bak"), "previous\n");
    EXPECT_EQ(ReadFile(logFile), "");
    ut_WriteLog(99, "fresh");
    EXPECT_EQ(Written(), kBanner + "fresh\n");
}

struct BackupCase {
    const char *logName;
    const char *backupName;
};

// The extension is that of the file name: a dot in a folder name is not one.
TEST_F(LogTest, BackupNames) {
    MakeFolder(folder / "run.d");
    const BackupCase cases[] = {
        {"diag", "diag.bak"},
        {"diag.log.txt", "diag.log.bak"},
        {"run.d/diag", "run.d/diag.bak"},
        {"run.d/diag.log", "run.d/diag.bak"},
    };
    for (const BackupCase &c : cases) {
        ut_ResetLog();
        std::string path = folder / c.logName;
        WriteFile(path, "old\n");
        ut_SetLogFile(path.c_str());
        ASSERT_EQ(ut_OpenLog(LOG_NEW_FILE | LOG_BACKUP, 0), 0) << c.logName;
        ut_CloseLog();
        EXPECT_EQ(ReadFile(folder / c.backupName), "old\n") << c.logName;
        EXPECT_EQ(ReadFile(path), "") << c.logName;
    }
    // Cutting "run.d/diag" at the last dot of the whole path would have put the backup here.
    EXPECT_FALSE(FileExists(folder / "run.bak"));
}

TEST_F(LogTest, OpenWithoutNewFileAppendsAndAReopenAlwaysAppends) {
    WriteFile(logFile, "kept\n");
    ut_SetLogFile(logFile.c_str());
    ASSERT_EQ(ut_OpenLog(0, 0), 0);
    ut_WriteLog(99, "a");
    ut_CloseLog();
    EXPECT_EQ(ReadFile(logFile), "kept\n" + kBanner + "a\n");

    ASSERT_EQ(ut_OpenLog(LOG_NEW_FILE, 0), 0);  // starts anew
    ut_WriteLog(99, "b");
    ut_CloseLog();
    // LOG_NEW_FILE applies to the explicit open alone. If the lazy reopen repeated it, "b" would
    // be lost.
    ut_WriteLog(99, "c");  // reopened lazily: appends
    EXPECT_EQ(Written(), kBanner + "b\n" + kBanner + "c\n");
}

TEST_F(LogTest, OpeningAFileThatCannotBeCreatedFails) {
    ut_SetLogFile((folder / "missing/diag.log").c_str());
    EXPECT_EQ(ut_OpenLog(0, 0), -3);
    EXPECT_EQ(ut_WriteLog(99, "x"), -3);
    EXPECT_EQ(ut_WriteLogF(99, "x"), -3);
}

TEST_F(LogTest, CommitFlagPutsEachWriteOnDisk) {
    ut_SetLogFile(logFile.c_str());
    ASSERT_EQ(ut_OpenLog(LOG_COMMIT, 0), 0);
    EXPECT_EQ(ut_WriteLog(99, "now"), 0);
    EXPECT_EQ(ReadFile(logFile), kBanner + "now\n");  // before any close
    EXPECT_EQ(ut_CommitFile(nullptr), -1);
}

// A full disk: the commit after a write reports -5, and a close that cannot
// write the buffered rest reports -6 and leaves no stream behind to reuse.
TEST_F(LogTest, FullDiskFailuresAreReported) {
    if (!FileExists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    ut_SetLogFile("/dev/full");
    ASSERT_EQ(ut_OpenLog(LOG_COMMIT, 0), 0);
    EXPECT_EQ(ut_WriteLog(99, "lost"), -5);
    ut_CloseLog();

    // Without LOG_COMMIT the write only reaches the buffer and returns 0, so the failure first
    // shows at the close.
    ASSERT_EQ(ut_OpenLog(0, 0), 0);
    EXPECT_EQ(ut_WriteLog(99, "buffered"), 0);
    EXPECT_EQ(ut_CloseLog(), -6);
    EXPECT_EQ(ut_CloseLog(), 0);
    // The next write opens the file afresh.
    EXPECT_EQ(ut_WriteLog(99, "again"), 0);
    EXPECT_EQ(ut_CloseLog(), -6);
}

TEST_F(LogTest, SuppressionDropsEverything) {
    ut_SetLogFile(logFile.c_str());
    ut_SuppressLog();
    EXPECT_EQ(ut_WriteLog(99, "x"), 0);
    EXPECT_EQ(ut_WriteLogF(99, "x"), 0);
    // Suppressed writes return 0 like filtered ones, and the file isn't even created.
    EXPECT_FALSE(FileExists(logFile));
}

TEST_F(LogTest, LevelIsClamped) {
    // The setter returns the level now in force, not the one asked for: 25 becomes 10 and -3
    // becomes 0.
    EXPECT_EQ(ut_SetLogLevel(25), 10);
    EXPECT_EQ(ut_GetLogLevel(), 10);
    EXPECT_EQ(ut_SetLogLevel(-3), 0);
    EXPECT_EQ(ut_GetLogLevel(), 0);
    EXPECT_EQ(ut_SetLogLevel(7), 7);
}

TEST_F(LogTest, FileNameIsStoredOnlyWhenItFits) {
    EXPECT_STREQ(ut_SetLogFile("/tmp/x.log"), "/tmp/x.log");
    EXPECT_STREQ(ut_GetLogFile(), "/tmp/x.log");
    // 301 characters in all, which is too long to store. A refused name returns null and doesn't
    // stop a later valid one from being accepted.
    std::string tooLong = "/" + std::string(300, 'l');
    EXPECT_EQ(ut_SetLogFile(tooLong.c_str()), nullptr);
    EXPECT_EQ(ut_SetLogFile(""), nullptr);
    EXPECT_STREQ(ut_SetLogFile("/tmp/y.log"), "/tmp/y.log");
    EXPECT_EQ(ut_SetLogFile(nullptr), nullptr);
}

struct Echo {
    int calls = 0;
    void *window = nullptr;
    unsigned message = 0;
    intptr_t level = 0;
    std::string text;
};
// The handler is a plain function and can't capture a test's locals, so it records here. The test
// clears it first.
Echo g_echo;

void RecordEcho(void *window, unsigned message, intptr_t wparam, const char *lparam) {
    ++g_echo.calls;
    g_echo.window = window;
    g_echo.message = message;
    g_echo.level = wparam;
    // Copies the characters, so the check doesn't depend on the sender's buffer outliving the
    // call.
    g_echo.text = lparam;
}

TEST_F(LogTest, EchoGoesToTheRegisteredWindowOnRequest) {
    g_echo = Echo();
    plat_SetMessageHandler(RecordEcho);
    // Only its address matters, as a handle to recognise in the handler.
    int window = 0;
    ut_SetLogLevel(5);
    ut_WriteLog(5 | LOG_ECHO, "no window yet");
    EXPECT_EQ(g_echo.calls, 0);

    ut_SetLogWindow(&window);
    ut_WriteLog(5, "not asked");
    EXPECT_EQ(g_echo.calls, 0);
    // Echoed even without a log file; the write itself then fails.
    EXPECT_EQ(ut_WriteLog(5 | LOG_ECHO, "shown"), -3);
    EXPECT_EQ(g_echo.calls, 1);
    EXPECT_EQ(g_echo.window, &window);
    EXPECT_EQ(g_echo.message, 1032u);
    // The handler gets the bare level, with the LOG_ECHO bit removed.
    EXPECT_EQ(g_echo.level, 5);
    EXPECT_EQ(g_echo.text, "shown");

    ut_WriteLogF(99 | LOG_ECHO, "%s %d", "formatted", 3);
    EXPECT_EQ(g_echo.level, 99);
    EXPECT_EQ(g_echo.text, "formatted 3");
    ut_WriteLog(6 | LOG_ECHO, "filtered");
    // Level 6 is above verbosity 5, so the filter stops the echo too. The two calls are those of
    // levels 5 and 99.
    EXPECT_EQ(g_echo.calls, 2);
}

}  // namespace
