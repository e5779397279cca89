// The error trace: one line per defensive check, written to the diagnostic log.
#include "frame/trace.h"

#include <cstdio>

#include "frame/log.h"

namespace {
const int kTraceLevel = 99;
}

// The result is whatever ut_WriteLog returns; a null file leaves the parentheses empty.
int ut_TraceError(const char *file, int line) {
    char text[256];
    snprintf(text, sizeof text, "TRACE : Error at Line %d in File (%s)", line,
             file != nullptr ? file : "");
    return ut_WriteLog(kTraceLevel, text);
}

int ut_TraceErrorText(const char *file, int line, const char *extra) {
    char text[256];
    // The extra text comes last, so an overlong line loses its end first.
    snprintf(text, sizeof text, "TRACE : Error at Line %d in File (%s) %s", line,
             file != nullptr ? file : "", extra != nullptr ? extra : "");
    return ut_WriteLog(kTraceLevel, text);
}

int ant_TraceCaught(const char *file, int line, const char *function, const char *what) {
    // At most 199 characters go on; with a three-digit line number, file names beyond 19
    // characters then cut into them.
    char text[200];
    snprintf(text, sizeof text, "in %s: %s", function != nullptr ? function : "?",
             what != nullptr ? what : "");
    return ut_TraceErrorText(file, line, text);
}

// Error 5 in function F is logged as "in F: ANTEX record error 5".
int ant_TraceCaughtAtxError(const char *file, int line, const char *function, int error) {
    char text[64];
    snprintf(text, sizeof text, "ANTEX record error %d", error);
    return ant_TraceCaught(file, line, function, text);
}
