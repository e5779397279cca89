// The initialisation scan: every database once, the custom database first, so
// that the first entry of a key wins and the custom database takes precedence.
#include "database/scan.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "database/attributes.h"
#include "database/enumeration.h"
#include "database/group_entry.h"
#include "database/rinex_names.h"
#include "diagnostics/trace.h"
#include "profile/profile.h"
#include "state/keyed_table.h"
#include "state/library.h"
#include "util/text.h"

namespace {

const char kSetsSection[] = "PhaseCorrTables";
const char kDefaultSetName[] = "PhaseCorrTable";
const int kSetValueSize = 80;  // set values and Active are read with 79 characters
const int kNumberSize = 12;    // numeric keys are read with 11 characters

// An index entry's data: the antenna name cut to 40 characters, terminated.
struct StoredName {
    char text[LIB_NAME_SIZE] = {};
    explicit StoredName(const char *name) { ut_CopyText(text, sizeof text, name); }
};

// Enters key -> antenna name unless the key is already there. False when the
// table ran out of memory.
template <class Key>
bool EnterName(KeyedTable *table, Key key, const char *antenna) {
    if (ktab_Lookup(table, key, nullptr) != nullptr) return true;
    StoredName data(antenna);
    // The name and its terminator: readers copy at most 41 bytes and terminate.
    uint32_t size = static_cast<uint32_t>(std::strlen(data.text) + 1);
    return ktab_Insert(table, key, data.text, size, nullptr) == 0;
}

bool EnterIndex(KeyedTable *table, const char *key, int32_t database) {
    if (ktab_Lookup(table, key, nullptr) != nullptr) return true;
    return ktab_Insert(table, key, &database, sizeof database, nullptr) == 0;
}

// The antenna of one group entry value, as the entry cursor delivers it during
// initialisation, entered in every index. 0 indexed; 1 the entry cannot be
// read (no section, no Type: the scan of the group ends); -1 a table ran out
// of memory.
int ScanEntry(const char *value, int database) {
    char name[LIB_NAME_SIZE];
    db_GroupEntryName(value, name, sizeof name);
    // The entry cursor reads the display name and the type: the first fails
    // only without a section, the second without a usable Type. The methods
    // it adds to an entry are not indexed.
    if (!db_SectionInCurrent(name)) return 1;
    int16_t type16 = 0;
    if (db_ReadKnownAntenna(name, ANT_ATTR_TYPE, &type16) != 0) return 1;
    // An antenna already indexed from the custom database is read from there:
    // the keys of its shadowed section in the main database are not entered,
    // so no type, code or RINEX name leads to it that its reads do not show.
    if (ktab_Lookup(g_lib.antennaOrigin, name, nullptr) != nullptr) return 0;

    const int32_t type = type16;
    if (ktab_Lookup(g_lib.typeIndex, type, nullptr) == nullptr) {
        if (!EnterName(g_lib.typeIndex, type, name)) return ANT_E_STATE;
        if (type > g_lib.highestType) g_lib.highestType = type16;
    }

    char code[3];
    db_ReadKnownAntenna(name, ANT_ATTR_CHAR_CODE, code);
    if (!ut_IsBlank(code) && !EnterName(g_lib.codeIndex, code, name)) return ANT_E_STATE;

    int16_t dcid = 0;
    if (db_ReadKnownAntenna(name, ANT_ATTR_DCID, &dcid) == 0 &&
        !EnterName(g_lib.dcidIndex, static_cast<int32_t>(dcid), name))
        return ANT_E_STATE;

    struct RinexVisit {
        const char *antenna;
        bool ok;
    } visit = {name, true};
    db_ForEachRinexForm(
        name,
        [](const char *form, void *context) {
            RinexVisit &state = *static_cast<RinexVisit *>(context);
            if (state.ok) state.ok = EnterName(g_lib.rinexIndex, form, state.antenna);
        },
        &visit);
    if (!visit.ok) return ANT_E_STATE;

    return EnterIndex(g_lib.antennaOrigin, name, database) ? ANT_OK : ANT_E_STATE;
}

// The number of a key "Ant<n>" (any case, n in plain decimal from 1), or 0 for
// any other key: the keys that a read of "Ant%d" finds.
int EntryNumber(const char *key) {
    if (!ut_HasPrefixNoCase(key, "Ant")) return 0;
    const char *digits = key + 3;
    if (*digits < '1' || *digits > '9') return 0;
    int number = 0;
    for (const char *p = digits; *p != '\0'; ++p) {
        if (*p < '0' || *p > '9' || number > 100000) return 0;
        number = number * 10 + (*p - '0');
    }
    return number;
}

// The Ant%d values of a group section of the current database, in number
// order from Ant1 up to the first missing number (which reads as "none" and
// ends the list): one walk over the section instead of a search for every
// number. The first key of a number counts, as for a read of that key. The
// work and memory follow the keys the section holds, never the numbers they
// name.
std::vector<std::string> GroupEntries(const char *group) {
    struct Entry {
        int number;
        size_t order;
        std::string value;
    };
    std::vector<Entry> found;
    char key[GROUP_ENTRY_SIZE];
    ut_CopyText(key, sizeof key, "Ant*");
    ProfileKeyEnum enumeration;
    enumeration.file = g_lib.currentDatabase;
    enumeration.section = group;
    enumeration.key = key;
    enumeration.keySize = sizeof key;
    char value[GROUP_ENTRY_SIZE];
    for (int status = prof_FindFirstKey(&enumeration, value, sizeof value); status == 0;
         status = prof_FindNextKey(&enumeration, value, sizeof value)) {
        int number = EntryNumber(key);
        if (number != 0) found.push_back(Entry{number, found.size(), value});
    }
    std::sort(found.begin(), found.end(), [](const Entry &a, const Entry &b) {
        return a.number != b.number ? a.number < b.number : a.order < b.order;
    });
    std::vector<std::string> values;
    int expected = 1;
    for (Entry &entry : found) {
        if (entry.number < expected) continue;  // a later key of a number already taken
        if (entry.number > expected) break;     // a gap ends the list
        values.push_back(std::move(entry.value));
        ++expected;
    }
    return values;
}

bool ScanGroups(int database) {
    uint16_t groupCursor = 0;
    char group[LIB_NAME_SIZE];
    while (db_NextGroup(&groupCursor, group) == 0) {
        if (!EnterIndex(g_lib.groupOrigin, group, database)) return false;
        // A group's scan ends at its first entry that cannot be read.
        std::vector<std::string> values = GroupEntries(group);
        for (const std::string &value : values) {
            if (value == "none") break;
            int status = ScanEntry(value.c_str(), database);
            if (status < 0) return false;
            if (status > 0) break;
        }
    }
    return true;
}

// The active set: the name of the set that Active of this database names. A
// database counts only when its Active names a key that holds a value; one
// without lets a later database name the active set.
void ReadActiveSet() {
    if (g_lib.activeSetFound) return;
    const char *file = g_lib.currentDatabase;
    ut_CopyText(g_lib.activeSetName, sizeof g_lib.activeSetName, kDefaultSetName);
    char active[kSetValueSize];
    db_GetString(kSetsSection, "Active", "none", active, sizeof active, file);
    if (std::strcmp(active, "none") == 0) return;
    char value[kSetValueSize];
    db_GetString(kSetsSection, active, "none", value, sizeof value, file);
    if (std::strcmp(value, "none") == 0) return;
    char name[kSetValueSize];
    if (SplitPhaseCorrSet(value, nullptr, 0, name, sizeof name, nullptr, 0) == 0)
        ut_CopyText(g_lib.activeSetName, sizeof g_lib.activeSetName, name);
    if (!ut_IsBlank(g_lib.activeSetName)) g_lib.activeSetFound = 1;
}

void ReadSets() {
    const char *file = g_lib.currentDatabase;
    if (g_lib.setCount >= LIB_MAX_SETS) return;

    struct SetValue {
        char model[kSetValueSize], name[kSetValueSize], description[kSetValueSize];
    };
    std::vector<SetValue> values;
    char pattern[8];
    ut_CopyText(pattern, sizeof pattern, "Set*");
    ProfileKeyEnum context;
    context.file = file;
    context.section = kSetsSection;
    context.key = pattern;
    context.keySize = 0;
    char value[kSetValueSize];
    for (int status = prof_FindFirstKey(&context, value, sizeof value); status == 0;
         status = prof_FindNextKey(&context, value, sizeof value)) {
        SetValue set;
        set.description[0] = '\0';
        if (SplitPhaseCorrSet(value, set.model, sizeof set.model, set.name, sizeof set.name,
                              set.description, sizeof set.description) != 0)
            continue;
        if (ut_IsBlank(set.model) || ut_IsBlank(set.name)) continue;
        values.push_back(set);
    }

    for (const SetValue &set : values) {
        if (g_lib.setCount >= LIB_MAX_SETS) break;
        PhaseCorrSet candidate;
        ut_CopyText(candidate.model, sizeof candidate.model, set.model);
        bool known = false;
        for (int32_t i = 0; i < g_lib.setCount && !known; ++i)
            known = std::strcmp(g_lib.sets[i].model, candidate.model) == 0;
        if (known) continue;
        ut_CopyText(candidate.name, sizeof candidate.name, set.name);
        db_GetString(set.model, "Description", set.description, candidate.description,
                     sizeof candidate.description, file);
        g_lib.sets[g_lib.setCount++] = candidate;
    }
}

// The highest Type of every antenna section, in a group or not: a new
// antenna's code must not be one that an antenna not yet listed in a group
// holds already. (The highest type code itself stays that of the index: it
// bounds the enumeration by type.)
void RaiseHighestSectionType() {
    prof_ForEachValue(
        g_lib.currentDatabase, "Type", kNumberSize,
        [](const char *, const char *value, void *) {
            int16_t type = 0;
            if (db_ParseNumber(value, &type) == 0 && type > g_lib.highestSectionType)
                g_lib.highestSectionType = type;
        },
        nullptr);
}

}  // namespace

int SplitPhaseCorrSet(char *value, char *model, size_t modelSize, char *name, size_t nameSize,
                      char *description, size_t descriptionSize) {
    if (value == nullptr) {
        UT_TRACE();
        return ANT_E_ARGUMENT;
    }
    char *firstComma = std::strchr(value, ',');
    if (firstComma == nullptr) return 1;
    *firstComma = '\0';
    char *modelText = ut_Trim(value);
    char *nameText = firstComma + 1;
    char *descriptionText = nullptr;
    char *secondComma = std::strchr(nameText, ',');
    if (secondComma != nullptr) {
        *secondComma = '\0';
        descriptionText = ut_StripQuotes(ut_Trim(secondComma + 1));
    }
    nameText = ut_Trim(nameText);
    if (modelText[0] == '\0' || nameText[0] == '\0') return 1;
    if (model != nullptr) ut_CopyText(model, modelSize, modelText);
    if (name != nullptr) ut_CopyText(name, nameSize, nameText);
    if (description != nullptr)
        ut_CopyText(description, descriptionSize, descriptionText ? descriptionText : "");
    return 0;
}

int db_ScanDatabases() {
    g_lib.highestSectionType = 0;
    for (int database = g_lib.databaseCount - 1; database >= 0; --database) {
        ut_CopyText(g_lib.currentDatabase, LIB_PATH_SIZE, g_lib.databasePath[database]);
        // Every read of this database is served from one load: when that load
        // runs out of memory the reads would give their defaults, and an index
        // built from them would be empty without a word. The indexes are built
        // from the file as it is now, compared whatever the watch has said.
        plat_FileIdentity identity;
        if (prof_Refresh(g_lib.currentDatabase, true, &identity) != 0) return ANT_E_STATE;
        if (!ScanGroups(database)) return ANT_E_STATE;
        RaiseHighestSectionType();
        ReadActiveSet();
        ReadSets();
    }
    return 0;
}
