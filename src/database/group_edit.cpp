// Editing antenna groups and their entries.
#include "database/group_edit.h"

#include <cstring>

#include "database/attributes.h"
#include "database/edit_session.h"
#include "database/edit_text.h"
#include "database/enumeration.h"
#include "database/group_entry.h"
#include "database/lookups.h"
#include "database/numbered_list.h"
#include "database/own_sections.h"
#include "database/write_key.h"
#include "diagnostics/trace.h"
#include "profile/profile.h"
#include "state/library.h"
#include "util/text.h"

namespace {

const int kGroupNameWidth = 40;
const int kEntryWidth = GROUP_ENTRY_SIZE - 1;

bool IsReadOnly(const char *group) { return db_GroupIsReadOnly(group); }

// The Group%d list of AntennaGroup, which names the groups of a database.
NumberedList GroupList(const char *file) {
    return NumberedList{file, "AntennaGroup", "Group%d", 1, kGroupNameWidth};
}

// The Ant%d list of a group's section: its entries.
NumberedList EntryList(const char *file, const char *group) {
    return NumberedList{file, group, "Ant%d", 1, kEntryWidth};
}

// The entry with its name cut to 40 characters and terminated.
AntNextEntry TerminatedEntry(const AntNextEntry *entry) {
    AntNextEntry copy = *entry;
    db_CopyField(copy.name, entry->name, sizeof copy.name - 1);
    return copy;
}

// Whether an Ant%d value may name the antenna: its text, after blanks and a
// quote, begins with the name. A cheap test that passes over most values of a
// long list before the whole entry is read.
bool MayName(const char *value, const std::string &name) {
    if (name.empty() || ut_IsSpace(static_cast<unsigned char>(name[0])) || name[0] == '"' ||
        name[0] == '\'')
        return true;  // only the whole entry tells
    while (ut_IsSpace(static_cast<unsigned char>(*value))) ++value;
    if (*value == '"' || *value == '\'') ++value;
    return ut_CompareNoCaseN(value, name.c_str(), name.size()) == 0;
}

// Matches an Ant%d value by the antenna it names.
ListMatch EntryNames(const char *antenna) {
    char wanted[LIB_NAME_SIZE];
    ut_CopyText(wanted, sizeof wanted, antenna);
    std::string name = wanted;
    return [name](int, const char *value) {
        if (!MayName(value, name)) return false;
        char listed[LIB_NAME_SIZE];
        db_GroupEntryName(value, listed, sizeof listed);
        return ut_CompareNoCase(listed, name.c_str()) == 0;
    };
}

ListMatch GroupNamed(const char *group) {
    std::string name = group;
    return [name](int, const char *value) { return ut_CompareNoCase(value, name.c_str()) == 0; };
}

bool DefaultIsListed(const AntNextEntry &entry) {
    for (int i = 0; i < GROUP_ENTRY_METHODS; ++i)
        if (entry.methods[i] == entry.defaultMethod) return true;
    return false;
}

}  // namespace

int db_ForEachGroup(const std::function<int(const char *group)> &visit) {
    uint16_t cursor = 0;
    char group[LIB_NAME_SIZE];
    while (db_NextGroup(&cursor, group) == 0) {
        int status = visit(group);
        if (status != 0) return status;
    }
    return 0;
}

bool db_GroupIsReadOnly(const char *group) {
    int16_t flag = 0;
    if (db_GetGroupAttribute(group, ANT_GROUP_ATTR_READ_ONLY, &flag) != 0) return false;
    return flag != 0;
}

bool db_GroupLists(const char *group, const char *antenna, AntNextEntry *entry) {
    // A group whose entry keys name the antenna in no database cannot list
    // it: that is told by its keys alone, without reading every antenna of it.
    bool named = false;
    for (int index = 0; index < g_lib.databaseCount && index < 2 && !named; ++index)
        db_FindInList(EntryList(g_lib.databasePath[index], group), EntryNames(antenna), &named);
    if (!named) return false;
    db_ClearEntry(entry);
    ut_CopyText(entry->name, sizeof entry->name, antenna);
    return db_GetDescriptor(group, ANT_ATTR_NAME, entry) == 0;
}

int db_ReadWrittenEntry(const char *group, const char *antenna, AntNextEntry *entry) {
    NumberedList list = EntryList(g_lib.currentDatabase, group);
    std::string value;
    bool listed = false;
    ListMatch names = EntryNames(antenna);
    ListMatch keep = [&](int number, const char *text) {
        if (!names(number, text)) return false;
        value = text;
        return true;
    };
    db_FindInList(list, keep, &listed);
    if (!listed) return 0;
    db_ClearEntry(entry);
    db_ParseGroupEntry(value.c_str(), entry);
    return 1;
}

bool db_IsNewGroupName(const char *group) {
    return db_IsSectionName(group) && db_KeepsItsEnds(group) &&
           std::strlen(group) <= static_cast<size_t>(kGroupNameWidth) &&
           std::strcmp(group, "none") != 0;
}

int db_CreateAntennaGroup(const char *group) {
    char file[LIB_PATH_SIZE];
    ut_CopyText(file, sizeof file, g_lib.currentDatabase);
    if (!prof_SectionExists(group, file)) {
        int status = db_WriteKey(group, "Name", group, file);
        if (status != 0) return status;
    }
    NumberedList list = GroupList(file);
    bool listed = false;
    int number = db_FindInList(list, GroupNamed(group), &listed);
    if (listed) return 0;
    char key[24];
    ut_Format(key, sizeof key, "Group%d", number);
    return db_WriteKey("AntennaGroup", key, group, file);
}

int db_DeleteAntennaGroup(const char *group) {
    // The group list itself, or the sets, are no group: deleting them would
    // lose every group or every set at once.
    if (db_IsOwnSection(group)) return ANT_E_READ_ONLY;
    if (db_SectionInCurrent(group) && IsReadOnly(group)) return ANT_E_READ_ONLY;
    char file[LIB_PATH_SIZE];
    ut_CopyText(file, sizeof file, g_lib.currentDatabase);
    int status = db_WriteKey(group, nullptr, nullptr, file);
    if (status != 0) return status;
    NumberedList list = GroupList(file);
    return db_RemoveFromList(list, GroupNamed(group), nullptr);
}

int db_UpdateGroupEntry(const char *group, const AntNextEntry *entry, bool strictDefault) {
    if (!db_SectionInCurrent(group)) return ANT_E_NO_GROUP;
    if (IsReadOnly(group)) return ANT_E_READ_ONLY;
    AntNextEntry written = TerminatedEntry(entry);
    if (strictDefault && written.methods[0] >= 0 && !DefaultIsListed(written))
        return ANT_E_ARGUMENT;

    char file[LIB_PATH_SIZE];
    ut_CopyText(file, sizeof file, g_lib.currentDatabase);
    NumberedList list = EntryList(file, group);
    bool listed = false;
    int number = db_FindInList(list, EntryNames(written.name), &listed);

    char value[GROUP_ENTRY_SIZE];
    if (db_FormatGroupEntry(&written, value, sizeof value) != 0) {
        UT_TRACE();
        return ANT_E_ARGUMENT;
    }
    char key[24];
    ut_Format(key, sizeof key, "Ant%d", number);
    return db_WriteKey(group, key, value, file);
}

int db_RemoveAntennaFromGroup(const char *group, const char *antenna) {
    if (db_SectionInCurrent(group) && IsReadOnly(group)) return ANT_E_READ_ONLY;
    char file[LIB_PATH_SIZE];
    ut_CopyText(file, sizeof file, g_lib.currentDatabase);
    NumberedList list = EntryList(file, group);
    return db_RemoveFromList(list, EntryNames(antenna), nullptr);
}

int db_CheckGroupEntry(const AntNextEntry *entry) {
    AntNextEntry written = TerminatedEntry(entry);
    if (!db_IsEntryName(written.name)) return ANT_E_ARGUMENT;
    char value[GROUP_ENTRY_SIZE];
    return db_FormatGroupEntry(&written, value, sizeof value) == 0 ? ANT_OK : ANT_E_ARGUMENT;
}
