// Enumeration of groups and group entries.
#include "database/enumeration.h"
#include "api/api_guard.h"
#include "database/group_entry.h"

// Steps through antenna groups, and through the entries of a group, one item per call. The
// position lives in the caller's cursor, passed by pointer, so this code keeps no state between
// calls.
extern "C" GNSSANT_API int ANT_CALL ant_GetNextAntennaGroup(uint16_t *cursor, char *groupName) {
    return api_Run({ANT_E_STATE, {cursor, groupName}, ApiState::InitialisedFresh},
                   [&] { return db_NextGroup(cursor, groupName); });
}

extern "C" GNSSANT_API int ANT_CALL ant_GetNextAntennaEntry(const char *group, uint16_t *cursor,
                                                            AntNextEntry *entry) {
    return api_Run(
        {ANT_E_STATE, {cursor, entry}, ApiState::InitialisedFresh},
        [&] {
            // Cleared before the lookup, so a failed or finished enumeration does not leave the
            // previous entry behind. The group is not in the guard's pointer list, so db_NextEntry
            // receives it as given, null included.
            db_ClearEntry(entry);
            return ANT_OK;
        },
        [&] { return db_NextEntry(group, cursor, entry); });
}
