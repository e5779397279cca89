// The group and entry cursors. With two databases both run two passes, first
// over the custom database, then (bit 15 of the cursor set) over the main one,
// and deliver each group and antenna only in the pass of the database it was
// found in first.
#include "database/enumeration.h"

#include <cstring>

#include "database/attributes.h"
#include "database/group_entry.h"
#include "database/lifecycle.h"
#include "database/lookups.h"
#include "database/methods.h"
#include "profile/profile.h"
#include "state/keyed_table.h"
#include "state/library.h"
#include "util/text.h"

namespace {

const uint16_t kMainPass = 0x8000;    // bit 15: the pass over the main database
const uint16_t kNumberMask = 0x7FFF;  // bits 0 to 14: the last key number read

// Makes the database of the cursor's pass current and returns its index; -1
// while the library is initialising (the scan has set the current database).
int PassDatabase(uint16_t cursor) {
    if (g_lib.state != LIB_READY) return -1;
    int index = 0;
    if (g_lib.databaseCount >= 2) index = (cursor & kMainPass) ? 0 : 1;
    ut_CopyText(g_lib.currentDatabase, LIB_PATH_SIZE, g_lib.databasePath[index]);
    return index;
}

// Steps the key number of the cursor (bit 15 unchanged) and returns it.
int StepCursor(uint16_t *cursor) {
    uint16_t number = static_cast<uint16_t>(((*cursor & kNumberMask) + 1) & kNumberMask);
    *cursor = static_cast<uint16_t>((*cursor & kMainPass) | number);
    return number;
}

enum ListEnd { LIST_GO_ON = 0 };

// What a "none" at key number `number` means: 1 or -3 to return, or LIST_GO_ON
// after switching the cursor to the main pass.
int EndOfList(uint16_t *cursor, int number) {
    if (g_lib.state != LIB_READY || (*cursor & kMainPass)) return 1;
    if (g_lib.databaseCount >= 2) {
        *cursor = kMainPass;
        return LIST_GO_ON;
    }
    return number == 1 ? ANT_E_ABSENT : ANT_END;
}

int GroupOrigin(const char *group) {
    if (g_lib.state != LIB_READY) return -1;
    int32_t index = 0;
    if (g_lib.groupOrigin == nullptr || ktab_Lookup(g_lib.groupOrigin, group, &index) == nullptr)
        index = 0;
    return index;
}

// The entry's own methods when the group entry lists none: 0, 1, ... up to
// the first undefined one. The antenna's section has just been read.
int FinishEntry(AntNextEntry *entry) {
    if (entry->methods[0] >= 0) return 0;
    int count = db_CountLeadingMethods(entry->name, GROUP_ENTRY_METHODS);
    for (int i = 0; i < count; ++i) entry->methods[i] = i;
    return 0;
}

int NextEntryOfGroup(const char *group, uint16_t *cursor, AntNextEntry *entry) {
    char key[24];
    char value[GROUP_ENTRY_SIZE];
    for (;;) {
        db_ClearEntry(entry);
        int pass = PassDatabase(*cursor);
        int number = StepCursor(cursor);
        db_NumberedKey(key, sizeof key, "Ant", number);
        db_GetString(group, key, "none", value, sizeof value, g_lib.currentDatabase);
        if (std::strcmp(value, "none") == 0) {
            int end = EndOfList(cursor, number);
            if (end == LIST_GO_ON) continue;
            return end;
        }
        db_GroupEntryName(value, entry->name, sizeof entry->name);
        if (SelectAntennaDatabase(entry->name) != pass) continue;
        return db_ReadEntry(value, entry);
    }
}

int NextEntryByType(uint16_t *cursor, AntNextEntry *entry) {
    int32_t code = static_cast<int16_t>(*cursor);
    // After type code 32767 the 16-bit cursor wraps to the negative codes:
    // those are walked up to -1, and the enumeration ends there instead of
    // starting over for ever.
    const int32_t last = code < 0 && g_lib.highestType == INT16_MAX ? -1 : g_lib.highestType;
    while (code <= last && db_NameByType(static_cast<int16_t>(code), entry->name) != 0) ++code;
    if (code > last) {
        *cursor = static_cast<uint16_t>(code);
        return 1;
    }
    // The cursor moves past the antenna before it is read, so that a caller
    // going on after a failed read continues with the next type code.
    *cursor = static_cast<uint16_t>(code + 1);
    SelectAntennaDatabase(entry->name);
    int status = db_GetAntennaAttribute(entry->name, ANT_ATTR_DISPLAY_NAME, entry->displayName);
    if (status != 0) return status;
    entry->type = code;
    return FinishEntry(entry);
}

}  // namespace

int db_ReadEntry(const char *value, AntNextEntry *entry) {
    db_GroupEntryName(value, entry->name, sizeof entry->name);
    int status = db_GetAntennaAttribute(entry->name, ANT_ATTR_DISPLAY_NAME, entry->displayName);
    if (status != 0) return status;
    int16_t type = 0;
    status = db_ReadKnownAntenna(entry->name, ANT_ATTR_TYPE, &type);
    if (status != 0) return status;
    entry->type = type;
    db_ParseGroupEntry(value, entry);
    return FinishEntry(entry);
}

int db_NextGroup(uint16_t *cursor, char *groupName) {
    for (;;) {
        int pass = PassDatabase(*cursor);
        int number = StepCursor(cursor);
        char key[24];
        db_NumberedKey(key, sizeof key, "Group", number);
        db_GetString("AntennaGroup", key, "none", groupName, LIB_NAME_SIZE, g_lib.currentDatabase);
        if (std::strcmp(groupName, "none") == 0) {
            int end = EndOfList(cursor, number);
            if (end == LIST_GO_ON) continue;
            return end;
        }
        if (GroupOrigin(groupName) == pass) return 0;
    }
}

int db_NextEntry(const char *group, uint16_t *cursor, AntNextEntry *entry) {
    if (group == nullptr) return NextEntryByType(cursor, entry);
    return NextEntryOfGroup(group, cursor, entry);
}
