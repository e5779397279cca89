/*
 * Turns the command line's choice of database, antenna, group and frequency into calls on the ant_
 * library, and the answers into strings, records and exit statuses. open_database has to run
 * first, as the lookups need a loaded database; resolve_antenna then yields the name that the
 * attribute and calibration reads take. The library keeps state between calls, namely the current
 * database and the place reached in a FIRST/NEXT walk, so the order of reads matters. The plain
 * reads hand back the library's raw status, while the functions that serve a command pass a
 * message to fail and return its result.
 */
#include "database.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <sys/stat.h>

#include "executable_path.h"
#include "report.h"
#include "rinex_name.h"

namespace {

// Big enough for every attribute, the paths of 19 and 21 included.
constexpr size_t kTextSize = 1024;

// Guards the casts to int16_t: unchecked, a type code of 40000 would turn into -25536 and name a
// different antenna.
bool fits_int16(long value) { return value >= INT16_MIN && value <= INT16_MAX; }

} // namespace

bool regular_file_exists(const std::string &path) {
    struct stat status;
    // stat follows links, so a link to a regular file passes and a dangling link counts as no
    // file.
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::string bundled_examples_folder() {
    std::vector<std::string> candidates;
    // An installed program finds the examples beside it, wherever the tree was put.
    const std::string exeFolder = executable_folder();
    // With an empty folder the joined path would start at the root of the file system, so this
    // candidate is left out.
    if (!exeFolder.empty()) candidates.push_back(exeFolder + "/" GNSSANT_EXAMPLES_FROM_BINDIR);
    // Run from the build tree: the source tree's examples.
    candidates.push_back(GNSSANT_EXAMPLES_SOURCE_DIR);
    candidates.push_back(GNSSANT_EXAMPLES_INSTALL_DIR);
    // Order decides: the first folder that holds antenna.ini wins, and the later ones are not
    // looked at.
    for (const auto &folder : candidates)
        if (regular_file_exists(folder + "/antenna.ini")) return folder;
    return "";
}

int open_database(Context &context) {
    const CommandLine &line = *context.line;
    // Has to come before every ant_Initialize below, whichever branch makes that call.
    if (line.has("no-custom")) ant_EnableCustomINI(0);

    if (line.has("db")) {
        const std::string folder = line.value("db");
        // A folder named with --db is final: when it fails to load, the command stops and does not
        // fall back to the bundled examples.
        if (ant_Initialize(folder.c_str()) != 0)
            return fail(-1, "no antenna database " + quoted(folder + "/antenna.ini"));
    } else {
        // The custom database switch takes effect at the next initialisation.
        if (line.has("no-custom")) ant_Initialize(nullptr);
        // The result of the initialisation above is not looked at; this test covers both that call
        // and the state the library was already in.
        if (!ant_IsInitialized()) {
            const std::string folder = bundled_examples_folder();
            if (folder.empty() || ant_Initialize(folder.c_str()) != 0)
                return fail(-1, "no antenna database found and no bundled example database; "
                                "name a database folder with --db FOLDER");
            context.bundledDatabase = true;
            notice("no antenna database found; using the bundled example database in " + folder);
        }
    }

    // The model is selected last, once a database is loaded. Status -3 gets a message of its own
    // because it means that no set has that model; other failures are reported with the library's
    // reason.
    if (line.has("model")) {
        const std::string model = line.value("model");
        const int status = ant_SetAntennaModel(model.c_str());
        if (status == -3) return fail(status, "no phase-correction set has the model " + quoted(model));
        if (status != 0) return fail_with_reason(status, "cannot select the model " + quoted(model));
    }
    return 0;
}

int resolve_antenna(Context &context, std::string &name, bool mustExist) {
    // Each has() adds 0 or 1, so --type together with --code gives 2 and is refused.
    const int selectors = context.has("type") + context.has("code") + context.has("rinex");
    if (selectors > 1) return usage_error("give only one of --type, --code and --rinex");

    // Room for a name of 40 characters and its terminator.
    char found[41] = {0};
    if (context.has("type")) {
        long type = 0;
        if (!parse_long(context.value("type"), type) || !fits_int16(type))
            return usage_error("--type needs a type code from -32768 to 32767");
        const int status = ant_GetNameByType(static_cast<int16_t>(type), found);
        if (status != 0) return fail(status, "no antenna has the type code " + std::to_string(type));
        name = field_text(found);
    } else if (context.has("code")) {
        const std::string code = context.value("code");
        // A negative result is an error status, and one from 0 up is the type code, which the next
        // call turns into a name.
        const int type = ant_GetTypeByCode(code.c_str());
        if (type < 0) return fail(type, "no antenna has the code " + quoted(code));
        const int status = ant_GetNameByType(static_cast<int16_t>(type), found);
        if (status != 0) return fail(status, "no antenna has the code " + quoted(code));
        name = field_text(found);
    } else if (context.has("rinex")) {
        const std::string rinex = context.value("rinex");
        RinexName parsed;
        std::string problem;
        if (!parse_rinex_name(rinex, parsed, problem)) return usage_error(problem);
        RinexMatch match;
        const int status = find_by_rinex_name(parsed, "", match);
        if (status != 0) return fail(status, "no antenna has the RINEX name " + quoted(rinex_columns(parsed)));
        // A fallback match is a different antenna entry from the one asked for, so the user is
        // told which one stands in.
        if (match.fallback)
            notice("no antenna has the RINEX name " + quoted(rinex_columns(parsed)) + "; using " +
                   quoted(match.lookup) + " (antenna " + match.antenna + "), the same model with radome NONE");
        name = match.antenna;
    } else {
        // The word is taken off the front, so the subcommand finds its next argument there. With
        // mustExist false the name goes back unchecked, for an antenna that may not exist yet, and
        // no database has been made current for it.
        if (context.arguments.empty()) return usage_error("missing ANTENNA");
        name = context.arguments.front();
        context.arguments.erase(context.arguments.begin());
        if (!mustExist) return 0;
    }

    std::string displayName;
    // Every selector ends here, so a name found by code or RINEX name passes the same checks as a
    // typed one.
    const int status = read_text(name, ANT_ATTR_DISPLAY_NAME, displayName);
    if (status == -5) return fail(status, "antenna " + quoted(name) + " not found");
    if (status != 0) return fail_with_reason(status, "cannot read antenna " + quoted(name));
    // A successful read does not prove that this is an antenna, since a group's section can be
    // read the same way. section_role walks the groups, and those reads can move the current
    // database, so the display name is read once more after it.
    const std::string role = section_role(name);
    if (!role.empty()) return fail(-5, quoted(name) + " is " + role + ", not an antenna");
    // Reading an attribute also makes the antenna's own database the current one,
    // which the writing functions rely on.
    read_text(name, ANT_ATTR_DISPLAY_NAME, displayName);
    return 0;
}

// The buffer is zeroed and its last byte is set to zero again after the call, so building the
// string stops inside it whatever the library wrote. A failed read gives empty text, not
// leftovers.
int read_text(const std::string &antenna, uint32_t attribute, std::string &text) {
    char buffer[kTextSize];
    std::memset(buffer, 0, sizeof buffer);
    const int status = ant_GetAntennaAttribute(antenna.c_str(), attribute, buffer);
    buffer[kTextSize - 1] = '\0';
    text = status == 0 ? std::string(buffer) : std::string();
    return status;
}

// The library writes through an untyped pointer, so the variable must have the attribute's width:
// 16 bits here, 32 in read_flag. Reading into a local first leaves the caller's value as it was
// when the call fails.
int read_number(const std::string &antenna, uint32_t attribute, int16_t &value) {
    int16_t number = 0;
    const int status = ant_GetAntennaAttribute(antenna.c_str(), attribute, &number);
    if (status == 0) value = number;
    return status;
}

int read_flag(const std::string &antenna, uint32_t attribute, int32_t &value) {
    int32_t flag = 0;
    const int status = ant_GetAntennaAttribute(antenna.c_str(), attribute, &flag);
    if (status == 0) value = flag;
    return status;
}

std::vector<std::string> rinex_names(const std::string &antenna) {
    std::vector<std::string> names;
    std::string text;
    // FIRST starts the walk and NEXT continues it from a place the library remembers, so no other
    // walk over RINEX names should come between. The limit of 1000 ends the loop even if the
    // library never reports an end.
    for (int status = read_text(antenna, ANT_ATTR_RINEX_FIRST, text); status == 0 && names.size() < 1000;
         status = read_text(antenna, ANT_ATTR_RINEX_NEXT, text))
        names.push_back(text);
    return names;
}

std::vector<NumberedMethod> antenna_methods(const std::string &antenna) {
    std::vector<NumberedMethod> methods;
    // The counter is an int because an int16_t could not pass 32767 and the loop test would always
    // hold. The first failure ends the list, so with methods 0, 1 and 3 defined only 0 and 1 are
    // returned.
    for (int number = 0; number <= INT16_MAX; ++number) {
        NumberedMethod m;
        m.number = number;
        if (ant_GetAntennaMethod(antenna.c_str(), static_cast<int16_t>(number), &m.method) != 0) break;
        m.method.description[sizeof m.method.description - 1] = '\0';
        methods.push_back(m);
    }
    return methods;
}

std::vector<AntPhaseSetInfo> phase_sets() {
    std::vector<AntPhaseSetInfo> sets;
    AntPhaseSetInfo info;
    std::memset(&info, 0, sizeof info);
    // The same FIRST/NEXT walk as in rinex_names, limited to 100 sets. The record is cleared
    // before each further call so that nothing from one set shows up in the next.
    for (int status = ant_GetFileAttribute(ANT_FILE_ATTR_FIRST_SET, &info); status == 0 && sets.size() < 100;
         status = ant_GetFileAttribute(ANT_FILE_ATTR_NEXT_SET, &info)) {
        sets.push_back(info);
        std::memset(&info, 0, sizeof info);
    }
    return sets;
}

std::string active_set_name() {
    for (const auto &set : phase_sets())
        if (set.active) return field_text(set.name);
    // Used when no set is marked active, so callers always get a key to look up or to print.
    return "PhaseCorrTable";
}

std::vector<GroupInfo> groups() {
    std::vector<GroupInfo> list;
    uint16_t cursor = 0;
    char name[41] = {0};
    // The library moves the cursor on and fills in the name. The limit of 32768 groups stops a
    // walk that would otherwise not end.
    while (list.size() < 0x8000 && ant_GetNextAntennaGroup(&cursor, name) == 0) {
        GroupInfo group;
        group.name = field_text(name);
        char displayName[41] = {0};
        // A group without a readable display name is shown under its section name.
        group.displayName = ant_GetGroupAttribute(name, ANT_GROUP_ATTR_NAME, displayName) == 0
                                ? field_text(displayName)
                                : group.name;
        int16_t readOnly = 0;
        // A failed read counts as not read-only; add_to_group still handles a refusal by the
        // library itself.
        group.readOnly = ant_GetGroupAttribute(name, ANT_GROUP_ATTR_READ_ONLY, &readOnly) == 0 && readOnly != 0;
        list.push_back(group);
        std::memset(name, 0, sizeof name);
    }
    return list;
}

bool is_group(const std::string &name) {
    // Builds the whole list on each call, including the attribute reads of every group, so callers
    // in a loop should keep the result.
    for (const auto &group : groups())
        if (strcasecmp(group.name.c_str(), name.c_str()) == 0) return true;
    return false;
}

int group_must_exist(const std::string &group) {
    // A section of another kind (an antenna's) is no group.
    if (!is_group(group)) return fail(-4, "group " + quoted(group) + " not found");
    char displayName[41] = {0};
    // Reading a group attribute also makes the group's database the current one.
    const int status = ant_GetGroupAttribute(group.c_str(), ANT_GROUP_ATTR_NAME, displayName);
    // The group was listed a moment ago, but its own section may still be absent, which gives the
    // same message as an unlisted group.
    if (status == -4) return fail(status, "group " + quoted(group) + " not found");
    if (status != 0) return fail_with_reason(status, "cannot read group " + quoted(group));
    return 0;
}

std::string section_role(const std::string &name) {
    static const struct {
        const char *section;
        const char *role;
    } kOwnSections[] = {
        {"AntennaGroup", "the list of groups"},
        {"PhaseCorrTables", "the list of phase-correction sets"},
        {"AntDatabaseInfo", "the database information"},
    };
    // The fixed names are tested first because they need no library call; groups come next and
    // phase-correction models last, so a name that is both a group and a model is reported as a
    // group.
    for (const auto &own : kOwnSections)
        if (strcasecmp(own.section, name.c_str()) == 0) return own.role;
    if (is_group(name)) return "a group";
    // Compares the set's model, which names its section, and not the set's name, which is the key
    // used in antenna sections.
    for (const auto &set : phase_sets())
        if (strcasecmp(field_text(set.model).c_str(), name.c_str()) == 0)
            return "the section of the phase-correction model " + field_text(set.model);
    return "";
}

std::vector<AntNextEntry> entries(const std::string &group) {
    std::vector<AntNextEntry> list;
    // A null group asks the library for all antennas by type code; the cursor then runs over type
    // codes, which the recovery below relies on.
    const char *groupName = group.empty() ? nullptr : group.c_str();
    uint16_t cursor = 0;
    // 65536 steps are as many as there are values of a 16-bit cursor. Failed entries count as
    // steps too, so the loop ends even when the cursor goes round.
    for (int guard = 0; guard < 0x10000; ++guard) {
        AntNextEntry entry;
        std::memset(&entry, 0, sizeof entry);
        const uint16_t before = cursor;
        const int status = ant_GetNextAntennaEntry(groupName, &cursor, &entry);
        if (status == 0) {
            list.push_back(entry);
            continue;
        }
        // An entry whose antenna cannot be read has its name filled in; the
        // cursor has passed it, so the rest of the group can still be listed.
        const std::string name = field_text(entry.name);
        // Example: the cursor stays at 57 and the antenna with code 57 is the one that failed. The
        // lookup returns the same name, so the cursor goes to 58 and the walk can pass it.
        if (status < 0 && !name.empty() && !groupName) {
            // By type code the cursor may still stand on the failed antenna's code.
            char atCursor[41] = {0};
            if (ant_GetNameByType(static_cast<int16_t>(cursor), atCursor) == 0 && field_text(atCursor) == name)
                cursor = static_cast<uint16_t>(cursor + 1);
        }
        // Carrying on is allowed only when the cursor has moved; otherwise the same entry would
        // fail again and its warning would repeat until the guard runs out.
        if (status < 0 && !name.empty() && cursor != before) {
            notice("warning: cannot read the entry for antenna " + quoted(name) + ": " + status_words(status) +
                   " (status " + std::to_string(status) + ")");
            continue;
        }
        break;
    }
    return list;
}

// A name that a database section and a group entry can hold.
bool check_name(const std::string &name, const char *what, std::string &problem) {
    // The tests run in order and the first that fails sets the message. The empty test must stay
    // first, as front() and back() need at least one character. The limit of 40 fits the 41-byte
    // name buffers used here.
    if (name.empty()) problem = std::string("the ") + what + " name is empty";
    else if (name.size() > 40) problem = std::string("the ") + what + " name has more than 40 characters";
    else if (name == "none") problem = std::string("\"none\" cannot name a ") + what;
    else if (std::isspace(static_cast<unsigned char>(name.front())) ||
             std::isspace(static_cast<unsigned char>(name.back())))
        problem = std::string("the ") + what + " name begins or ends with a blank";
    else if (name.find_first_of("[]=,;\"'") != std::string::npos)
        problem = std::string("the ") + what + " name holds one of the characters [ ] = , ; \" '";
    else {
        // Read as unsigned, so bytes from 0x80 up, such as those of UTF-8 letters, are not taken
        // for negative values below 0x20.
        for (unsigned char ch : name)
            if (ch < 0x20 || ch == 0x7f) {
                problem = std::string("the ") + what + " name holds a control character";
                return false;
            }
        return true;
    }
    return false;
}

AntNextEntry entry_naming(const std::string &antenna) {
    AntNextEntry entry;
    std::memset(&entry, 0, sizeof entry);
    // At most 40 bytes are copied into the zeroed record, so a shorter name is already ended by a
    // zero.
    std::memcpy(entry.name, antenna.data(), std::min<size_t>(antenna.size(), 40));
    return entry;
}

AntNextEntry new_entry(const std::string &antenna) {
    AntNextEntry entry = entry_naming(antenna);
    // Method numbers start at 0, so a zeroed slot would list method 0. With -1 in every slot,
    // method_list and method_cell stop at once and find none.
    entry.defaultMethod = -1;
    for (auto &slot : entry.methods) slot = -1;
    return entry;
}

int add_to_group(const std::string &antenna, const std::string &group) {
    AntNextEntry entry = new_entry(antenna);
    // Reading the group makes its database the current one, which the write goes to.
    if (int status = group_must_exist(group)) return status;
    // The entry goes to whichever database is current, so no read of another group or antenna may
    // come between the check above and this call.
    const int status = ant_UpdateGroupEntry(group.c_str(), &entry);
    if (status == -10) return fail(status, "group " + quoted(group) + " is read-only");
    if (status != 0) return fail_with_reason(status, "cannot add antenna " + quoted(antenna) + " to " + quoted(group));
    return 0;
}

std::string method_list(const AntNextEntry &entry) {
    std::string text;
    // The first negative slot ends the list: 0, 2, -1, 5 gives "0,2". A full list of ten has no
    // end mark, hence the slot limit.
    for (int slot = 0; slot < 10 && entry.methods[slot] >= 0; ++slot)
        text += (text.empty() ? "" : ",") + std::to_string(entry.methods[slot]);
    return text;
}

Cell method_cell(const AntNextEntry &entry) {
    std::vector<long> numbers;
    // Must stop at the same slot as method_list, so that both show the same methods.
    for (int slot = 0; slot < 10 && entry.methods[slot] >= 0; ++slot) numbers.push_back(entry.methods[slot]);
    return numbers.empty() ? Cell::missing() : Cell::numbers(numbers);
}

int load_calibration(const std::string &antenna, AntPhaseTable &table) {
    // Cleared first, so a failed load leaves no values of an earlier antenna in the table.
    std::memset(&table, 0, sizeof table);
    const int status = ant_ReadPhaseTable(antenna.c_str(), &table);
    if (status == 0) return 0;
    if (status == -3)
        return fail(status, "antenna " + quoted(antenna) + " has no calibration file in the active set (key " +
                                active_set_name() + ")");
    // Here the key exists but its file did not load. The path is read again only for the message,
    // and a reason is added when calibration_failure finds one.
    if (status == -8) {
        std::string file;
        read_text(antenna, ANT_ATTR_PHASE_FILE, file);
        const std::string why = calibration_failure(antenna);
        return fail(status, "the calibration of antenna " + quoted(antenna) + " cannot be loaded from " +
                                quoted(file) + (why.empty() ? "" : ": " + why));
    }
    return fail_with_reason(status, "cannot load the calibration of antenna " + quoted(antenna));
}

int load_variation_grid(const std::string &antenna, AntPhaseTable &table) {
    if (int status = load_calibration(antenna, table)) return status;
    // These tests are what lets grid_rows divide by elevationStep and give at least one row, so
    // call this before using the grid. An azimuthStep of 0 is allowed and means one column.
    if (table.elevationStep <= 0 || table.elevationMax < table.elevationMin || table.azimuthStep < 0)
        return fail(-8, "antenna " + quoted(antenna) + " has no variation grid: its calibration gives offsets only");
    return 0;
}

int grid_rows(const AntPhaseTable &table) {
    // Both ends count: 0 to 90 in steps of 5 gives 90 / 5 + 1 = 19 rows.
    return (table.elevationMax - table.elevationMin) / table.elevationStep + 1;
}

int grid_columns(const AntPhaseTable &table) {
    // Azimuths 0 and 360 each have a column, so a step of 5 gives 73.
    return table.azimuthStep > 0 ? 360 / table.azimuthStep + 1 : 1;
}

const float *frequency_grid(const AntPhaseTable &table, int frequency) {
    // Any frequency other than 1 is treated as 2, so check the number first, as parse_frequency
    // does.
    return frequency == 1 ? table.l1Grid : (table.hasL2 ? table.l2Grid : nullptr);
}

std::string direction_notice(const AntPhaseTable &table, double elevation) {
    // fmod keeps the sign and leaves less than a full turn; the next step brings that to -180 to
    // 180, and the last reflects it at the zenith or nadir. So 350 becomes -10, 100 becomes 80,
    // and 200 becomes first -160 and then -20.
    double folded = std::fmod(elevation, 360.0);
    if (std::fabs(folded) > 180.0) folded -= folded > 0 ? 360.0 : -360.0;
    if (std::fabs(folded) > 90.0) folded = (folded > 0 ? 180.0 : -180.0) - folded;
    const bool foldedAway = elevation < -90.0 || elevation > 90.0;
    const double low = table.elevationMin, high = table.elevationMax;
    // An elevation that was folded gets a notice even if the result lies in the grid. With a grid
    // of 0 to 90, 100 reports the value at 80, -10 reports the one at 0, and 45 gives no notice.
    if (!foldedAway && folded >= low && folded <= high) return "";
    const double used = folded < low ? low : (folded > high ? high : folded);
    std::string text = "elevation " + format_number(elevation, 2);
    if (foldedAway) text += " (" + format_number(folded, 2) + " after folding over the zenith)";
    if (folded < low || folded > high)
        text += " lies outside the calibrated grid (" + std::to_string(table.elevationMin) + " to " +
                std::to_string(table.elevationMax) + " degrees)";
    else
        text += " lies outside -90 to 90 degrees";
    return text + "; the value given is the one at elevation " + format_number(used, 2);
}

int parse_frequencies(const Context &context, std::vector<int> &frequencies) {
    // Cleared before anything can fail, so a wrong --freq leaves the list empty.
    frequencies.clear();
    if (!context.has("freq")) {
        frequencies = {1, 2};
        return 0;
    }
    const std::string text = context.value("freq");
    int frequency = 0;
    if (!parse_frequency(text, frequency)) return usage_error("--freq takes 1 (L1) or 2 (L2), not " + quoted(text));
    frequencies = {frequency};
    return 0;
}

// On a word it does not know it returns false and leaves frequency unchanged.
bool parse_frequency(const std::string &text, int &frequency) {
    if (text == "1" || text == "L1" || text == "l1") frequency = 1;
    else if (text == "2" || text == "L2" || text == "l2") frequency = 2;
    else return false;
    return true;
}
