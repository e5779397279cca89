// The process attach and detach (see platform/process_events.h), and the
// attach that a DLL entry leaves to the first exported call.
#pragma once

#include "platform/process_events.h"

// True while an attach recorded by api_DeferAttach waits for the first call.
extern bool g_apiAttachPending;

// Performs the attach that api_DeferAttach recorded; nothing when none waits.
void api_RunPendingAttach();
