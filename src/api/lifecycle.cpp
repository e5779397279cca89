// The library's lifecycle.
#include "database/lifecycle.h"
#include "api/api_guard.h"
#include "state/library.h"

// Starts and stops the library and holds the custom-database switch. A failed start is followed by
// a full teardown.
extern "C" GNSSANT_API int ANT_CALL ant_Initialize(const char *folder) {
    // Kept in a variable so that the ANT_OK of the teardown below cannot replace the failure
    // status.
    const int result = api_Run({ANT_E_STATE}, [&] { return db_Initialize(folder); });
    // Nothing half built survives a failure, also not one that threw.
    if (result != ANT_OK)
        api_Run({ANT_OK}, [] {
            // Runs in a second api_Run because the first may have ended by an exception.
            db_Uninitialize();
            return ANT_OK;
        });
    return result;
}

extern "C" GNSSANT_API void ANT_CALL ant_Uninitialize(void) {
    api_Run({ANT_OK}, [] {
        db_Uninitialize();
        return ANT_OK;
    });
}

extern "C" GNSSANT_API int ANT_CALL ant_IsInitialized(void) {
    // The readiness test is turned into exactly 1 or 0.
    return api_Run({0}, [] { return state_IsReady() ? 1 : 0; });
}

extern "C" GNSSANT_API void ANT_CALL ant_EnableCustomINI(int enable) {
    api_Run({ANT_OK}, [&] {
        state_EnableCustomDatabase(enable);
        return ANT_OK;
    });
}

extern "C" GNSSANT_API int ANT_CALL ant_IsCustomINIEnabled(void) {
    // Returns the stored switch itself, not a status.
    return api_Run({0}, [] { return state_CustomDatabaseSwitch(); });
}
