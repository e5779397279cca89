// Editing: groups, antennas, group entries, attributes and measurement methods.
#include <cctype>
#include <climits>
#include <cstring>
#include <strings.h>

#include "arguments.h"
#include "changes.h"
#include "commands.h"
#include "database.h"
#include "report.h"

namespace {

// A method value is read back with at most 159 characters: nothing longer is written.
constexpr size_t kLongestMethod = 159;

// Returns true when the text holds no ASCII control character, so tabs and line breaks are refused
// and empty text passes. Bytes from 0x80 up pass too, which lets UTF-8 letters through.
bool plain_text(const std::string &text) {
    // The bytes are taken as unsigned char: where plain char is signed, a byte such as 0xC3 would
    // be negative, fall below 0x20 and be refused.
    for (unsigned char ch : text)
        if (ch < 0x20 || ch == 0x7f) return false;
    return true;
}

// Reads the antenna again so that its database is the current one: the
// writing functions write to the current database.
void select_database_of(const std::string &antenna) {
    // Only the call itself matters here, so both the text and the status are dropped. Callers
    // place it straight before the write, because a read of something else in between could make
    // another database current.
    std::string ignored;
    read_text(antenna, ANT_ATTR_DISPLAY_NAME, ignored);
}

// Turns a typed method number into an int16_t. It returns 0 on success and the usage error's
// status otherwise, so callers can pass the result straight on; number is left untouched on
// failure.
int parse_method_argument(const std::string &text, int16_t &number) {
    long value = 0;
    // The range is tested on the long, before the cast: 32767 is accepted, while 32768 is refused
    // here instead of wrapping to a negative number.
    if (!parse_long(text, value) || value < 0 || value > INT16_MAX)
        return usage_error("a method number is 0 or more, not " + quoted(text));
    number = static_cast<int16_t>(value);
    return 0;
}

// --radius, --vertical, --slant and --description over the given method.
int method_from_options(const Context &context, AntMethod &method) {
    struct Length {
        const char *option;
        double *field;
    } lengths[] = {{"radius", &method.radius}, {"vertical", &method.verticalOffset}, {"slant", &method.slantOffset}};
    // An option that was not given leaves its field as it came in. This lets one function serve
    // both callers: cmd_create_method passes a zeroed method, cmd_set_method the stored one, of
    // which only the named parts change.
    for (const auto &length : lengths) {
        if (!context.has(length.option)) continue;
        double value = 0.0;
        // Both limits are exclusive: 999.9 is accepted, 1000 and -1000 are not. A bad value
        // returns at once, when earlier options may already have changed the method, so callers
        // must drop it on a nonzero status.
        if (!parse_double(context.value(length.option), value) || value <= -1000.0 || value >= 1000.0)
            return usage_error(std::string("--") + length.option + " takes metres, less than 1000 either way");
        *length.field = value;
    }
    if (context.has("description")) {
        const std::string text = context.value("description");
        // The length is counted in bytes, so a UTF-8 letter outside ASCII uses up more than one of
        // the 80.
        if (text.size() > 80) return usage_error("the description has more than 80 characters");
        if (!plain_text(text)) return usage_error("the description holds a control character");
        // The whole field is cleared before the copy, so a description shorter than the old one
        // leaves none of the old characters behind it.
        std::memset(method.description, 0, sizeof method.description);
        std::memcpy(method.description, text.data(), text.size());
    }
    // The method is formatted here only to measure it; the line itself is not kept. Radius 0.1,
    // vertical 0.05, slant 0 and "Bottom of mount" give 0.10000,0.05000,0.00000,"Bottom of mount",
    // which is 41 characters.
    char line[512];
    std::snprintf(line, sizeof line, "%.5f,%.5f,%.5f,\"%s\"", method.radius,
                  method.verticalOffset, method.slantOffset, method.description);
    // The complete line is measured, not just the new parts, because fields without an option
    // count towards it as well. The buffer is much longer than the limit, so a line that snprintf
    // had to cut would still be refused.
    if (std::strlen(line) > kLongestMethod) return usage_error("the method does not fit a database line; shorten the description");
    return 0;
}

// The ANTENNA METHOD words of a method command and the method they name,
// read from the antenna. Returns an exit status.
int method_arguments(Context &context, std::string &antenna, std::string &word, int16_t &number, AntMethod &method) {
    // The antenna is resolved before the method word is taken, and leftover words are refused only
    // after that, so the order of these steps is the order of the words on the command line.
    if (int status = resolve_antenna(context, antenna)) return status;
    word = take_argument(context);
    if (word.empty()) return usage_error("missing METHOD");
    if (int status = no_more_arguments(context)) return status;
    if (int status = parse_method_argument(word, number)) return status;

    // The buffer starts from zeros, so that whatever the read does not fill in has a defined value
    // before cmd_set_method lays its options over it.
    std::memset(&method, 0, sizeof method);
    const int status = ant_GetAntennaMethod(antenna.c_str(), number, &method);
    // Status -6 gets its own message because a number that this antenna lacks is the user's
    // mistake; other failures go through fail_with_reason. Both repeat the word as it was typed.
    if (status == -6) return fail(status, "antenna " + quoted(antenna) + " has no measurement method " + word);
    if (status != 0) return fail_with_reason(status, "cannot read method " + word + " of " + quoted(antenna));
    return 0;
}

// Words an entry for the messages of cmd_add. An entry without listed methods is described as
// using the antenna's own.
std::string describe(const AntNextEntry &entry) {
    const std::string methods = method_list(entry);
    std::string text = methods.empty() ? "its own methods" : "methods " + methods;
    // Method 0 is a real method, so the test is for 0 or more; a negative default means that none
    // is set and is left out of the text.
    if (entry.defaultMethod >= 0) text += ", default " + std::to_string(entry.defaultMethod);
    return text;
}

// Attributes by the keys that hold them in an antenna's section.
struct KeyAttribute {
    // Null only in the calibration entry that cmd_set builds for itself, whose name is that of the
    // active set. Code that prints a key has to allow for this.
    const char *key;
    uint32_t attribute;
    // Decides what cmd_set passes to the library: the characters for Text, a pointer to an int16_t
    // for Number and a pointer to an int32_t for Flag. A wrong kind here would make the library
    // read the value through the wrong type.
    enum Kind { Text, Number, Flag } kind;
};

// cmd_set searches this table without regard to case and then uses the spelling given here in its
// messages. Being listed does not mean that a key can be written: the library may still refuse it,
// and cmd_set has messages for that.
const KeyAttribute kKeys[] = {
    {"Name", ANT_ATTR_DISPLAY_NAME, KeyAttribute::Text},
    {"Manufacturer", ANT_ATTR_MANUFACTURER, KeyAttribute::Text},
    {"Class", ANT_ATTR_CLASS, KeyAttribute::Text},
    {"PartNumber", ANT_ATTR_PART_NUMBER, KeyAttribute::Text},
    {"CharCode", ANT_ATTR_CHAR_CODE, KeyAttribute::Text},
    {"DCID", ANT_ATTR_DCID, KeyAttribute::Number},
    {"Type", ANT_ATTR_TYPE, KeyAttribute::Number},
    {"RINEXMethod", ANT_ATTR_RINEX_METHOD, KeyAttribute::Number},
    {"RINEXName", ANT_ATTR_RINEX_NAME, KeyAttribute::Text},
    {"Freq", ANT_ATTR_FREQ, KeyAttribute::Number},
    {"DCName", ANT_ATTR_DC_NAME, KeyAttribute::Text},
    {"GraphicsFile", ANT_ATTR_GRAPHICS_FILE, KeyAttribute::Text},
    {"SerialNumber", ANT_ATTR_SERIAL_NUMBER, KeyAttribute::Text},
    {"L5Capable", ANT_ATTR_L5_CAPABLE, KeyAttribute::Flag},
    {"WCapable", ANT_ATTR_W_CAPABLE, KeyAttribute::Flag},
    {"LowVoltage", ANT_ATTR_LOW_VOLTAGE, KeyAttribute::Flag},
    {"IGSAntenna", ANT_ATTR_IGS_ANTENNA, KeyAttribute::Text},
    {"IGSDome", ANT_ATTR_IGS_DOME, KeyAttribute::Text},
    {"AddDate", ANT_ATTR_ADD_DATE, KeyAttribute::Text},
};

// Accepts the listed words in any case, so "YES" and "On" both give 1. Other text, empty text
// included, returns false and leaves value as it was.
bool parse_flag(const std::string &text, int32_t &value) {
    static const char *const yes[] = {"1", "yes", "true", "on"};
    static const char *const no[] = {"0", "no", "false", "off"};
    // The comma operator stores the value first and then makes true the result of the return.
    for (const char *word : yes)
        if (strcasecmp(text.c_str(), word) == 0) return value = 1, true;
    for (const char *word : no)
        if (strcasecmp(text.c_str(), word) == 0) return value = 0, true;
    return false;
}

} // namespace

int cmd_create_group(Context &context) {
    const std::string group = take_argument(context);
    if (group.empty()) return usage_error("missing GROUP");
    if (int status = no_more_arguments(context)) return status;
    std::string problem;
    if (!check_name(group, "group", problem)) return usage_error(problem);

    // The library would list any section as a group: an antenna's too, which
    // deleting the group later would take with it.
    const bool existed = is_group(group);
    // A name that is already a group skips these checks and goes on to the create call, so
    // repeating the command is not refused here and ends in an "unchanged" row if the library
    // accepts it.
    if (!existed) {
        std::string role = section_role(group);
        int16_t number = 0;
        // An empty role does not yet prove the name free. If either a type or an origin can be
        // read under it, it is taken for an antenna; testing both catches one that has only one of
        // the two. The reads are skipped once a role is known.
        if (role.empty() && (read_number(group, ANT_ATTR_TYPE, number) == 0 ||
                             ant_GetAntennaAttribute(group.c_str(), ANT_ATTR_ORIGIN, &number) == 0))
            role = "an antenna";
        if (!role.empty()) return fail(-11, quoted(group) + " is already " + role);
    }
    char displayName[41] = {0};
    ant_GetGroupAttribute(group.c_str(), ANT_GROUP_ATTR_NAME, displayName);
    const int status = ant_CreateAntennaGroup(group.c_str());
    if (status != 0) return fail_with_reason(status, "cannot create group " + quoted(group));
    Changes changes;
    // The wording depends on what was found before the create call, since afterwards the group
    // exists in either case.
    changes.add(existed ? "unchanged" : "created", "", group, "", Cell::missing(),
                existed ? "group " + group + " exists already" : "created group " + group);
    return changes.print(context);
}

int cmd_delete_group(Context &context) {
    const std::string group = take_argument(context);
    if (group.empty()) return usage_error("missing GROUP");
    if (int status = no_more_arguments(context)) return status;
    // Checking first gives a missing group its own message, so the codes after the delete have to
    // cover only a group that was there.
    if (int status = group_must_exist(group)) return status;

    const int status = ant_DeleteAntennaGroup(group.c_str());
    if (status == -10) return fail(status, "group " + quoted(group) + " is read-only");
    if (status != 0) return fail_with_reason(status, "cannot delete group " + quoted(group));
    Changes changes;
    changes.add("deleted", "", group, "", Cell::missing(), "deleted group " + group);
    return changes.print(context);
}

int cmd_create_antenna(Context &context) {
    const std::string antenna = take_argument(context);
    if (antenna.empty()) return usage_error("missing ANTENNA");
    if (int status = no_more_arguments(context)) return status;
    std::string problem;
    if (!check_name(antenna, "antenna", problem)) return usage_error(problem);
    const std::string group = context.value("group");
    // The group is looked up before anything is written: with a misspelt group name the command
    // ends here and no antenna is left behind without its group.
    if (context.has("group")) {
        if (int status = group_must_exist(group)) return status;
        // Refused before the antenna is made, so that a refusal changes nothing.
        int16_t readOnly = 0;
        // Only a flag that was read and is nonzero refuses. If the flag cannot be read the command
        // goes on, and add_to_group reports any refusal later.
        if (ant_GetGroupAttribute(group.c_str(), ANT_GROUP_ATTR_READ_ONLY, &readOnly) == 0 && readOnly != 0)
            return fail(-10, "group " + quoted(group) + " is read-only");
    }

    std::string ignored;
    // A display name that can be read means that the name is taken. Since other sections can
    // answer this read as well, section_role decides whether the message speaks of an antenna or
    // of something else.
    if (read_text(antenna, ANT_ATTR_DISPLAY_NAME, ignored) == 0) {
        const std::string role = section_role(antenna);
        return fail(-11, role.empty() ? "antenna " + quoted(antenna) + " exists already"
                                      : quoted(antenna) + " is already " + role);
    }
    // The result has two meanings: a negative value is an error code, anything else is the type
    // code given to the new antenna. Zero therefore counts as success, unlike in the usual test
    // for a nonzero status.
    const int type = ant_CreateAntenna(antenna.c_str());
    if (type == -11) return fail(type, "antenna " + quoted(antenna) + " exists already");
    if (type < 0) return fail_with_reason(type, "cannot create antenna " + quoted(antenna));
    Changes changes;
    changes.add("created", antenna, "", "Type", Cell::integer(type),
                "created antenna " + antenna + " with type code " + std::to_string(type));

    if (context.has("group")) {
        // The antenna exists by now and is not taken back if this step fails. The changes so far
        // are printed, so the user sees that it was created, and the exit status is still that of
        // the failed step.
        if (int status = add_to_group(antenna, group)) {
            changes.print(context);
            return status;
        }
        changes.add("added", antenna, group, "", Cell::missing(), "added " + antenna + " to group " + group);
    }
    return changes.print(context);
}

int cmd_delete_antenna(Context &context) {
    std::string antenna;
    if (int status = resolve_antenna(context, antenna)) return status;
    if (int status = no_more_arguments(context)) return status;

    const int status = ant_DeleteAntenna(antenna.c_str());
    // Status -10 is explained through the groups because deleting an antenna also concerns the
    // entries that list it, and a read-only group stands in the way of that.
    if (status == -10) return fail(status, "antenna " + quoted(antenna) + " is listed by a read-only group");
    if (status != 0) return fail_with_reason(status, "cannot delete antenna " + quoted(antenna));
    Changes changes;
    changes.add("deleted", antenna, "", "", Cell::missing(), "deleted antenna " + antenna);
    return changes.print(context);
}

int cmd_set(Context &context) {
    std::string antenna;
    if (int status = resolve_antenna(context, antenna)) return status;
    // The words are counted instead of testing VALUE for emptiness, because an empty VALUE is
    // meaningful: for RINEXName it removes every name.
    if (context.arguments.size() < 2) return usage_error("give ATTRIBUTE and VALUE");
    // The two declarations are evaluated from left to right, so the first word becomes the key and
    // the second the value.
    const std::string key = take_argument(context), text = take_argument(context);
    if (int status = no_more_arguments(context)) return status;
    if (!plain_text(text)) return usage_error("the value holds a control character");

    // The calibration file of the active set is kept under that set's name.
    KeyAttribute calibration = {nullptr, ANT_ATTR_PHASE_FILE, KeyAttribute::Text};
    const std::string activeKey = active_set_name();
    const KeyAttribute *target = nullptr;
    // The loop runs on after a match, which is harmless while no two keys differ only in case; if
    // two did, the later entry would win.
    for (const auto &candidate : kKeys)
        if (strcasecmp(candidate.key, key.c_str()) == 0) target = &candidate;
    // The table is searched first, so a set whose name equals one of the keys cannot take that key
    // over.
    if (!target && strcasecmp(key.c_str(), activeKey.c_str()) == 0) target = &calibration;
    if (!target) {
        // The key may name a set that is not active. Its calibration files cannot be written
        // through the active set, so the message tells which --model selects it.
        for (const auto &set : phase_sets())
            if (strcasecmp(field_text(set.name).c_str(), key.c_str()) == 0)
                return usage_error(key + " holds the calibration files of the set of model " + field_text(set.model) +
                                   "; select that set with --model " + field_text(set.model));
        return usage_error("unknown attribute " + quoted(key) + " (see 'gnssant set --help')");
    }
    const std::string keyName = target->key ? target->key : activeKey;
    // Other texts that are too long are kept in part and the cut is reported, but a shortened file
    // name would point to a different file, so this one is refused before the write.
    if (target == &calibration && text.size() > 40)
        return usage_error("a calibration file name has at most 40 characters");

    // value points at one of these variables or at the characters of text, so all three must live
    // until the library call has returned.
    int16_t number = 0;
    int32_t flag = 0;
    const void *value = text.c_str();
    if (target->kind == KeyAttribute::Number) {
        long parsed = 0;
        // The range is tested on the long so that the cast keeps the value: 40000 is refused here,
        // where a cast alone would turn it into -25536.
        if (!parse_long(text, parsed) || parsed < INT16_MIN || parsed > INT16_MAX)
            return usage_error(keyName + " takes a whole number from -32768 to 32767");
        number = static_cast<int16_t>(parsed);
        value = &number;
    } else if (target->kind == KeyAttribute::Flag) {
        if (!parse_flag(text, flag)) return usage_error(keyName + " takes 1 or 0 (yes or no)");
        value = &flag;
    }

    // This comes after the reads of the active set and the other sets, directly before the write
    // that depends on it.
    select_database_of(antenna);
    const int status = ant_SetAntennaAttribute(antenna.c_str(), target->attribute, value);
    const std::string what = keyName + " of " + quoted(antenna);
    // The library itself decides which values are allowed, and its codes are given a meaning here
    // that fits the attribute. The same code can need different words: -2 is a bad value for Freq,
    // but for other keys it means that they cannot be changed here.
    switch (status) {
    case 0: break;
    case -2:
        if (target->attribute == ANT_ATTR_FREQ) return fail(status, "Freq takes 1 or 2, not " + text);
        return fail(status, keyName + " cannot be changed here");
    case -6: return fail(status, "antenna " + quoted(antenna) + " has no measurement method " + text);
    case -8:
        // As the message says, the name has been stored although the file does not open. The
        // command still ends with a failure and prints no change row.
        return fail(status, what + " is set to " + quoted(text) + ", but that calibration file cannot be opened");
    case -10: return fail(status, keyName + " cannot be changed");
    case -11: return fail(status, "the " + keyName + " " + quoted(text) + " belongs to another antenna");
    default: return fail_with_reason(status, "cannot set " + what);
    }
    Changes changes;
    // Two inputs remove instead of set: an empty RINEXName and a negative RINEXMethod. "set X
    // RINEXMethod -1" is therefore reported as a removal and not as the value -1.
    if (target->attribute == ANT_ATTR_RINEX_NAME && text.empty())
        changes.add("removed", antenna, "", keyName, Cell::missing(), "removed every RINEXName of " + antenna);
    else if (target->attribute == ANT_ATTR_RINEX_METHOD && number < 0)
        changes.add("removed", antenna, "", keyName, Cell::missing(), "removed RINEXMethod of " + antenna);
    else {
        // The database keeps each text to its width: tell what it kept.
        std::string stored = text;
        // RINEXName can hold several names, and setting one adds to them. The list is read because
        // the last name is the one just written.
        if (target->attribute == ANT_ATTR_RINEX_NAME) {
            const std::vector<std::string> names = rinex_names(antenna);   // the new one is the last
            if (!names.empty()) stored = names.back();
        } else if (target->kind == KeyAttribute::Text && target != &calibration) {
            // If the read back fails, stored keeps the typed text: the write has succeeded by
            // then, and only the wording of the report depends on this.
            std::string readBack;
            if (read_text(antenna, target->attribute, readBack) == 0) stored = readBack;
        }
        // A note is added only when the kept text is shorter. If 25 characters were given and 20
        // kept, it reads "(cut to 20 characters)". Numbers and flags keep their typed text in
        // stored, so they get none.
        const std::string cut =
            stored != text && stored.size() < text.size() ? " (cut to " + std::to_string(stored.size()) + " characters)" : "";
        const Cell shown = target->kind == KeyAttribute::Number ? Cell::integer(number)
                           : target->kind == KeyAttribute::Flag ? Cell::flag(flag != 0)
                                                                : Cell::text_of(stored);
        changes.add("set", antenna, "", keyName, shown,
                    "set " + keyName + " of " + antenna + " to " + stored + cut);
    }
    return changes.print(context);
}

int cmd_add(Context &context) {
    std::string antenna;
    if (int status = resolve_antenna(context, antenna)) return status;
    const std::string group = take_argument(context);
    if (group.empty()) return usage_error("missing GROUP");
    if (int status = no_more_arguments(context)) return status;
    if (int status = group_must_exist(group)) return status;

    // The entry is built anew from the antenna and the options. Nothing is copied from an entry
    // the group already has, so repeating the command with only --default does not carry over the
    // methods listed before.
    AntNextEntry entry = new_entry(antenna);

    if (context.has("methods")) {
        std::string list = context.value("methods");
        size_t count = 0, start = 0;
        // For "1,3" the first round takes "1" and sets start to 2, the second takes "3" and sets
        // start to 4, past the size of 3, which ends the loop. With "<=" the empty piece after a
        // trailing comma is still parsed and not passed over.
        while (start <= list.size()) {
            // Without a further comma, find returns npos, the largest size_t; the minimum then
            // yields the end of the list, so the last piece runs up to there.
            const size_t comma = std::min(list.find(',', start), list.size());
            int16_t number = 0;
            if (int status = parse_method_argument(list.substr(start, comma - start), number)) return status;
            // This has to stand before the store further down: with ten methods in place, an
            // eleventh would be written past the last slot.
            if (count == 10) return usage_error("a group entry lists at most 10 methods");
            AntMethod method;
            // Each number is tried on the antenna while the list is read, so that a wrong one is
            // named in the message and the group has not been touched yet.
            if (ant_GetAntennaMethod(antenna.c_str(), number, &method) != 0)
                return fail(-6, "antenna " + quoted(antenna) + " has no measurement method " + std::to_string(number));
            entry.methods[count++] = number;
            start = comma + 1;
        }
    }
    if (context.has("default")) {
        long value = 0;
        // Here -1 is allowed, unlike in --methods: a negative default stands for no default at
        // all.
        if (!parse_long(context.value("default"), value) || value < -1 || value > INT16_MAX)
            return usage_error("--default takes a method number");
        entry.defaultMethod = static_cast<int32_t>(value);
    }

    // This lookup must come before the update. Afterwards the antenna is listed in any case, and
    // "added" could no longer be told from "changed".
    AntNextEntry present = entry_naming(antenna);
    const bool listed = ant_GetDescriptor(group.c_str(), 0, &present) == 0;

    // The group was found above, so the result is ignored. The call is repeated to read the group
    // once more after the lookups on the antenna, since writing goes to the current database.
    group_must_exist(group);
    const int status = ant_UpdateGroupEntry(group.c_str(), &entry);
    if (status == -10) return fail(status, "group " + quoted(group) + " is read-only");
    // Whether the default is among the listed methods is not tested above; the library refuses the
    // pair, and its code is put into words here.
    if (status == -2)
        return fail(status, "the default method " + std::to_string(entry.defaultMethod) + " is not among the listed methods");
    if (status != 0) return fail_with_reason(status, "cannot add antenna " + quoted(antenna) + " to " + quoted(group));
    Changes changes;
    changes.add(listed ? "changed" : "added", antenna, group, "methods", method_cell(entry),
                std::string(listed ? "changed the entry of " : "added ") + antenna + " in group " + group + " (" +
                    describe(entry) + ")");
    return changes.print(context);
}

int cmd_remove(Context &context) {
    std::string antenna;
    if (int status = resolve_antenna(context, antenna, false)) return status;
    const std::string group = take_argument(context);
    if (group.empty()) return usage_error("missing GROUP");
    if (int status = no_more_arguments(context)) return status;
    if (int status = group_must_exist(group)) return status;

    AntNextEntry entry = entry_naming(antenna);
    // Only the result counts, not what is read into entry: an antenna that the group does not list
    // gets a plain message before any write is tried.
    if (ant_GetDescriptor(group.c_str(), 0, &entry) != 0)
        return fail(-5, "antenna " + quoted(antenna) + " is not listed in group " + quoted(group));

    // As in cmd_add, the group is read again directly before the write and the result, known from
    // above, is ignored.
    group_must_exist(group);
    const int status = ant_RemoveAntennaFromGroup(group.c_str(), antenna.c_str());
    if (status == -10) return fail(status, "group " + quoted(group) + " is read-only");
    if (status != 0) return fail_with_reason(status, "cannot remove " + quoted(antenna) + " from " + quoted(group));
    Changes changes;
    changes.add("removed", antenna, group, "", Cell::missing(), "removed " + antenna + " from group " + group);
    return changes.print(context);
}

int cmd_create_method(Context &context) {
    std::string antenna;
    if (int status = resolve_antenna(context, antenna)) return status;
    if (int status = no_more_arguments(context)) return status;
    AntMethod method;
    // Lengths without an option are therefore written as 0 and a missing description as empty
    // text.
    std::memset(&method, 0, sizeof method);
    if (int status = method_from_options(context, method)) return status;

    // Methods are numbered from 0 without gaps, so their count is the next number: with 0, 1 and 2
    // present the new one is 3. It has to be counted before the create call, which returns only a
    // status.
    const size_t number = antenna_methods(antenna).size();   // the first free number
    select_database_of(antenna);
    const int status = ant_CreateMethod(antenna.c_str(), &method);
    if (status != 0) return fail_with_reason(status, "cannot create a method for " + quoted(antenna));
    Changes changes;
    changes.add("created", antenna, "", "method", Cell::integer(static_cast<long>(number)),
                "created method " + std::to_string(number) + " of " + antenna);
    return changes.print(context);
}

int cmd_set_method(Context &context) {
    std::string antenna, word;
    int16_t number = 0;
    AntMethod method;
    if (int status = method_arguments(context, antenna, word, number, method)) return status;
    // The stored method was read one step earlier, so with only --radius given, both offsets and
    // the description are written back as they were.
    int status = method_from_options(context, method);
    if (status != 0) return status;

    // Writing needs the antenna's database to be current, so the antenna is read once more after
    // the options have been accepted.
    select_database_of(antenna);
    status = ant_SetAntennaMethod(antenna.c_str(), number, &method);
    if (status == -10) return fail(status, "method " + word + " of " + quoted(antenna) + " is listed by a read-only group");
    if (status != 0) return fail_with_reason(status, "cannot change method " + word + " of " + quoted(antenna));
    Changes changes;
    changes.add("changed", antenna, "", "method", Cell::integer(number), "changed method " + word + " of " + antenna);
    return changes.print(context);
}

int cmd_delete_method(Context &context) {
    std::string antenna, word;
    int16_t number = 0;
    AntMethod method;
    // The method's contents are not used here; reading it makes sure that the number exists before
    // the delete is tried.
    if (int status = method_arguments(context, antenna, word, number, method)) return status;

    const int status = ant_DeleteMethod(antenna.c_str(), number);
    // Status -10 comes from the groups that list the method: while a read-only one does, the
    // method can be neither changed nor deleted.
    if (status == -10) return fail(status, "method " + word + " of " + quoted(antenna) + " is listed by a read-only group");
    if (status != 0) return fail_with_reason(status, "cannot delete method " + word + " of " + quoted(antenna));
    Changes changes;
    changes.add("deleted", antenna, "", "method", Cell::integer(number), "deleted method " + word + " of " + antenna);
    return changes.print(context);
}
