// An antenna's measurement methods: reading its MeasMethod%d values and their
// text form.
#include "database/methods.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "database/attributes.h"
#include "database/lifecycle.h"
#include "database/lookups.h"
#include "profile/profile.h"
#include "state/library.h"
#include "util/text.h"

void db_ClearMethod(AntMethod *method) {
    method->radius = 0.0;
    method->verticalOffset = 0.0;
    method->slantOffset = 0.0;
    std::memset(method->description, 0, sizeof method->description);
}

int db_ParseMethod(const char *value, AntMethod *method) {
    double *lengths[3] = {&method->radius, &method->verticalOffset, &method->slantOffset};
    const char *field = value;
    for (double *length : lengths) {
        const char *comma = std::strchr(field, ',');
        if (comma == nullptr) return ANT_E_METHOD;
        // atof of the field: the conversion stops at the comma at the latest.
        *length = std::strtod(field, nullptr);
        field = comma + 1;
    }
    if (*field == '\0') return ANT_E_METHOD;
    char description[METHOD_VALUE_SIZE];
    ut_CopyText(description, sizeof description, field);
    ut_StripQuotes(ut_TrimLeading(ut_TrimTrailing(description)));
    ut_CopyText(method->description, sizeof method->description, description);
    return 0;
}

int db_FormatMethod(const AntMethod *method, char *out, size_t size) {
    char description[METHOD_DESCRIPTION_LENGTH + 1];
    ut_CopyText(description, sizeof description, method->description);
    if (ut_Format(out, size, "%.5f,%.5f,%.5f,\"%s\"", method->radius, method->verticalOffset,
                  method->slantOffset, description) != 0) {
        if (size > 0) out[0] = '\0';
        return -1;
    }
    return 0;
}

int db_GetAntennaMethod(const char *antenna, int16_t number, AntMethod *method) {
    db_ClearMethod(method);
    SelectAntennaDatabase(antenna);
    if (!db_SectionInCurrent(antenna)) return ANT_E_NO_ANTENNA;
    return db_ReadKnownMethod(antenna, number, method);
}

int db_ReadKnownMethod(const char *antenna, int16_t number, AntMethod *method) {
    db_ClearMethod(method);
    if (number == -1) return 0;
    char key[24];
    db_NumberedKey(key, sizeof key, "MeasMethod", number);
    char value[METHOD_VALUE_SIZE];
    db_GetString(antenna, key, "none", value, sizeof value, g_lib.currentDatabase);
    if (std::strcmp(value, "none") == 0) return ANT_E_METHOD;
    return db_ParseMethod(value, method);
}

int db_CountLeadingMethods(const char *antenna, int limit) {
    if (limit > 10) limit = 10;
    // One read per number, not a key enumeration: the Profile store runs one
    // enumeration at a time, and a caller may have one going (the RINEX-name
    // cursor of the attributes) across an entry step.
    AntMethod method;
    int count = 0;
    while (count < limit && db_ReadKnownMethod(antenna, static_cast<int16_t>(count), &method) == 0)
        ++count;
    return count;
}
