// The C boundary. Every exported function is one call of api_Run with its
// checks written as data:
//
//     return api_Run({ANT_E_CALIBRATION, {correction, code}, ApiState::Ready},
//                    [&] { return api_Clear(correction); },
//                    [&] { return corr_CorrectionByCode(correction, ...); });
//
// In this order: the attach a DLL entry left to the first call; the pointers,
// each non-null or ANT_E_ARGUMENT with a trace line that names the exported
// function's file and line; the preparation (the checks of argument values
// and the clearing of outputs, which the header states before the state); the
// library state, with the databases compared with the disk first where the
// checks say so; the body. A function whose header puts the state before the
// pointers says ApiOrder::StateFirst. No exception leaves: one thrown is
// traced with the exported function's name and what was caught, and the
// function gives the status named first in its checks.
#pragma once

#include <exception>
#include <initializer_list>
#include <new>

#include "antex/atx_error.h"
#include "api/process.h"
#include "database/lifecycle.h"
#include "diagnostics/trace.h"
#include "gnssant.h"
#include "profile/profile.h"
#include "state/library.h"

// The library state an exported function needs.
enum class ApiState {
    Any,               // every state
    Initialised,       // not ANT_E_STATE while initialising or ready
    InitialisedFresh,  // as Initialised, the databases compared with the disk first
    Ready,             // ready, else ANT_E_STATE
    ReadyFresh,        // as Ready, the databases compared with the disk first
};

// Which check comes first.
enum class ApiOrder { PointersFirst, StateFirst };

struct ApiChecks {
    int onFailure;                                      // the status when something is thrown
    std::initializer_list<const void *> pointers = {};  // each must be non-null
    ApiState state = ApiState::Any;
    ApiOrder order = ApiOrder::PointersFirst;
};

// One exported call: within it, each database file is compared with the disk
// once, at its first use.
struct ApiCallScope {
    ApiCallScope() { prof_BeginCall(); }
    ~ApiCallScope() { prof_EndCall(); }
    ApiCallScope(const ApiCallScope &) = delete;
    ApiCallScope &operator=(const ApiCallScope &) = delete;
};

// Where the exported function stands: API_SITE in its body, or the defaults
// of api_Run, which the compiler fills in at the call.
struct ApiSite {
    const char *function;
    const char *file;
    int line;
};
#if defined(__GNUC__) || defined(__clang__)
#define API_SITE \
    ApiSite { __builtin_FUNCTION(), __builtin_FILE(), __builtin_LINE() }
#define API_CALLER_FUNCTION __builtin_FUNCTION()
#define API_CALLER_FILE __builtin_FILE()
#define API_CALLER_LINE __builtin_LINE()
#else
#define API_SITE \
    ApiSite { "an exported function", __FILE__, __LINE__ }
#define API_CALLER_FUNCTION "an exported function"
#define API_CALLER_FILE __FILE__
#define API_CALLER_LINE __LINE__
#endif

// What the boundary caught in an exported function: the trace line followed
// by "in FUNCTION: WHAT" (for an ANTEX record error, its number).
int api_TraceCaught(const char *file, int line, const char *function, const char *what);
int api_TraceCaughtAtxError(const char *file, int line, const char *function, int error);

// The state check: ANT_OK, or ANT_E_STATE. Inline, since every call makes it.
inline int api_CheckState(ApiState state) {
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

// Sets each output to zero (0.0 for a double) and gives ANT_OK: the
// preparation of a function whose header clears its outputs first.
template <class... Outputs>
int api_Clear(Outputs *...outputs) {
    ((*outputs = Outputs{}), ...);
    return ANT_OK;
}

// Sets the first `count` doubles of `values` to 0.0 and gives ANT_OK.
inline int api_ClearArray(double *values, int count) {
    for (int i = 0; i < count; ++i) values[i] = 0.0;
    return ANT_OK;
}

// An argument value that breaks the function's rules: traced where the
// exported function stands, ANT_E_ARGUMENT.
int api_BadArgument(const ApiSite &site);

template <class Body>
int api_Guard(int onFailure, Body &&body, const ApiSite &site) noexcept {
    ApiCallScope call;
    try {
        if (g_apiAttachPending) api_RunPendingAttach();
        return body();
    } catch (const std::exception &e) {
        api_TraceCaught(site.file, site.line, site.function, e.what());
    } catch (tAtxError error) {
        api_TraceCaughtAtxError(site.file, site.line, site.function, error);
    } catch (...) {
        api_TraceCaught(site.file, site.line, site.function, "an exception of unknown type");
    }
    return onFailure;
}

template <class Prepare, class Body>
int api_Run(const ApiChecks &checks, Prepare &&prepare, Body &&body, const ApiSite &site) noexcept {
    return api_Guard(
        checks.onFailure,
        [&]() -> int {
            if (checks.order == ApiOrder::StateFirst && api_CheckState(checks.state) != ANT_OK)
                return ANT_E_STATE;
            for (const void *pointer : checks.pointers) {
                if (pointer == nullptr) {
                    ut_TraceError(site.file, site.line);
                    return ANT_E_ARGUMENT;
                }
            }
            const int prepared = prepare();
            if (prepared != ANT_OK) return prepared;
            if (checks.order == ApiOrder::PointersFirst && api_CheckState(checks.state) != ANT_OK)
                return ANT_E_STATE;
            return body();
        },
        site);
}

template <class Prepare, class Body>
int api_Run(const ApiChecks &checks, Prepare &&prepare, Body &&body,
            const char *function = API_CALLER_FUNCTION, const char *file = API_CALLER_FILE,
            int line = API_CALLER_LINE) noexcept {
    return api_Run(checks, prepare, body, ApiSite{function, file, line});
}

template <class Body>
int api_Run(const ApiChecks &checks, Body &&body, const char *function = API_CALLER_FUNCTION,
            const char *file = API_CALLER_FILE, int line = API_CALLER_LINE) noexcept {
    return api_Run(
        checks, [] { return ANT_OK; }, body, ApiSite{function, file, line});
}
