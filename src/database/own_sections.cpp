#include "database/own_sections.h"

#include "util/text.h"

namespace {
const char *const kOwnSections[] = {"AntennaGroup", "PhaseCorrTables", "AntDatabaseInfo"};
}

int db_IsOwnSection(const char *name) {
    if (name == nullptr) return 0;
    for (const char *own : kOwnSections)
        if (ut_CompareNoCase(name, own) == 0) return 1;
    return 0;
}
