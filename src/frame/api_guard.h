// The C boundary: no exception leaves an exported function. Each exported
// function runs its body through ant_Guard, which turns an exception (a failed
// allocation, an ANTEX record error) into the status the caller gives, and
// traces the exported function's name with what was caught: the what() of a
// standard exception, the number of an ANTEX record error. The guard also
// performs an attach the DLL entry left to the first call.
#pragma once

#include <exception>
#include <new>

#include "antex/atx_error.h"
#include "frame/library.h"
#include "frame/trace.h"
#include "profile/profile.h"

// One exported call: within it, each database file is compared with the disk
// once, at its first use.
struct ant_CallScope {
    ant_CallScope() { prof_BeginCall(); }
    ~ant_CallScope() { prof_EndCall(); }
    ant_CallScope(const ant_CallScope &) = delete;
    ant_CallScope &operator=(const ant_CallScope &) = delete;
};

// The name of the function that calls ant_Guard, where the compiler tells it.
#if defined(__GNUC__) || defined(__clang__) || (defined(_MSC_VER) && _MSC_VER >= 1927)
#define ANT_CALLER_NAME __builtin_FUNCTION()
#else
#define ANT_CALLER_NAME "an exported function"
#endif

// `function` names the exported function: the caller's own name by default.
template <class Body>
int ant_Guard(int onFailure, Body &&body, const char *function = ANT_CALLER_NAME) noexcept {
    ant_CallScope call;
    try {
        if (g_frameAttachPending) frame_RunPendingAttach();
        return body();
    } catch (const std::exception &e) {
        ant_TraceCaught(__FILE__, __LINE__, function, e.what());
    } catch (tAtxError error) {
        ant_TraceCaughtAtxError(__FILE__, __LINE__, function, error);
    } catch (...) {
        ant_TraceCaught(__FILE__, __LINE__, function, "an exception of unknown type");
    }
    return onFailure;
}

template <class Body>
void ant_GuardVoid(Body &&body, const char *function = ANT_CALLER_NAME) noexcept {
    ant_Guard(0, [&]() -> int {
        body();
        return 0;
    }, function);
}

// A null pointer argument: traced where the check stands, status -2.
#define ANT_CHECK_POINTER(p)        \
    do {                            \
        if ((p) == nullptr) {       \
            UT_TRACE();             \
            return -2;              \
        }                           \
    } while (0)

// Library not ready: -1.
#define ANT_CHECK_READY()                       \
    do {                                        \
        if (g_lib.state != LIB_READY) return -1; \
    } while (0)

// Library not ready: -1; otherwise the databases are compared with the disk
// (and the indexes built again when one has changed) before the call goes on.
#define ANT_CHECK_READY_FRESH()                                        \
    do {                                                               \
        if (g_lib.state != LIB_READY || frame_Refresh(false) != 0) return -1; \
    } while (0)
