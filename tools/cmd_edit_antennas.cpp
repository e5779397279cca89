// Editing antennas: create-antenna, delete-antenna, and set, which writes one
// attribute named by its key. Which keys there are, and the kind and width of
// each value, the library's attribute table says.
#include <strings.h>

#include "antenna_groups.h"
#include "antenna_selector.h"
#include "arguments.h"
#include "attribute_reads.h"
#include "attribute_table.h"
#include "changes.h"
#include "commands.h"
#include "field_text.h"
#include "number_words.h"
#include "phase_sets.h"
#include "report.h"
#include "section_names.h"
#include "words.h"

namespace {

// Reads the value of a 32-bit attribute that is on or off. Case is ignored, so "True" gives 1 and
// "OFF" gives 0; any other word returns false without touching value.
bool parse_flag(const std::string &text, int32_t &value) {
    static const char *const yes[] = {"1", "yes", "true", "on"};
    static const char *const no[] = {"0", "no", "false", "off"};
    for (const char *word : yes)
        if (strcasecmp(text.c_str(), word) == 0) return value = 1, true;
    for (const char *word : no)
        if (strcasecmp(text.c_str(), word) == 0) return value = 0, true;
    return false;
}

// The attribute a key of set names: a key of an antenna's section, or the key
// of the active set, which holds the calibration file. Null, with an exit
// status in status, for any other key.
const Attribute *attribute_to_set(const std::string &key, const std::string &activeKey,
                                  int &status) {
    // Keys of the attribute table win over set names. On success status is not written, so the
    // caller must test the pointer and not the status.
    if (const Attribute *keyed = attribute_keyed(key)) return keyed;
    if (strcasecmp(key.c_str(), activeKey.c_str()) == 0) {
        // The calibration file has no key of its own in the table and is therefore found by its
        // number. Should the table not hold it, the search goes on and ends in one of the errors
        // below.
        if (const Attribute *calibration = attribute_numbered(ANT_ATTR_PHASE_FILE))
            return calibration;
    }
    // Reached only for a key that can't be set now. Naming the set it belongs to tells the user
    // which --model to give, where "unknown attribute" would mislead.
    for (const auto &set : phase_sets())
        if (strcasecmp(field_text(set.name).c_str(), key.c_str()) == 0) {
            status = usage_error(key + " holds the calibration files of the set of model " +
                                 field_text(set.model) + "; select that set with --model " +
                                 field_text(set.model));
            return nullptr;
        }
    status = usage_error("unknown attribute " + quoted(key) + " (see 'gnssant set --help')");
    return nullptr;
}

}  // namespace

int cmd_create_antenna(Context &context) {
    const std::string antenna = take_argument(context);
    if (antenna.empty()) return usage_error("missing ANTENNA");
    if (int status = no_more_arguments(context)) return status;
    std::string problem;
    if (!check_name(antenna, "antenna", problem)) return usage_error(problem);
    const std::string group = context.value("group");
    // Refused before the antenna is made, so that a refusal changes nothing.
    if (context.has("group")) {
        // This one check covers both a group that does not exist and one that is read-only.
        if (int status = group_must_be_writable(group)) return status;
    }

    std::string ignored;
    // The read is used as a test for existence: success means that some section already answers to
    // this name, and section_role tells whether it is something other than an antenna.
    if (read_text(antenna, ANT_ATTR_DISPLAY_NAME, ignored) == ANT_OK) {
        const std::string role = section_role(antenna);
        return fail(ANT_E_IN_USE, role.empty() ? "antenna " + quoted(antenna) + " exists already"
                                               : quoted(antenna) + " is already " + role);
    }
    // Success is any value from 0 up and is the new type code, so it cannot be compared with
    // ANT_OK as the other calls are.
    const int type = ant_CreateAntenna(antenna.c_str());
    if (type == ANT_E_IN_USE) return fail(type, "antenna " + quoted(antenna) + " exists already");
    if (type < 0) return fail_with_reason(type, "cannot create antenna " + quoted(antenna));
    Changes changes;
    changes.add("created", antenna, "", "Type", Cell::integer(type),
                "created antenna " + antenna + " with type code " + std::to_string(type));

    if (context.has("group")) {
        // The antenna stays in place when the group step fails. The row for its creation is
        // printed and the status of the failed step returned, so the output matches what is in the
        // database.
        if (int status = add_to_group(antenna, group)) {
            changes.print(context);
            return status;
        }
        changes.add("added", antenna, group, "", Cell::missing(),
                    "added " + antenna + " to group " + group);
    }
    return changes.print(context);
}

int cmd_delete_antenna(Context &context) {
    std::string antenna;
    if (int status = resolve_antenna(context, antenna)) return status;
    if (int status = no_more_arguments(context)) return status;

    const int status = ant_DeleteAntenna(antenna.c_str());
    // Read-only here refers to a group that lists the antenna, not to the antenna itself, and the
    // message says so.
    if (status == ANT_E_READ_ONLY)
        return fail(status, "antenna " + quoted(antenna) + " is listed by a read-only group");
    if (status != ANT_OK)
        return fail_with_reason(status, "cannot delete antenna " + quoted(antenna));
    Changes changes;
    changes.add("deleted", antenna, "", "", Cell::missing(), "deleted antenna " + antenna);
    return changes.print(context);
}

namespace {

// 'set --satellite-file FILE': the active set's satellite file.
int set_satellite_file(Context &context) {
    // The file comes from the option, so a remaining word can only be a mistake, such as an
    // antenna name. The options that select an antenna are refused next for the same reason.
    if (int status = no_more_arguments(context)) return status;
    if (context.has("type") || context.has("code") || context.has("rinex"))
        return usage_error("--satellite-file names no antenna");
    const std::string file = context.value("satellite-file");
    if (!plain_text(file)) return usage_error("the file name holds a control character");
    // No antenna is read beforehand, since the file belongs to the active set; without an active
    // set the call answers ANT_E_ABSENT. An empty name is passed on as well and removes the entry.
    const int status = ant_SetSatelliteFile(file.c_str());
    if (status == ANT_E_ABSENT) return fail(status, "no phase-correction set is active");
    if (status != ANT_OK) return fail_with_reason(status, "cannot set the satellite file");
    Changes changes;
    const std::string set = active_set_name();
    if (file.empty())
        changes.add("removed", "", "", "SatelliteFile", Cell::missing(),
                    "removed the satellite file of set " + set);
    else
        changes.add("set", "", "", "SatelliteFile", Cell::text_of(file),
                    "set the satellite file of set " + set + " to " + file);
    return changes.print(context);
}

}  // namespace

int cmd_set(Context &context) {
    // This form has to branch off before resolve_antenna, because it names no antenna and would
    // fail there.
    if (context.has("satellite-file")) return set_satellite_file(context);
    std::string antenna;
    if (int status = resolve_antenna(context, antenna)) return status;
    // Counting the words keeps a missing VALUE apart from an empty one, which is valid and removes
    // the RINEX names.
    if (context.arguments.size() < 2) return usage_error("give ATTRIBUTE and VALUE");
    const std::string key = take_argument(context), text = take_argument(context);
    if (int status = no_more_arguments(context)) return status;
    if (!plain_text(text)) return usage_error("the value holds a control character");

    const std::string activeKey = active_set_name();
    int refused = 0;
    // refused is set only when the result is null; it then holds the exit status of a message that
    // has already been given.
    const Attribute *target = attribute_to_set(key, activeKey, refused);
    if (!target) return refused;
    // An empty key marks the calibration file, the one attribute attribute_to_set returns without
    // a table key. Its name in messages is then that of the active set.
    const bool calibration =
        target->key.empty();  // the calibration file, under the active set's key
    const std::string keyName = calibration ? activeKey : target->key;
    // Only this text is measured beforehand. A file name that was cut to the width would name
    // another file, while other texts may be cut and are reported as such.
    if (calibration && text.size() > static_cast<size_t>(target->width))
        return usage_error("a calibration file name has at most " + std::to_string(target->width) +
                           " characters");

    // The library takes the value through an untyped pointer, so the variable behind it must have
    // exactly the type that the attribute's kind names: int16_t, int32_t or characters. Text is
    // the starting choice.
    int16_t number = 0;
    int32_t flag = 0;
    const void *value = text.c_str();
    if (target->kind == ANT_KIND_INT16) {
        if (!parse_int16(text, number))
            return usage_error(keyName + " takes a whole number from -32768 to 32767");
        value = &number;
    } else if (target->kind == ANT_KIND_INT32) {
        if (!parse_flag(text, flag)) return usage_error(keyName + " takes 1 or 0 (yes or no)");
        value = &flag;
    }

    // Finding the attribute may have read the sets, so the antenna is read again right before the
    // write.
    select_database_of(antenna);
    const int status = ant_SetAntennaAttribute(antenna.c_str(), target->number, value);
    const std::string what = keyName + " of " + quoted(antenna);
    // Value rules beyond kind and range are the library's, so its codes are turned into messages
    // here. Leaving the switch means success; every other case returns.
    switch (status) {
    case ANT_OK:
        break;
    case ANT_E_ARGUMENT:
        if (target->number == ANT_ATTR_FREQ) return fail(status, "Freq takes 1 or 2, not " + text);
        return fail(status, keyName + " cannot be changed here");
    case ANT_E_METHOD:
        return fail(status, "antenna " + quoted(antenna) + " has no measurement method " + text);
    case ANT_E_CALIBRATION:
        // The name is already stored at this point, which is why the message says "is set to"; the
        // command still fails and prints no row.
        return fail(status, what + " is set to " + quoted(text) +
                                ", but that calibration file cannot be opened");
    case ANT_E_READ_ONLY:
        return fail(status, keyName + " cannot be changed");
    case ANT_E_IN_USE:
        return fail(status, "the " + keyName + " " + quoted(text) + " belongs to another antenna");
    default:
        return fail_with_reason(status, "cannot set " + what);
    }
    Changes changes;
    // An empty RINEXName and a negative RINEXMethod delete the key, so the row says "removed" and
    // carries no value.
    if (target->number == ANT_ATTR_RINEX_NAME && text.empty())
        changes.add("removed", antenna, "", keyName, Cell::missing(),
                    "removed every RINEXName of " + antenna);
    else if (target->number == ANT_ATTR_RINEX_METHOD && number < 0)
        changes.add("removed", antenna, "", keyName, Cell::missing(),
                    "removed RINEXMethod of " + antenna);
    else {
        // The database keeps each text to its width: tell what it kept.
        std::string stored = text;
        // Setting a RINEXName adds to a list, so a read of the single attribute might not show the
        // new name; the last of the list does.
        if (target->number == ANT_ATTR_RINEX_NAME) {
            const std::vector<std::string> names = rinex_names(antenna);  // the new one is the last
            if (!names.empty()) stored = names.back();
        } else if (target->kind == ANT_KIND_TEXT && !calibration) {
            std::string readBack;
            // A failed read leaves the typed text in the report, since the write itself has
            // already succeeded.
            if (read_text(antenna, target->number, readBack) == ANT_OK) stored = readBack;
        }
        // If 30 characters were typed and 20 came back, the message ends in "(cut to 20
        // characters)". Text that differs without being shorter gets no note.
        const std::string cut = stored != text && stored.size() < text.size()
                                    ? " (cut to " + std::to_string(stored.size()) + " characters)"
                                    : "";
        const Cell cell = target->kind == ANT_KIND_INT16   ? Cell::integer(number)
                          : target->kind == ANT_KIND_INT32 ? Cell::flag(flag != 0)
                                                           : Cell::text_of(stored);
        changes.add("set", antenna, "", keyName, cell,
                    "set " + keyName + " of " + antenna + " to " + stored + cut);
    }
    return changes.print(context);
}
