// Extensions: editing in one operation.
#include "api/api_guard.h"
#include "database/edit_session.h"

// Brackets edits into one operation: ant_BeginEdit opens it, and ant_EndEdit closes it with the
// choice to commit.
extern "C" GNSSANT_API int ANT_CALL ant_BeginEdit(void) {
    return api_Run({ANT_E_STATE, {}, ApiState::Ready}, [] { return db_BeginOperation(); });
}

// Any non-zero commit, 1 or -1 alike, reaches db_EndOperation as true; 0 arrives as false.
extern "C" GNSSANT_API int ANT_CALL ant_EndEdit(int commit) {
    return api_Run({ANT_E_STATE, {}, ApiState::Ready},
                   [&] { return db_EndOperation(commit != 0); });
}
