// Database information and read-only state.
#include "database/database_info.h"
#include "api/api_guard.h"
#include "state/library.h"

extern "C" GNSSANT_API int ANT_CALL ant_GetFileAttribute(uint32_t attribute, void *value) {
    return api_Run({ANT_E_STATE, {value}, ApiState::ReadyFresh},
                   [&] { return db_GetFileAttribute(attribute, value); });
}

extern "C" GNSSANT_API int ANT_CALL ant_DatabaseReadOnly(void) {
    // Not ready reads as read-only: there is no current database to write.
    return api_Run({1}, [] { return state_IsReady() ? db_CurrentDatabaseReadOnly() : 1; });
}
