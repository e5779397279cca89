// The C boundary: no exception leaves an exported function. Each exported
// function runs its body through ant_Guard, which turns an exception (a failed
// allocation, an ANTEX record error) into the status the caller gives. The
// guard also performs an attach the DLL entry left to the first call.
#pragma once

#include <new>

#include "frame/library.h"
#include "frame/trace.h"

template <class Body>
int ant_Guard(int onFailure, Body &&body) noexcept {
    try {
        if (g_frameAttachPending) frame_RunPendingAttach();
        return body();
    } catch (...) {
        UT_TRACE();
        return onFailure;
    }
}

template <class Body>
void ant_GuardVoid(Body &&body) noexcept {
    try {
        if (g_frameAttachPending) frame_RunPendingAttach();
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
