// The C boundary: no exception leaves an exported function. Each exported
// function runs its body through ant_Guard, which turns an exception (a failed
// allocation, an ANTEX record error) into the status the caller gives.
#pragma once

#include <new>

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

template <class Body>
int ant_Guard(int onFailure, Body &&body) noexcept {
    ant_CallScope call;
    try {
        return body();
    } catch (...) {
        UT_TRACE();
        return onFailure;
    }
}

template <class Body>
void ant_GuardVoid(Body &&body) noexcept {
    ant_CallScope call;
    try {
        body();
    } catch (...) {
        UT_TRACE();
    }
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
