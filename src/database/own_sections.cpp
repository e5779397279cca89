/*
 * Scans a small table of reserved names, ignoring case; null is answered false before the
 * comparison.
 */
#include "database/own_sections.h"

#include "util/text.h"

namespace {
const char *const kOwnSections[] = {"AntennaGroup", "PhaseCorrTables", "AntDatabaseInfo"};
}

bool db_IsOwnSection(const char *name) {
    if (name == nullptr) return false;
    for (const char *own : kOwnSections)
        if (ut_CompareNoCase(name, own) == 0) return true;
    return false;
}
