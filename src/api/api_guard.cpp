// The C boundary's checks and traces.
#include "api/api_guard.h"
#include "database/lifecycle.h"
#include "diagnostics/trace.h"
#include "state/library.h"

#include <cstdio>

int api_CheckStateOf(ApiState state) {
    switch (state) {
    case ApiState::Any:
        return ANT_OK;
    case ApiState::Initialised:
        return g_lib.state != LIB_NOT_INITIALISED ? ANT_OK : ANT_E_STATE;
    case ApiState::InitialisedFresh:
        return g_lib.state != LIB_NOT_INITIALISED && db_Refresh(false) == ANT_OK ? ANT_OK
                                                                                 : ANT_E_STATE;
    case ApiState::Ready:
        return g_lib.state == LIB_READY ? ANT_OK : ANT_E_STATE;
    case ApiState::ReadyFresh:
        return g_lib.state == LIB_READY && db_Refresh(false) == ANT_OK ? ANT_OK : ANT_E_STATE;
    }
    return ANT_E_STATE;
}

int api_ClearArray(double *values, int count) {
    for (int i = 0; i < count; ++i) values[i] = 0.0;
    return ANT_OK;
}

int api_BadArgument(const ApiSite &site) {
    ut_TraceError(site.file, site.line);
    return ANT_E_ARGUMENT;
}

int api_TraceCaught(const char *file, int line, const char *function, const char *what) {
    char text[200];
    snprintf(text, sizeof text, "in %s: %s", function != nullptr ? function : "?",
             what != nullptr ? what : "");
    return ut_TraceErrorText(file, line, text);
}

int api_TraceCaughtAtxError(const char *file, int line, const char *function, int error) {
    char text[64];
    snprintf(text, sizeof text, "ANTEX record error %d", error);
    return api_TraceCaught(file, line, function, text);
}
