// Writing one key of a database file.
#include "database/write_key.h"

#include "diagnostics/trace.h"
#include "gnssant.h"
#include "profile/profile.h"

int db_WriteKey(const char *section, const char *key, const char *value, const char *file) {
    if (prof_WriteString(section, key, value, file) != 1) {
        UT_TRACE();
        return ANT_E_WRITE;
    }
    return 0;
}
