// Index maintenance for the editing functions.
#include "database/index_edit.h"

#include <cstring>
#include <string>
#include <vector>

#include "database/attributes.h"
#include "database/lookups.h"
#include "database/rinex_names.h"
#include "diagnostics/trace.h"
#include "profile/profile.h"
#include "state/keyed_table.h"
#include "state/library.h"
#include "util/text.h"

namespace {

// Tells whether an index entry belongs to the antenna. Both names are cut to the same length
// before they are compared, so an antenna with a longer name still matches the cut form stored for
// it.
bool NodeNames(KeyedNode *node, const char *antenna) {
    if (node == nullptr || antenna == nullptr) return false;
    // An entry without data would read as the empty text and so match an empty antenna name; it is
    // turned down before the comparison.
    if (ktab_NodeData(node) == nullptr || ktab_NodeSize(node) == 0) return false;
    char name[LIB_NAME_SIZE];
    char storedName[LIB_NAME_SIZE];
    ut_CopyText(name, sizeof name, antenna);
    db_IndexedName(node, storedName);
    return ut_CompareNoCase(storedName, name) == 0;
}

// Every RINEXName value of the antenna's section in the current database.
std::vector<std::string> RinexValues(const char *antenna) {
    std::vector<std::string> values;
    RinexNameLines lines(g_lib.currentDatabase, antenna);
    char value[RINEX_NAME_LENGTH + 1];
    // Ends at the first status that is not 0, so an antenna without such lines yields an empty
    // list.
    for (int status = lines.First(value, sizeof value); status == 0;
         status = lines.Next(value, sizeof value)) {
        values.emplace_back(value);
    }
    return values;
}

// The index operations, the same for text and number keys.
template <class Key>
bool IndexNames(KeyedTable *index, Key key, const char *antenna) {
    return index != nullptr && NodeNames(ktab_Lookup(index, key, nullptr), antenna);
}

// Looks the key up first and removes the node only after NodeNames has confirmed its owner. Two
// antennas can claim the same key, and the entry then stays with the one it names.
template <class Key>
void RemoveIndexEntry(KeyedTable *index, Key key, const char *antenna) {
    if (index == nullptr) return;
    KeyedNode *node = ktab_Lookup(index, key, nullptr);
    if (NodeNames(node, antenna)) ktab_Remove(index, key, node);
}

template <class Key>
int InsertIndexEntry(KeyedTable *index, Key key, const char *antenna) {
    char name[LIB_NAME_SIZE] = {};
    ut_CopyText(name, sizeof name, antenna);
    // The stored size follows the cut name and includes the terminator: "ABC" takes 4 bytes, a
    // name of 40 characters or more takes 41. db_IndexedName copes with the shorter sizes.
    if (ktab_Insert(index, key, name, static_cast<uint32_t>(std::strlen(name) + 1), nullptr) != 0) {
        UT_TRACE();
        return ANT_E_STATE;
    }
    return 0;
}

}  // namespace

bool db_IndexNames(KeyedTable *index, const char *key, const char *antenna) {
    // Only a text key can be null, so the test stands here and not in the template shared with the
    // number keys.
    if (key == nullptr) return false;
    return IndexNames(index, key, antenna);
}

bool db_IndexNames(KeyedTable *index, int32_t key, const char *antenna) {
    return IndexNames(index, key, antenna);
}

void db_RemoveIndexEntry(KeyedTable *index, const char *key, const char *antenna) {
    if (key == nullptr) return;
    RemoveIndexEntry(index, key, antenna);
}

void db_RemoveIndexEntry(KeyedTable *index, int32_t key, const char *antenna) {
    RemoveIndexEntry(index, key, antenna);
}

int db_InsertIndexEntry(KeyedTable *index, const char *key, const char *antenna) {
    return InsertIndexEntry(index, key, antenna);
}

int db_InsertIndexEntry(KeyedTable *index, int32_t key, const char *antenna) {
    return InsertIndexEntry(index, key, antenna);
}

// The keys to remove are worked out from the antenna's RINEXName and SerialNumber as the current
// database holds them. Call this while those still have the values the entries were made from;
// after a change or deletion the old keys can no longer be derived.
void db_RemoveRinexEntries(const char *antenna) {
    char serial[RINEX_SERIAL_LENGTH + 1] = {};
    // A missing serial number reads as the empty text.
    prof_GetString(antenna, "SerialNumber", "", serial, sizeof serial, g_lib.currentDatabase);
    for (const std::string &value : RinexValues(antenna)) {
        char withSerial[2][RINEX_FORM_SIZE];
        char plain[2][RINEX_FORM_SIZE];
        int count = db_RinexNameForms(value.c_str(), serial, withSerial);
        // A null serial asks for the forms without a serial number. Both sets are tried because
        // the index does not tell which of them it was given.
        int plainCount = db_RinexNameForms(value.c_str(), nullptr, plain);
        for (int i = 0; i < count; ++i)
            db_RemoveIndexEntry(g_lib.rinexIndex, withSerial[i], antenna);
        // A form that occurs in both sets does no harm: its second lookup no longer finds an entry
        // of this antenna, and nothing is removed.
        for (int i = 0; i < plainCount; ++i)
            db_RemoveIndexEntry(g_lib.rinexIndex, plain[i], antenna);
    }
}
