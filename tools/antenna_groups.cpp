/*
 * Walks the antenna groups and their entries through the library's cursor calls, gathers them into
 * vectors, and checks a group before it is used. Each walk starts with a cursor of 0 and goes on
 * until a call fails or a bound is reached, though entries can step past an antenna it cannot
 * read. The functions share the library's current database: group_must_exist leaves it on the
 * named group, which is why add_to_group calls it just before the write.
 */
#include "antenna_groups.h"

#include <strings.h>
#include <algorithm>
#include <cstring>

#include "field_text.h"
#include "report.h"

namespace {

// The methods a group entry lists, up to the first free slot.
std::vector<long> listed_methods(const AntNextEntry &entry) {
    std::vector<long> numbers;
    // Free slots are known by a negative number, since 0 is a method: {0, 2, -1, 5, ...} gives 0
    // and 2, and the 5 is not reached.
    for (int slot = 0; slot < 10 && entry.methods[slot] >= 0; ++slot)
        numbers.push_back(entry.methods[slot]);
    return numbers;
}

}  // namespace

std::vector<GroupInfo> groups() {
    std::vector<GroupInfo> list;
    uint16_t cursor = 0;
    char name[41] = {0};
    // A failing call ends the walk just as the last group does; the bound stops it at 32768 groups
    // if the cursor keeps yielding.
    while (list.size() < 0x8000 && ant_GetNextAntennaGroup(&cursor, name) == ANT_OK) {
        GroupInfo group;
        group.name = field_text(name);
        char displayName[41] = {0};
        group.displayName = ant_GetGroupAttribute(name, ANT_GROUP_ATTR_NAME, displayName) == ANT_OK
                                ? field_text(displayName)
                                : group.name;
        int16_t readOnly = 0;
        group.readOnly =
            ant_GetGroupAttribute(name, ANT_GROUP_ATTR_READ_ONLY, &readOnly) == ANT_OK &&
            readOnly != 0;
        list.push_back(group);
        std::memset(name, 0, sizeof name);
    }
    return list;
}

bool is_group(const std::string &name) {
    for (const auto &group : groups())
        if (strcasecmp(group.name.c_str(), name.c_str()) == 0) return true;
    return false;
}

int group_must_exist(const std::string &group) {
    // A section of another kind (an antenna's) is no group.
    if (!is_group(group)) return fail(ANT_E_NO_GROUP, "group " + quoted(group) + " not found");
    // This read has to follow is_group, whose walk reads attributes of the listed groups and may
    // leave another group's database current.
    char displayName[41] = {0};
    // Reading a group attribute also makes the group's database the current one.
    const int status = ant_GetGroupAttribute(group.c_str(), ANT_GROUP_ATTR_NAME, displayName);
    if (status == ANT_E_NO_GROUP) return fail(status, "group " + quoted(group) + " not found");
    if (status != ANT_OK) return fail_with_reason(status, "cannot read group " + quoted(group));
    return 0;
}

int group_must_be_writable(const std::string &group) {
    if (int status = group_must_exist(group)) return status;
    int16_t readOnly = 0;
    if (ant_GetGroupAttribute(group.c_str(), ANT_GROUP_ATTR_READ_ONLY, &readOnly) == ANT_OK &&
        readOnly != 0)
        return fail(ANT_E_READ_ONLY, "group " + quoted(group) + " is read-only");
    return 0;
}

std::vector<AntNextEntry> entries(const std::string &group) {
    std::vector<AntNextEntry> list;
    const char *groupName = group.empty() ? nullptr : group.c_str();
    uint16_t cursor = 0;
    // One pass for each value a 16-bit cursor can take, so a cursor that wraps round cannot keep
    // the loop going.
    for (int guard = 0; guard < 0x10000; ++guard) {
        AntNextEntry entry;
        std::memset(&entry, 0, sizeof entry);
        const uint16_t before = cursor;
        const int status = ant_GetNextAntennaEntry(groupName, &cursor, &entry);
        if (status == ANT_OK) {
            list.push_back(entry);
            continue;
        }
        // An entry whose antenna cannot be read has its name filled in; the
        // cursor has passed it, so the rest of the group can still be listed.
        const std::string name = field_text(entry.name);
        if (status < 0 && !name.empty() && !groupName) {
            // By type code the cursor may still stand on the failed antenna's code.
            char atCursor[41] = {0};
            // With the cursor left at 7 and type 7 bearing the failed name, it moves to 8; if the
            // names differ, the cursor stays where the call put it.
            if (ant_GetNameByType(static_cast<int16_t>(cursor), atCursor) == ANT_OK &&
                field_text(atCursor) == name)
                cursor = static_cast<uint16_t>(cursor + 1);
        }
        // A failure without a name, or with the cursor unmoved, ends the list, as the next call
        // would start from the same place again.
        if (status < 0 && !name.empty() && cursor != before) {
            notice("warning: cannot read the entry for antenna " + quoted(name) + ": " +
                   status_reason(status));
            continue;
        }
        break;
    }
    return list;
}

AntNextEntry entry_naming(const std::string &antenna) {
    AntNextEntry entry;
    std::memset(&entry, 0, sizeof entry);
    std::memcpy(entry.name, antenna.data(), std::min<size_t>(antenna.size(), 40));
    return entry;
}

AntNextEntry new_entry(const std::string &antenna) {
    AntNextEntry entry = entry_naming(antenna);
    entry.defaultMethod = -1;
    // Left at zero, the slots would list method 0 ten times, so an empty list has to be written
    // out.
    for (auto &slot : entry.methods) slot = -1;
    return entry;
}

int add_to_group(const std::string &antenna, const std::string &group) {
    AntNextEntry entry = new_entry(antenna);
    // Reading the group makes its database the current one, which the write goes to.
    if (int status = group_must_exist(group)) return status;
    const int status = ant_UpdateGroupEntry(group.c_str(), &entry);
    if (status == ANT_E_READ_ONLY) return fail(status, "group " + quoted(group) + " is read-only");
    if (status != ANT_OK)
        return fail_with_reason(status,
                                "cannot add antenna " + quoted(antenna) + " to " + quoted(group));
    return 0;
}

std::string method_list(const AntNextEntry &entry) {
    std::string text;
    for (long number : listed_methods(entry))
        text += (text.empty() ? "" : ",") + std::to_string(number);
    return text;
}

Cell method_cell(const AntNextEntry &entry) {
    const std::vector<long> numbers = listed_methods(entry);
    return numbers.empty() ? Cell::missing() : Cell::numbers(numbers);
}
