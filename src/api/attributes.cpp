// Antenna and group attributes.
#include "database/attributes.h"
#include "api/api_guard.h"
#include "database/attribute_write.h"
#include "database/edit_session.h"
#include "database/edit_text.h"

// Reads and writes single attributes of antennas and groups, picked by a numeric attribute code
// and moved through an untyped value pointer. Reads go straight through api_Run to the database
// layer. The antenna write first runs a preparation that checks its arguments, then makes the
// change inside db_RunEdit.
extern "C" GNSSANT_API int ANT_CALL ant_GetAntennaAttribute(const char *antenna, uint32_t attribute,
                                                            void *value) {
    return api_Run({ANT_E_STATE, {antenna, value}, ApiState::InitialisedFresh},
                   [&] { return db_GetAntennaAttribute(antenna, attribute, value); });
}

extern "C" GNSSANT_API int ANT_CALL ant_GetGroupAttribute(const char *group, uint32_t attribute,
                                                          void *value) {
    return api_Run({ANT_E_STATE, {group, value}, ApiState::InitialisedFresh},
                   [&] { return db_GetGroupAttribute(group, attribute, value); });
}

extern "C" GNSSANT_API int ANT_CALL ant_SetAntennaAttribute(const char *antenna, uint32_t attribute,
                                                            const void *value) {
    // Taken in the exported function's own body, not inside a lambda, so that a refused argument
    // is traced to this function.
    const ApiSite site = API_SITE;
    return api_Run(
        {ANT_E_STATE, {antenna, value}, ApiState::Ready},
        [&] {
            // The line-break test comes first and short-circuits, so the value is not looked at
            // for a bad name. Whatever failure db_CheckAttributeValue reports, the caller gets the
            // bad-argument result.
            return db_HasLineBreak(antenna) || db_CheckAttributeValue(attribute, value) != ANT_OK
                       ? api_BadArgument(site)
                       : ANT_OK;
        },
        [&] {
            return db_RunEdit([&] { return db_SetAntennaAttribute(antenna, attribute, value); });
        },
        site);
}
