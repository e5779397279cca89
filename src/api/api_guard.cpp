// The C boundary's checks and traces.
#include "api/api_guard.h"
#include "database/lifecycle.h"
#include "diagnostics/trace.h"
#include "state/library.h"

#include <cstdio>

int api_BadArgument(const ApiSite &site) {
    ut_TraceError(site.file, site.line);
    return ANT_E_ARGUMENT;
}

int api_TraceCaught(const char *file, int line, const char *function, const char *what) {
    char text[200];
    // A null pointer for %s would be undefined, hence the substitutes. Text beyond 199 characters
    // is cut off.
    snprintf(text, sizeof text, "in %s: %s", function != nullptr ? function : "?",
             what != nullptr ? what : "");
    return ut_TraceErrorText(file, line, text);
}

// The thrown value is an enum without a message, so its number becomes the text: at most 30
// characters, which fit the buffer.
int api_TraceCaughtAtxError(const char *file, int line, const char *function, int error) {
    char text[64];
    snprintf(text, sizeof text, "ANTEX record error %d", error);
    return api_TraceCaught(file, line, function, text);
}
