// Extensions: the version, the words of each status, the attribute table.
#include "api/api_guard.h"
#include "database/attribute_schema.h"
#include "gnssant.h"

namespace {

struct StatusWords {
    int status;
    const char *words;
};

// Searched by value from the top, so the order of rows is free and the status numbers need not be
// consecutive. A new status needs a row here, or ant_StatusText reports it with the kUnexpected
// text.
const StatusWords kStatusWords[] = {
    {ANT_OK, "success"},
    {ANT_END, "nothing more to enumerate"},
    {ANT_E_STATE, "the library is not initialised or its database is missing"},
    {ANT_E_ARGUMENT, "invalid argument"},
    {ANT_E_ABSENT, "no such value"},
    {ANT_E_NO_GROUP, "no such group"},
    {ANT_E_NO_ANTENNA, "no such antenna"},
    {ANT_E_METHOD, "the measurement method is not defined or is malformed"},
    {ANT_E_HEIGHT, "the measured height cannot be reduced"},
    {ANT_E_CALIBRATION, "the calibration cannot be opened or read"},
    {ANT_E_WRITE, "the database file could not be written"},
    {ANT_E_READ_ONLY, "refused: the group or attribute is read-only"},
    {ANT_E_IN_USE, "already in use"},
    {ANT_E_NOT_VALID, "no entry valid at that epoch"},
};

const char kUnexpected[] = "unexpected status";

}  // namespace

extern "C" GNSSANT_API const char *ANT_CALL ant_GetVersion(void) { return GNSSANT_VERSION; }

// Works without api_Run, so it can be called before initialisation. The result is never null and
// points to static text, so the caller must not free or change it. For example, ANT_E_IN_USE gives
// "already in use".
extern "C" GNSSANT_API const char *ANT_CALL ant_StatusText(int status) {
    for (const StatusWords &row : kStatusWords)
        if (row.status == status) return row.words;
    return kUnexpected;
}

// The guard names no ApiState, unlike the calls that read or edit the database.
extern "C" GNSSANT_API int ANT_CALL ant_GetAttributeInfo(uint32_t attribute,
                                                         AntAttributeInfo *info) {
    return api_Run({ANT_E_ARGUMENT, {info}}, [&] { return db_DescribeAttribute(attribute, info); });
}
