// The error trace: one line per defensive check, written to the diagnostic log.
#include "diagnostics/trace.h"

#include <cstdio>

#include "diagnostics/log.h"

namespace {
const int kTraceLevel = 99;
}

int ut_TraceError(const char *file, int line) {
    char text[256];
    snprintf(text, sizeof text, "TRACE : Error at Line %d in File (%s)", line,
             file != nullptr ? file : "");
    return ut_WriteLog(kTraceLevel, text);
}

int ut_TraceErrorText(const char *file, int line, const char *extra) {
    char text[256];
    snprintf(text, sizeof text, "TRACE : Error at Line %d in File (%s) %s", line,
             file != nullptr ? file : "", extra != nullptr ? extra : "");
    return ut_WriteLog(kTraceLevel, text);
}
