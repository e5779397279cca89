// The error trace: every defensive check reports where it fired.
#pragma once

// Formats "TRACE : Error at Line %d in File (%s)" and writes it to the diagnostic
// log at level 99. Returns the log's result (-3 while no log file is named).
int ut_TraceError(const char *file, int line);
// As ut_TraceError, with an extra text after the file name.
int ut_TraceErrorText(const char *file, int line, const char *text);

// __FILE__ is the path relative to the source tree (the build maps the prefix away).
#define UT_TRACE() ut_TraceError(__FILE__, __LINE__)
