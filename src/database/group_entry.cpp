// Group entries: parsing and writing the value of a group's Ant%d key.
#include "database/group_entry.h"

#include <cstring>
#include <string>

#include "database/attributes.h"
#include "util/text.h"

// Leaves an entry that names nothing and lists no method. Parsing fills in only what a value
// gives, so whatever is set here is what remains for the rest.
void db_ClearEntry(AntNextEntry *entry) {
    std::memset(entry->name, 0, sizeof entry->name);
    std::memset(entry->displayName, 0, sizeof entry->displayName);
    entry->type = 0;
    entry->defaultMethod = -1;
    // Method numbers start at 0, so an unused slot needs a negative value; db_FormatGroupEntry
    // ends its list at the first one.
    for (int32_t &slot : entry->methods) slot = -1;
}

void db_GroupEntryName(const char *value, char *name, size_t size) {
    char text[GROUP_ENTRY_SIZE];
    const char *comma = std::strchr(value, ',');
    size_t length = comma != nullptr ? static_cast<size_t>(comma - value) : std::strlen(value);
    if (length >= sizeof text) length = sizeof text - 1;
    std::memcpy(text, value, length);
    text[length] = '\0';
    // Works from the inside out: the ends are trimmed first, so that quotes standing next to white
    // space are at the ends when they are stripped. The value `  "AB C" ,0` gives the name `AB C`.
    ut_StripQuotes(ut_TrimLeading(ut_TrimTrailing(text)));
    ut_CopyText(name, size, text);
}

int db_ParseGroupEntry(const char *value, AntNextEntry *entry) {
    db_GroupEntryName(value, entry->name, sizeof entry->name);
    const char *item = std::strchr(value, ',');
    if (item == nullptr) return 0;
    ++item;

    int stored = 0;
    // Each turn handles one item: "X,0,2,default=2" fills slots 0 and 1 with 0 and 2, then sets
    // the default to 2.
    for (;;) {
        const char *comma = std::strchr(item, ',');
        if (comma == nullptr) {
            // The last item: a default method, or one more number.
            if (ut_HasPrefixNoCase(item, "default")) {
                const char *equals = std::strchr(item, '=');
                if (equals != nullptr) entry->defaultMethod = db_AtoI(equals + 1);
            } else if (stored < GROUP_ENTRY_METHODS) {
                entry->methods[stored++] = db_AtoI(item);
            }
            return 1;
        }
        // atoi stops at the comma at the latest.
        if (stored < GROUP_ENTRY_METHODS) entry->methods[stored++] = db_AtoI(item);
        // Goes on even when all ten slots are full, so that a default behind surplus numbers is
        // still reached.
        item = comma + 1;
    }
}

int db_FormatGroupEntry(const AntNextEntry *entry, char *out, size_t size) {
    // The name may fill its field without a terminator, so its length is bounded by the field.
    std::string text(entry->name, strnlen(entry->name, sizeof entry->name));
    char number[24];
    // Numbers behind a negative slot are not written: 0, 2, -1, 5 gives ",0,2".
    for (int i = 0; i < GROUP_ENTRY_METHODS && entry->methods[i] >= 0; ++i) {
        ut_Format(number, sizeof number, ",%d", static_cast<int>(entry->methods[i]));
        text += number;
    }
    // Written even when it is -1, so the result has a comma in every case and db_ParseGroupEntry
    // returns 1 for it.
    ut_Format(number, sizeof number, ",default=%d", static_cast<int>(entry->defaultMethod));
    text += number;
    if (text.size() + 1 > size) {
        if (size > 0) out[0] = '\0';
        return -1;
    }
    std::memcpy(out, text.c_str(), text.size() + 1);
    return 0;
}
