// Keeping the indexes in step with the database files: a file that is not the
// one they were built from (another program saved it, or it vanished) has
// them built again before the call goes on.
#include "database/lifecycle.h"
#include "profile/profile.h"
#include "state/library.h"

namespace {

uint64_t s_refreshedCall = 0;  // the call whose databases have been compared

}  // namespace

int db_Refresh(bool again) {
    if (g_lib.state != LIB_READY) return 0;
    uint64_t call = prof_CallSerial();
    if (!again && call != 0 && call == s_refreshedCall) return 0;
    s_refreshedCall = call;
    bool changed = false;
    for (int index = 0; index < g_lib.databaseCount && index < 2; ++index) {
        plat_FileIdentity identity;
        prof_Refresh(g_lib.databasePath[index], false, &identity);
        if (identity != g_lib.scanned[index]) changed = true;
    }
    return changed ? db_Rescan() : 0;
}
