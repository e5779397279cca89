// Keeping the indexes in step with the database files: a file that is not the
// one they were built from (another program saved it, or it vanished) has
// them built again before the call goes on.
#include "database/lifecycle.h"
#include "profile/profile.h"
#include "state/library.h"

namespace {

uint64_t s_refreshedCall = 0;  // the call whose databases have been compared
// The store's change epoch when the databases were last found in step with
// the indexes, all of them watched; 0 when they were not.
uint64_t s_inStepEpoch = 0;
// What the indexes described then.
plat_FileIdentity s_inStepScanned[2] = {};

}  // namespace

int db_Refresh(bool again) {
    if (g_lib.state != LIB_READY) return 0;
    uint64_t call = prof_CallSerial();
    if (!again && call != 0 && call == s_refreshedCall) return 0;
    s_refreshedCall = call;
    // Nothing the watch reports, nothing loaded, saved or released since the
    // databases were last found in step: they still are.
    if (!again && call != 0 && s_inStepEpoch != 0 && prof_ChangeEpoch() == s_inStepEpoch &&
        s_inStepScanned[0] == g_lib.scanned[0] && s_inStepScanned[1] == g_lib.scanned[1])
        return 0;
    bool changed = false, allWatched = true;
    for (int index = 0; index < g_lib.databaseCount && index < 2; ++index) {
        plat_FileIdentity identity;
        bool watched = false;
        prof_Refresh(g_lib.databasePath[index], false, &identity, &watched);
        if (identity != g_lib.scanned[index]) changed = true;
        if (!watched) allWatched = false;
    }
    if (changed) {
        s_inStepEpoch = 0;
        return db_Rescan();
    }
    s_inStepEpoch = allWatched ? prof_ChangeEpoch() : 0;
    s_inStepScanned[0] = g_lib.scanned[0];
    s_inStepScanned[1] = g_lib.scanned[1];
    return 0;
}
