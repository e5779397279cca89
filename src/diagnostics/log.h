// The diagnostic log: a text log with a file, a verbosity level, an optional
// echo window and an optional backup of the previous log. Nothing in the
// library names a log file, so by default every message is dropped (-3).
#pragma once

#include <cstdint>
#include <cstdio>

// Open flags of ut_OpenLog.
enum : uint16_t {
    LOG_NEW_FILE = 0x0001,  // start a new file instead of appending
    LOG_COMMIT = 0x0020,    // commit the file to disk after each write
    LOG_BACKUP = 0x0100,    // keep the previous log as "<name>.bak"
};

// Levels 1 to 10 pass up to the verbosity level; 98 and 99 always pass and
// carry a banner. LOG_ECHO added to a level also sends the text to the window.
enum { LOG_WARNING = 98, LOG_ERROR = 99, LOG_ECHO = 0x4000 };

// The window message that carries a log text to the echo window.
enum : unsigned { LOG_ECHO_MESSAGE = 1032 };

// 0 written or filtered out, -3 no file / cannot open, -5 commit failed.
int ut_WriteLog(int level, const char *text);
int ut_WriteLogF(int level, const char *format, ...) __attribute__((format(printf, 2, 3)));
// "\n****\n* title *\n****\n\n" through ut_WriteLogF.
int ut_WriteLogBanner(int level, const char *title);

// 0 open (or already open), -2 no file name set, -3 cannot be opened.
int ut_OpenLog(uint16_t flags, uint16_t secondFlags);
// 0, or -6 when closing failed.
int ut_CloseLog();

// Stores the name (null or empty: no log file); returns the stored name, or null.
const char *ut_SetLogFile(const char *name);
const char *ut_GetLogFile();
// Clamps to 0 ... 10; returns the stored level.
int ut_SetLogLevel(int level);
int ut_GetLogLevel();
// From now on every write returns 0 at once; cannot be undone.
void ut_SuppressLog();
void ut_SetLogWindow(void *window);
// Flushes the stream and commits its data to the disk. 0 or -1.
int ut_CommitFile(FILE *file);
// Closes the stream and returns the log to its state at load (at unload).
void ut_ResetLog();
