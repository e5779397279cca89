// Lookups by type code, character code, DCID and RINEX name, and of an
// antenna's entry in a group.
#include "database/lookups.h"

#include <cstring>

#include "database/attributes.h"
#include "database/enumeration.h"
#include "database/group_entry.h"
#include "state/keyed_table.h"
#include "state/library.h"
#include "util/text.h"

namespace {

// The antenna name stored for a key, terminated within 41 bytes.
template <class Key>
int LookupName(KeyedTable *table, Key key, char *name) {
    // An index that does not exist is answered like a key that is not in it, so callers have one
    // failure to handle.
    if (table == nullptr) return ANT_E_NO_ANTENNA;
    KeyedNode *node = ktab_Lookup(table, key, nullptr);
    if (node == nullptr) return ANT_E_NO_ANTENNA;
    db_IndexedName(node, name);
    return 0;
}

}  // namespace

// Goes through a zeroed buffer because the node's data may be shorter than a full name and need
// not end in a terminator.
void db_IndexedName(KeyedNode *node, char *name) {
    char stored[LIB_NAME_SIZE] = {};
    const void *data = ktab_NodeData(node);
    uint32_t size = ktab_NodeSize(node);
    // Copies no more than the node holds and no more than the buffer takes. A shorter name is
    // ended by the zeros behind it, a longer one by the byte set below.
    if (data != nullptr) std::memcpy(stored, data, size < sizeof stored ? size : sizeof stored);
    stored[LIB_NAME_SIZE - 1] = '\0';
    ut_CopyText(name, LIB_NAME_SIZE, stored);
}

int db_NameByType(int16_t type, char *name) {
    // Widening keeps the sign, so a negative type code is looked up as the same negative number.
    return LookupName(g_lib.typeIndex, static_cast<int32_t>(type), name);
}

int db_NameByCode(const char *code, char *name) { return LookupName(g_lib.codeIndex, code, name); }

int db_NameByRinexName(const char *rinexName, char *name) {
    return LookupName(g_lib.rinexIndex, rinexName, name);
}

int db_NameByDcid(int16_t dcid, char *name) {
    return LookupName(g_lib.dcidIndex, static_cast<int32_t>(dcid), name);
}

// Walks the group's entries until one bears the wanted name; a type is first turned into a name
// through the type index. The entry is both the question and the answer, so its key is saved
// before the walk overwrites it.
int db_GetDescriptor(const char *group, int32_t kind, AntNextEntry *entry) {
    char wanted[LIB_NAME_SIZE];
    const int32_t givenType = entry->type;
    if (kind == ANT_ATTR_NAME) {
        // The caller's field need not be terminated: read no further than it.
        size_t length = strnlen(entry->name, sizeof entry->name);
        if (length >= sizeof wanted) length = sizeof wanted - 1;
        std::memcpy(wanted, entry->name, length);
        wanted[length] = '\0';
    } else if (kind == ANT_ATTR_TYPE) {
        // Only the low 16 bits count, read as a signed number: 65535 looks up type -1.
        if (db_NameByType(static_cast<int16_t>(givenType & 0xFFFF), wanted) != 0)
            return ANT_E_NO_ANTENNA;
    } else {
        return ANT_E_ARGUMENT;
    }

    uint16_t cursor = 0;
    bool wrapped = false;
    int status;
    for (;;) {
        // Each step starts from an empty entry, so that no slot or default of the entry before can
        // show through in the next one.
        db_ClearEntry(entry);
        status = db_NextEntry(group, &cursor, entry);
        if (status != 0) break;
        if (ut_CompareNoCase(entry->name, wanted) == 0) return 0;
        // By type, the cursor after the type code 32767 wraps to the lowest
        // code: the negative codes follow, and once the cursor is back at 0
        // every antenna has been seen.
        if (group == nullptr) {
            // The cursor is unsigned, the type codes are signed: 32768 reads as -32768 and marks
            // the wrap. The next cursor that reads as 0 or more then ends the walk.
            if (static_cast<int16_t>(cursor) < 0) {
                wrapped = true;
            } else if (wrapped) {
                // A positive status means the end of the list, which the return below turns into
                // ANT_E_NO_ANTENNA.
                status = 1;
                break;
            }
        }
    }
    // The walk has cleared or overwritten the entry, so the caller's key is put back; the name
    // returns in its cut form.
    if (kind == ANT_ATTR_NAME)
        ut_CopyText(entry->name, sizeof entry->name, wanted);
    else
        entry->type = givenType;
    return status < 0 ? status : ANT_E_NO_ANTENNA;
}

// Takes two steps: the code index gives the name, and the type is then read from that antenna's
// attributes.
int db_TypeByCode(const char *code) {
    char name[LIB_NAME_SIZE];
    if (db_NameByCode(code, name) != 0) return ANT_E_NO_ANTENNA;
    int16_t type = 0;
    if (db_GetAntennaAttribute(name, ANT_ATTR_TYPE, &type) != ANT_OK) return ANT_E_NO_ANTENNA;
    return static_cast<int>(type);
}

int db_MapTypeAlias(int16_t *type, int16_t *dcid, int16_t direction) {
    char name[LIB_NAME_SIZE];
    // Read into a local, so that the output is set only from a successful read or from the
    // fallback.
    int16_t found = 0;
    if (direction == 1) {
        // Both steps must succeed. If no antenna has DCID 300, or its type cannot be read, *type
        // becomes 300.
        if (db_NameByDcid(*dcid, name) == 0 &&
            db_GetAntennaAttribute(name, ANT_ATTR_TYPE, &found) == ANT_OK)
            *type = found;
        else
            *type = *dcid;
    } else if (direction == 2) {
        if (db_NameByType(*type, name) == 0 &&
            db_GetAntennaAttribute(name, ANT_ATTR_DCID, &found) == ANT_OK)
            *dcid = found;
        else
            *dcid = *type;
    } else {
        return ANT_E_ARGUMENT;
    }
    return ANT_OK;
}

int db_CodeByRinexName(const char *rinexName, char *code) {
    char name[LIB_NAME_SIZE];
    if (db_NameByRinexName(rinexName, name) != 0) return ANT_E_NO_ANTENNA;
    // Room for two characters and the terminator. The caller's buffer needs the same three bytes
    // and is written only on success.
    char value[3];
    if (db_GetAntennaAttribute(name, ANT_ATTR_CHAR_CODE, value) != ANT_OK) return ANT_E_NO_ANTENNA;
    ut_CopyText(code, 3, value);
    return ANT_OK;
}
