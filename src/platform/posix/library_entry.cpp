// The shared object's entry: its constructor performs the process attach, its
// destructor the detach.
//
// Which detach: an unload while the process lives on (dlclose) releases
// everything; the process exit (a return from main, exit()) only flushes and
// closes the log file and frees nothing. The two are told apart by a routine
// registered with atexit() at load. exit() runs it before the destructors of
// the loaded objects, so it runs first at the process exit; dlclose runs the
// destructor first and the routine afterwards (it belongs to the unloaded
// object), which then finds the detach done.
#include <cstdlib>

#include "platform/platform.h"
#include "platform/process_events.h"

namespace {

bool g_detached = false;
bool g_exiting = false;

void AtProcessExit() {
    if (g_detached) return;
    g_exiting = true;
    api_ProcessExit();
}

}  // namespace

__attribute__((constructor)) static void gnssant_attach() {
    api_ProcessAttach(plat_ThisModule());
    // Should the registration fail, the process exit releases everything as
    // an unload does: still sound, as no static destructor of the library
    // runs before it.
    atexit(AtProcessExit);
}

__attribute__((destructor)) static void gnssant_detach() {
    if (g_exiting) return;
    g_detached = true;
    api_ProcessDetach();
}
