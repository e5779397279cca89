// Editing groups and their entries: create-group, delete-group, add, remove.
#include <algorithm>

#include "antenna_groups.h"
#include "antenna_selector.h"
#include "arguments.h"
#include "attribute_reads.h"
#include "changes.h"
#include "commands.h"
#include "measurement_methods.h"
#include "number_words.h"
#include "report.h"
#include "section_names.h"

namespace {

// An entry may list no methods, which is worded as using the antenna's own. The default is named
// only from 0 up, as a negative number stands for none.
std::string describe(const AntNextEntry &entry) {
    const std::string methods = method_list(entry);
    std::string text = methods.empty() ? "its own methods" : "methods " + methods;
    if (entry.defaultMethod >= 0) text += ", default " + std::to_string(entry.defaultMethod);
    return text;
}

// The GROUP word of a command; an exit status.
int group_argument(Context &context, std::string &group) {
    // The group must be the last word taken: this also refuses whatever follows it, so commands
    // with an antenna call resolve_antenna first.
    group = take_argument(context);
    if (group.empty()) return usage_error("missing GROUP");
    return no_more_arguments(context);
}

}  // namespace

int cmd_create_group(Context &context) {
    std::string group;
    if (int status = group_argument(context, group)) return status;
    std::string problem;
    if (!check_name(group, "group", problem)) return usage_error(problem);

    // The library would list any section as a group: an antenna's too, which
    // deleting the group later would take with it.
    const bool existed = is_group(group);
    // Only a name that is not yet a group can clash. For an existing group the create call below
    // is still made, and the row then says "unchanged".
    if (!existed) {
        std::string role = section_role(group);
        int16_t number = 0;
        // section_role may know nothing of the name, so a readable type or origin also counts as
        // proof of an antenna. One of the two is enough.
        if (role.empty() && (read_number(group, ANT_ATTR_TYPE, number) == ANT_OK ||
                             read_number(group, ANT_ATTR_ORIGIN, number) == ANT_OK))
            role = "an antenna";
        if (!role.empty()) return fail(ANT_E_IN_USE, quoted(group) + " is already " + role);
    }
    char displayName[41] = {0};
    ant_GetGroupAttribute(group.c_str(), ANT_GROUP_ATTR_NAME, displayName);
    const int status = ant_CreateAntennaGroup(group.c_str());
    if (status != ANT_OK) return fail_with_reason(status, "cannot create group " + quoted(group));
    Changes changes;
    changes.add(existed ? "unchanged" : "created", "", group, "", Cell::missing(),
                existed ? "group " + group + " exists already" : "created group " + group);
    return changes.print(context);
}

int cmd_delete_group(Context &context) {
    std::string group;
    if (int status = group_argument(context, group)) return status;
    // A group that does not exist is refused here, before the delete call.
    if (int status = group_must_exist(group)) return status;

    const int status = ant_DeleteAntennaGroup(group.c_str());
    if (status == ANT_E_READ_ONLY) return fail(status, "group " + quoted(group) + " is read-only");
    if (status != ANT_OK) return fail_with_reason(status, "cannot delete group " + quoted(group));
    Changes changes;
    changes.add("deleted", "", group, "", Cell::missing(), "deleted group " + group);
    return changes.print(context);
}

int cmd_add(Context &context) {
    std::string antenna, group;
    if (int status = resolve_antenna(context, antenna)) return status;
    if (int status = group_argument(context, group)) return status;
    if (int status = group_must_exist(group)) return status;

    // Starts from a fresh entry: methods and default of an existing entry are not merged in, so
    // options left out do not keep their earlier values.
    AntNextEntry entry = new_entry(antenna);

    if (context.has("methods")) {
        std::string list = context.value("methods");
        size_t count = 0, start = 0;
        // "0,2" gives the pieces "0" and "2", with start going from 0 to 2 to 4. An empty piece,
        // as in "0,,2" or after a last comma, is parsed like any other and not skipped.
        while (start <= list.size()) {
            const size_t comma = std::min(list.find(',', start), list.size());
            int16_t number = 0;
            if (int status = parse_method_number(list.substr(start, comma - start), number))
                return status;
            // Tested before the store, so count never exceeds 9 when it is used as an index.
            if (count == 10) return usage_error("a group entry lists at most 10 methods");
            AntMethod method;
            // The method's contents are not needed; the read only proves that the antenna has this
            // number before the group is written.
            if (ant_GetAntennaMethod(antenna.c_str(), number, &method) != ANT_OK)
                return fail(ANT_E_METHOD, "antenna " + quoted(antenna) +
                                              " has no measurement method " +
                                              std::to_string(number));
            entry.methods[count++] = number;
            start = comma + 1;
        }
    }
    if (context.has("default")) {
        int16_t number = 0;
        // -1 is let through to mean no default. Whether a default from 0 up fits the listed
        // methods is left to the update call, which answers ANT_E_ARGUMENT.
        if (!parse_int16(context.value("default"), number) || number < -1)
            return usage_error("--default takes a method number");
        entry.defaultMethod = number;
    }

    // Looked up before the update, which would make the antenna listed in either case; the answer
    // chooses between "added" and "changed".
    AntNextEntry present = entry_naming(antenna);
    const bool listed = ant_GetDescriptor(group.c_str(), 0, &present) == ANT_OK;

    // Existence is settled above, so the result is dropped. The group is read again because the
    // lookups in between concerned the antenna and a write goes to the current database.
    group_must_exist(group);
    const int status = ant_UpdateGroupEntry(group.c_str(), &entry);
    if (status == ANT_E_READ_ONLY) return fail(status, "group " + quoted(group) + " is read-only");
    if (status == ANT_E_ARGUMENT)
        return fail(status, "the default method " + std::to_string(entry.defaultMethod) +
                                " is not among the listed methods");
    if (status != ANT_OK)
        return fail_with_reason(status,
                                "cannot add antenna " + quoted(antenna) + " to " + quoted(group));
    Changes changes;
    changes.add(listed ? "changed" : "added", antenna, group, "methods", method_cell(entry),
                std::string(listed ? "changed the entry of " : "added ") + antenna + " in group " +
                    group + " (" + describe(entry) + ")");
    return changes.print(context);
}

int cmd_remove(Context &context) {
    std::string antenna, group;
    if (int status = resolve_antenna(context, antenna, false)) return status;
    if (int status = group_argument(context, group)) return status;
    if (int status = group_must_exist(group)) return status;

    AntNextEntry entry = entry_naming(antenna);
    // What is read into entry is not used; the lookup only turns an antenna that is not listed
    // into a clear message before the write.
    if (ant_GetDescriptor(group.c_str(), 0, &entry) != ANT_OK)
        return fail(ANT_E_NO_ANTENNA,
                    "antenna " + quoted(antenna) + " is not listed in group " + quoted(group));

    // Repeated for the same reason as in cmd_add: the group should be the last thing read before
    // its entry is removed.
    group_must_exist(group);
    const int status = ant_RemoveAntennaFromGroup(group.c_str(), antenna.c_str());
    if (status == ANT_E_READ_ONLY) return fail(status, "group " + quoted(group) + " is read-only");
    if (status != ANT_OK)
        return fail_with_reason(status,
                                "cannot remove " + quoted(antenna) + " from " + quoted(group));
    Changes changes;
    changes.add("removed", antenna, group, "", Cell::missing(),
                "removed " + antenna + " from group " + group);
    return changes.print(context);
}
