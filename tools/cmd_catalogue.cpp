// The catalogue: groups, list, show, info.
#include <strings.h>
#include <algorithm>
#include <cstring>
#include <set>

#include "antenna_groups.h"
#include "antenna_selector.h"
#include "arguments.h"
#include "attribute_reads.h"
#include "commands.h"
#include "field_text.h"
#include "file_system.h"
#include "frequencies.h"
#include "measurement_methods.h"
#include "phase_sets.h"
#include "report.h"
#include "words.h"

namespace {

// Antenna names compare without regard to case, as the database's sections do.
struct Caseless {
    // Names that differ only in case count as the same element of a set.
    bool operator()(const std::string &a, const std::string &b) const {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    }
};

using NameSet = std::set<std::string, Caseless>;

// Antennas that a read-only group lists: they cannot be deleted.
NameSet protected_antennas(const std::vector<GroupInfo> &all) {
    // Names pass through field_text here and in cmd_list, so that both sides of the lookup have
    // the same form.
    NameSet names;
    for (const auto &group : all)
        if (group.readOnly)
            for (const auto &entry : entries(group.name)) names.insert(field_text(entry.name));
    return names;
}

// The order in which show lists the keyed attributes; any other attribute the
// library gives a key follows them, by number. Keys and kinds are the library's.
const uint32_t kShownFirst[] = {
    ANT_ATTR_DISPLAY_NAME,  ANT_ATTR_DC_NAME,      ANT_ATTR_MANUFACTURER, ANT_ATTR_CLASS,
    ANT_ATTR_PART_NUMBER,   ANT_ATTR_CHAR_CODE,    ANT_ATTR_TYPE,         ANT_ATTR_DCID,
    ANT_ATTR_RINEX_NAME,    ANT_ATTR_RINEX_METHOD, ANT_ATTR_FREQ,         ANT_ATTR_SERIAL_NUMBER,
    ANT_ATTR_GRAPHICS_FILE, ANT_ATTR_L5_CAPABLE,   ANT_ATTR_W_CAPABLE,    ANT_ATTR_LOW_VOLTAGE,
    ANT_ATTR_IGS_ANTENNA,   ANT_ATTR_IGS_DOME,     ANT_ATTR_ADD_DATE,
};

// The attributes show lists: every one that has a key.
std::vector<const Attribute *> shown_attributes() {
    // Two passes: first the fixed order, then whatever else in the table has a key. The list holds
    // pointers into the attribute table, not copies.
    std::vector<const Attribute *> list;
    for (uint32_t number : kShownFirst) {
        // A number the table does not know, or one without a key, is passed over.
        const Attribute *attribute = attribute_numbered(number);
        if (attribute && !attribute->key.empty()) list.push_back(attribute);
    }
    // Duplicates are found by address, which relies on attribute_numbered returning pointers into
    // this same table.
    for (const Attribute &attribute : attribute_table())
        if (!attribute.key.empty() && std::find(list.begin(), list.end(), &attribute) == list.end())
            list.push_back(&attribute);
    return list;
}

// The library tells whether the current database can be written; reading an
// antenna that the custom database holds makes that one current.
Cell custom_database_read_only() {
    // Searches all antennas for the first whose origin is 1, the custom database, and stops there.
    for (const auto &entry : entries("")) {
        int16_t origin = 0;
        if (read_number(field_text(entry.name), ANT_ATTR_ORIGIN, origin) == ANT_OK && origin == 1) {
            // Must precede the question below, which is answered for the current database. The
            // switch remains in force after the return, so a caller has to ask about the main
            // database first.
            select_database_of(field_text(entry.name));
            return Cell::flag(ant_DatabaseReadOnly() != 0);
        }
    }
    return Cell::missing();  // no antenna of its own tells
}

}  // namespace

int cmd_groups(Context &context) {
    if (int status = no_more_arguments(context)) return status;
    Listing listing({"group", "name", "read-only", "antennas"});
    // The count comes from listing each group's entries, one enumeration a group.
    for (const auto &group : groups())
        listing.add({Cell::text_of(group.name), Cell::text_of(group.displayName),
                     Cell::flag(group.readOnly),
                     Cell::integer(static_cast<long>(entries(group.name).size()))});
    Document document;
    document.add("groups", listing);
    return print_document(context, document);
}

int cmd_list(Context &context) {
    if (int status = no_more_arguments(context, 1)) return status;
    const std::string group = context.arguments.empty() ? "" : context.arguments[0];
    const std::vector<GroupInfo> all = groups();

    // A group that does not exist ends with an exit status rather than an empty table.
    if (!group.empty()) {
        if (int status = group_must_exist(group)) return status;
    }
    // Built from all groups, not only the one listed: an antenna shown through a writable group is
    // still marked read-only when a read-only group holds it too.
    const NameSet readOnly = protected_antennas(all);

    Listing listing(
        {"name", "display name", "type", "code", "RINEX name", "methods", "default", "read-only"});
    // An empty group name lists the antennas of the whole catalogue.
    for (const auto &entry : entries(group)) {
        const std::string name = field_text(entry.name);
        // A negative default method means that there is none, and is shown as missing.
        listing.add(
            {Cell::text_of(name), Cell::text_of(field_text(entry.displayName)),
             Cell::integer(entry.type), attribute_cell(name, ANT_ATTR_CHAR_CODE),
             attribute_cell(name, ANT_ATTR_RINEX_NAME), method_cell(entry),
             entry.defaultMethod >= 0 ? Cell::integer(entry.defaultMethod) : Cell::missing(),
             Cell::flag(readOnly.count(name) != 0)});
    }
    Document document;
    document.add("antennas", listing);
    return print_document(context, document);
}

namespace {

// The frequencies of the antenna's calibration in the active set, in file
// order, with their carriers and the ones the L1/L2 interface takes; none
// when the calibration cannot be loaded.
Listing frequency_listing(const std::string &antenna) {
    Listing listing({"frequency", "carrier (MHz)", "serves as"});
    // Index 0 is the code behind L1, index 1 the one behind L2. An entry stays empty when its
    // block cannot be read, and then no row is marked for it.
    std::string interface[2];
    for (int k = 0; k < 2; ++k) {
        AntFrequencyTable block;
        if (ant_ReadFrequencyTable(antenna.c_str(), k == 0 ? "L1" : "L2", &block) == ANT_OK)
            interface[k] = field_text(block.code);
    }
    for (const std::string &code : split_words(calibrated_frequencies(antenna))) {
        double hertz = 0.0;
        ant_GetCarrierFrequency(code.c_str(), &hertz);
        // The library gives hertz: 1575420000 is shown as 1575.420. A code that served both
        // interfaces would be marked L1, the first one tested.
        listing.add({Cell::text_of(code), Cell::number(hertz / 1e6, 3),
                     Cell::text_of(code == interface[0]   ? "L1"
                                   : code == interface[1] ? "L2"
                                                          : "")});
    }
    return listing;
}

}  // namespace

int cmd_show(Context &context) {
    std::string antenna;
    // Comes before the check for surplus arguments, because the antenna itself may be given as an
    // argument.
    if (int status = resolve_antenna(context, antenna)) return status;
    if (int status = no_more_arguments(context)) return status;

    Record attributes;
    attributes.add("antenna", Cell::text_of(antenna));
    for (const Attribute *attribute : shown_attributes()) {
        // RINEXName shows every RINEX name of the antenna, not the first alone.
        const bool allNames = attribute->number == ANT_ATTR_RINEX_NAME;
        attributes.add(attribute->key, allNames ? Cell::list(rinex_names(antenna))
                                                : attribute_cell(antenna, attribute->number));
    }
    // A failed read is reported as an antenna that is not indexed; otherwise 1 means custom and
    // any other value main.
    int16_t origin = 0;
    attributes.add("database", read_number(antenna, ANT_ATTR_ORIGIN, origin) == ANT_OK
                                   ? Cell::text_of(origin == 1 ? "custom" : "main")
                                   : Cell::text_of("main (not indexed)"));

    Listing methods({"method", "kind", "radius", "vertical offset", "slant offset", "description"});
    // Radius and offsets are shown for both kinds of method, with five decimals.
    for (const auto &m : antenna_methods(antenna)) {
        methods.add({Cell::integer(m.number),
                     Cell::text_of(is_vertical(m.method) ? "vertical" : "slant"),
                     Cell::number(m.method.radius, 5), Cell::number(m.method.verticalOffset, 5),
                     Cell::number(m.method.slantOffset, 5),
                     Cell::text_of(field_text(m.method.description))});
    }

    // The files of the sets for which the antenna has one, and those sets' models,
    // come from two enumerations over the same list of sets: they pair up.
    Listing calibrations({"model", "file", "active"});
    // Without an active model no row is marked active, whatever activeModel holds.
    std::string activeModel;
    const bool haveActive = active_model(activeModel);
    std::vector<std::string> files, models;
    std::string text;
    // The first call starts the enumeration and the later ones continue it until a status other
    // than ANT_OK. The limit of 100 ends the loop even if the library never reports the end.
    for (int s = read_text(antenna, ANT_ATTR_SET_FILE_FIRST, text);
         s == ANT_OK && files.size() < 100; s = read_text(antenna, ANT_ATTR_SET_FILE_NEXT, text))
        files.push_back(text);
    // Needs the same limit as the files above, since the two lists are paired by position.
    for (int s = read_text(antenna, ANT_ATTR_SET_MODEL_FIRST, text);
         s == ANT_OK && models.size() < 100; s = read_text(antenna, ANT_ATTR_SET_MODEL_NEXT, text))
        models.push_back(text);
    // Stops at the shorter list, so an entry without a partner is left out.
    for (size_t i = 0; i < files.size() && i < models.size(); ++i)
        calibrations.add({Cell::text_of(models[i]), Cell::text_of(files[i]),
                          Cell::flag(haveActive && models[i] == activeModel)});

    Document document;
    document.add("attributes", attributes);
    document.add("methods", methods);
    document.add("calibrations", calibrations);
    document.add("calibrated frequencies", frequency_listing(antenna));
    return print_document(context, document);
}

int cmd_info(Context &context) {
    if (int status = no_more_arguments(context)) return status;

    char text[512];
    // Reads one text attribute into the shared buffer, cleared before each call so that nothing of
    // the previous value remains. A failed read becomes a missing cell, not an empty text.
    auto file_text = [&](uint32_t attribute) {
        std::memset(text, 0, sizeof text);
        const int status = ant_GetFileAttribute(attribute, text);
        // Ends the text within the buffer even if the value fills all 512 bytes.
        text[sizeof text - 1] = '\0';
        return status == ANT_OK ? Cell::text_of(text) : Cell::missing();
    };

    // Right after loading, the current database is the main one.
    const bool readOnly = ant_DatabaseReadOnly() != 0;
    // Takes the read-only flag from the constant above, asked before custom_database_read_only can
    // change the current database.
    Record main;
    main.add("path", file_text(ANT_FILE_ATTR_PATH));
    main.add("version", file_text(ANT_FILE_ATTR_VERSION));
    main.add("language", file_text(ANT_FILE_ATTR_LANGUAGE));
    main.add("comment", file_text(ANT_FILE_ATTR_COMMENT));
    main.add("read-only", Cell::flag(readOnly));
    // Kept as a cell of its own because the path is used twice more: to count the names of the
    // file and for the notice below.
    const Cell mainPath = file_text(ANT_FILE_ATTR_PATH);
    main.add("names", mainPath.kind == Cell::Text
                          ? Cell::integer(static_cast<long>(file_name_count(mainPath.text)))
                          : Cell::missing());
    main.add("bundled example", Cell::flag(context.bundledDatabase));

    // Starts at 0, so that a failed call counts as no custom database in use.
    int16_t inUse = 0;
    ant_GetFileAttribute(ANT_FILE_ATTR_CUSTOM_IN_USE, &inUse);
    Record custom;
    custom.add("in use", Cell::flag(inUse != 0));
    custom.add("enabled", Cell::flag(ant_IsCustomINIEnabled() != 0));
    const Cell customPath = file_text(ANT_FILE_ATTR_CUSTOM_PATH);
    // An empty path is shown as missing, like one that could not be read.
    custom.add("path", customPath.kind == Cell::Text && customPath.text.empty() ? Cell::missing()
                                                                                : customPath);
    custom.add("version", file_text(ANT_FILE_ATTR_CUSTOM_VERSION));
    custom.add("language", file_text(ANT_FILE_ATTR_CUSTOM_LANGUAGE));
    custom.add("comment", file_text(ANT_FILE_ATTR_CUSTOM_COMMENT));
    // This call may switch the current database, so it stands after the main database's record is
    // complete. Without a custom database in use the search is skipped.
    custom.add("read-only", inUse != 0 ? custom_database_read_only() : Cell::missing());
    // The path alone is not enough: names are counted only for a custom file that is in use.
    custom.add("names", inUse != 0 && customPath.kind == Cell::Text
                            ? Cell::integer(static_cast<long>(file_name_count(customPath.text)))
                            : Cell::missing());
    // A file of several names is read-only for the library: the notice says why.
    for (const Cell *path : {&mainPath, inUse != 0 ? &customPath : nullptr}) {
        const std::string note =
            path != nullptr && path->kind == Cell::Text ? several_names_note(path->text) : "";
        // An empty note means there is nothing to explain, as for a path that is missing or a
        // custom file not in use.
        if (!note.empty()) notice(note);
    }

    // Every set is listed, with the active one marked.
    Listing sets({"model", "name", "description", "active"});
    for (const auto &set : phase_sets())
        sets.add({Cell::text_of(field_text(set.model)), Cell::text_of(field_text(set.name)),
                  Cell::text_of(field_text(set.description)), Cell::flag(set.active != 0)});

    // The file 'gnssant satellite' answers from, as the active set names it.
    Record satellites;
    char satelliteFile[260] = {};
    satellites.add("file", ant_GetSatelliteFile(satelliteFile) == ANT_OK
                               ? Cell::text_of(field_text(satelliteFile))
                               : Cell::missing());

    // The sections are printed in the order they are added here.
    Document document;
    document.add("main database", main);
    document.add("custom database", custom);
    document.add("phase-correction sets", sets);
    document.add("satellite antennas", satellites);
    return print_document(context, document);
}
