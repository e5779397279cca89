// Group entries: parsing and writing the value of a group's Ant%d key.
#include "database/group_entry.h"

#include <cstring>
#include <string>
#include <vector>

#include "database/attributes.h"
#include "util/text.h"

void db_ClearEntry(AntNextEntry *entry) {
    std::memset(entry->name, 0, sizeof entry->name);
    std::memset(entry->displayName, 0, sizeof entry->displayName);
    entry->type = 0;
    entry->defaultMethod = -1;
    for (int32_t &slot : entry->methods) slot = -1;
}

void db_GroupEntryName(const char *value, char *name, size_t size) {
    std::string text(value);
    size_t comma = text.find(',');
    if (comma != std::string::npos) text.resize(comma);
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    ut_StripQuotes(ut_TrimLeading(ut_TrimTrailing(buffer.data())));
    ut_CopyText(name, size, buffer.data());
}

int db_ParseGroupEntry(const char *value, AntNextEntry *entry) {
    db_GroupEntryName(value, entry->name, sizeof entry->name);
    const char *comma = std::strchr(value, ',');
    if (comma == nullptr) return 0;

    int stored = 0;
    std::string rest(comma + 1);
    size_t start = 0;
    for (;;) {
        size_t next = rest.find(',', start);
        std::string item = rest.substr(start, next == std::string::npos ? std::string::npos
                                                                         : next - start);
        if (next == std::string::npos) {
            // The last item: a default method, or one more number.
            if (ut_HasPrefixNoCase(item.c_str(), "default")) {
                size_t equals = item.find('=');
                if (equals != std::string::npos)
                    entry->defaultMethod = db_AtoI(item.c_str() + equals + 1);
            } else if (stored < GROUP_ENTRY_METHODS) {
                entry->methods[stored++] = db_AtoI(item.c_str());
            }
            break;
        }
        if (stored < GROUP_ENTRY_METHODS) entry->methods[stored++] = db_AtoI(item.c_str());
        start = next + 1;
    }
    return 1;
}

int db_FormatGroupEntry(const AntNextEntry *entry, char *out, size_t size) {
    std::string text(entry->name, strnlen(entry->name, sizeof entry->name));
    char number[24];
    for (int i = 0; i < GROUP_ENTRY_METHODS && entry->methods[i] >= 0; ++i) {
        ut_Format(number, sizeof number, ",%d", static_cast<int>(entry->methods[i]));
        text += number;
    }
    ut_Format(number, sizeof number, ",default=%d", static_cast<int>(entry->defaultMethod));
    text += number;
    if (text.size() + 1 > size) {
        if (size > 0) out[0] = '\0';
        return -1;
    }
    std::memcpy(out, text.c_str(), text.size() + 1);
    return 0;
}
