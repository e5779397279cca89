// Creating and deleting antennas.
#include "database/antenna_edit.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "database/attributes.h"
#include "database/edit_session.h"
#include "database/edit_text.h"
#include "database/group_edit.h"
#include "database/index_edit.h"
#include "database/own_sections.h"
#include "database/write_key.h"
#include "diagnostics/trace.h"
#include "gnssant.h"
#include "profile/profile.h"
#include "state/keyed_table.h"
#include "state/library.h"
#include "state/phase_cache.h"
#include "util/text.h"

namespace {

// Removes the antenna from the in-memory indexes, as far as they hold its
// type code, DCID, code and RINEX names. Reading these makes the antenna's
// database current.
void ForgetAntenna(const char *name, const char *cut) {
    int16_t number = 0;
    if (db_GetAntennaAttribute(name, ANT_ATTR_TYPE, &number) == 0)
        db_RemoveIndexEntry(g_lib.typeIndex, static_cast<int32_t>(number), cut);
    if (db_GetAntennaAttribute(name, ANT_ATTR_DCID, &number) == 0)
        db_RemoveIndexEntry(g_lib.dcidIndex, static_cast<int32_t>(number), cut);
    char code[3] = {};
    if (db_GetAntennaAttribute(name, ANT_ATTR_CHAR_CODE, code) == 0)
        db_RemoveIndexEntry(g_lib.codeIndex, code, cut);

    state_RemovePhaseTable(name);
    KeyedNode *origin = ktab_Lookup(g_lib.antennaOrigin, cut, nullptr);
    if (origin != nullptr) ktab_Remove(g_lib.antennaOrigin, cut, origin);

    db_RemoveRinexEntries(name);
}

}  // namespace

bool db_IsNewAntennaName(const char *name) {
    char cut[LIB_NAME_SIZE];
    ut_CopyText(cut, sizeof cut, name);
    return db_IsSectionName(cut);
}

int db_CreateAntenna(const char *name) {
    char cut[LIB_NAME_SIZE];
    ut_CopyText(cut, sizeof cut, name);
    if (db_SectionInCurrent(cut)) return ANT_E_IN_USE;
    // Above every indexed code and every Type of the files: an antenna that
    // no group lists yet keeps its code too.
    const int16_t previousHighest = g_lib.highestType;
    const int16_t highest = std::max(g_lib.highestType, g_lib.highestSectionType);
    if (highest == INT16_MAX) {  // no type code is left
        UT_TRACE();
        return ANT_E_STATE;
    }

    char file[LIB_PATH_SIZE];
    ut_CopyText(file, sizeof file, g_lib.currentDatabase);
    const int16_t type = static_cast<int16_t>(highest + 1);
    g_lib.highestType = type;

    int status = 0;
    if (db_InsertIndexEntry(g_lib.typeIndex, static_cast<int32_t>(type), cut) != 0) status = -1;
    if (db_WriteKey(cut, "Name", name, file) != 0) status = ANT_E_WRITE;
    char text[16];
    ut_Format(text, sizeof text, "%d", type);
    if (db_WriteKey(cut, "Type", text, file) != 0) status = ANT_E_WRITE;

    if (status != 0) {
        db_WriteKey(cut, nullptr, nullptr, file);
        db_RemoveIndexEntry(g_lib.typeIndex, static_cast<int32_t>(type), cut);
        g_lib.highestType = previousHighest;
        return status;
    }
    return type;
}

int db_DeleteAntenna(const char *name) {
    if (!db_SectionInCurrent(name)) return 0;
    // The database's own sections are no antenna (the group list, the sets).
    if (db_IsOwnSection(name)) return ANT_E_READ_ONLY;
    char cut[LIB_NAME_SIZE];
    ut_CopyText(cut, sizeof cut, name);

    // One walk finds the groups that list the antenna; nothing changes while
    // a read-only one is among them.
    std::vector<std::string> listing;
    int status = db_ForEachGroup([&](const char *group) {
        AntNextEntry entry;
        if (!db_GroupLists(group, cut, &entry)) return 0;
        if (db_GroupIsReadOnly(group)) return ANT_E_READ_ONLY;
        listing.emplace_back(group);
        return 0;
    });
    if (status != 0) return status;

    for (const std::string &group : listing) {
        // The group's database is made current, as the walk over the groups did.
        AntNextEntry entry;
        db_GroupLists(group.c_str(), cut, &entry);
        if (db_RemoveAntennaFromGroup(group.c_str(), cut) != 0) return ANT_E_WRITE;
    }

    ForgetAntenna(name, cut);
    return db_WriteKey(name, nullptr, nullptr, g_lib.currentDatabase);
}
