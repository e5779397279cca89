// The catalogue: groups, list, show, info.
#include <cstring>
#include <set>
#include <strings.h>

#include "arguments.h"
#include "commands.h"
#include "database.h"
#include "report.h"

namespace {

// Antenna names compare without regard to case, as the database's sections do.
struct Caseless {
    bool operator()(const std::string &a, const std::string &b) const {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    }
};

using NameSet = std::set<std::string, Caseless>;

// Antennas that a read-only group lists: they cannot be deleted.
NameSet protected_antennas(const std::vector<GroupInfo> &all) {
    NameSet names;
    for (const auto &group : all)
        if (group.readOnly)
            for (const auto &entry : entries(group.name)) names.insert(field_text(entry.name));
    return names;
}

Cell text_or_missing(int status, const std::string &text) {
    return status == 0 ? Cell::text_of(text) : Cell::missing();
}

Cell number_attribute(const std::string &antenna, uint32_t attribute) {
    int16_t value = 0;
    return read_number(antenna, attribute, value) == 0 ? Cell::integer(value) : Cell::missing();
}

Cell flag_attribute(const std::string &antenna, uint32_t attribute) {
    int32_t value = 0;
    return read_flag(antenna, attribute, value) == 0 ? Cell::flag(value != 0) : Cell::missing();
}

Cell text_attribute(const std::string &antenna, uint32_t attribute) {
    std::string text;
    const int status = read_text(antenna, attribute, text);
    return text_or_missing(status, text);
}

// The library tells whether the current database can be written; reading an
// antenna that the custom database holds makes that one current.
Cell custom_database_read_only() {
    for (const auto &entry : entries("")) {
        int16_t origin = 0;
        if (ant_GetAntennaAttribute(entry.name, ANT_ATTR_ORIGIN, &origin) == 0 && origin == 1) {
            std::string ignored;
            read_text(field_text(entry.name), ANT_ATTR_DISPLAY_NAME, ignored);
            return Cell::flag(ant_DatabaseReadOnly() != 0);
        }
    }
    return Cell::missing();   // no antenna of its own tells
}

} // namespace

int cmd_groups(Context &context) {
    if (int status = no_more_arguments(context)) return status;
    Listing listing({"group", "name", "read-only", "antennas"});
    for (const auto &group : groups())
        listing.add({Cell::text_of(group.name), Cell::text_of(group.displayName), Cell::flag(group.readOnly),
                     Cell::integer(static_cast<long>(entries(group.name).size()))});
    Document document;
    document.add("groups", listing);
    return print_document(context, document);
}

int cmd_list(Context &context) {
    if (int status = no_more_arguments(context, 1)) return status;
    const std::string group = context.arguments.empty() ? "" : context.arguments[0];
    const std::vector<GroupInfo> all = groups();

    if (!group.empty()) {
        if (int status = group_must_exist(group)) return status;
    }
    const NameSet readOnly = protected_antennas(all);

    Listing listing({"name", "display name", "type", "code", "RINEX name", "methods", "default", "read-only"});
    for (const auto &entry : entries(group)) {
        const std::string name = field_text(entry.name);
        listing.add({Cell::text_of(name), Cell::text_of(field_text(entry.displayName)), Cell::integer(entry.type),
                     text_attribute(name, ANT_ATTR_CHAR_CODE), text_attribute(name, ANT_ATTR_RINEX_NAME),
                     method_cell(entry),
                     entry.defaultMethod >= 0 ? Cell::integer(entry.defaultMethod) : Cell::missing(),
                     Cell::flag(readOnly.count(name) != 0)});
    }
    Document document;
    document.add("antennas", listing);
    return print_document(context, document);
}

int cmd_show(Context &context) {
    std::string antenna;
    if (int status = resolve_antenna(context, antenna)) return status;
    if (int status = no_more_arguments(context)) return status;

    Record attributes;
    attributes.add("antenna", Cell::text_of(antenna));
    attributes.add("Name", text_attribute(antenna, ANT_ATTR_DISPLAY_NAME));
    attributes.add("DCName", text_attribute(antenna, ANT_ATTR_DC_NAME));
    attributes.add("Manufacturer", text_attribute(antenna, ANT_ATTR_MANUFACTURER));
    attributes.add("Class", text_attribute(antenna, ANT_ATTR_CLASS));
    attributes.add("PartNumber", text_attribute(antenna, ANT_ATTR_PART_NUMBER));
    attributes.add("CharCode", text_attribute(antenna, ANT_ATTR_CHAR_CODE));
    attributes.add("Type", number_attribute(antenna, ANT_ATTR_TYPE));
    attributes.add("DCID", number_attribute(antenna, ANT_ATTR_DCID));
    attributes.add("RINEXName", Cell::list(rinex_names(antenna)));
    attributes.add("RINEXMethod", number_attribute(antenna, ANT_ATTR_RINEX_METHOD));
    attributes.add("Freq", number_attribute(antenna, ANT_ATTR_FREQ));
    attributes.add("SerialNumber", text_attribute(antenna, ANT_ATTR_SERIAL_NUMBER));
    attributes.add("GraphicsFile", text_attribute(antenna, ANT_ATTR_GRAPHICS_FILE));
    attributes.add("L5Capable", flag_attribute(antenna, ANT_ATTR_L5_CAPABLE));
    attributes.add("WCapable", flag_attribute(antenna, ANT_ATTR_W_CAPABLE));
    attributes.add("LowVoltage", flag_attribute(antenna, ANT_ATTR_LOW_VOLTAGE));
    attributes.add("IGSAntenna", text_attribute(antenna, ANT_ATTR_IGS_ANTENNA));
    attributes.add("IGSDome", text_attribute(antenna, ANT_ATTR_IGS_DOME));
    attributes.add("AddDate", text_attribute(antenna, ANT_ATTR_ADD_DATE));
    int16_t origin = 0;
    attributes.add("database", ant_GetAntennaAttribute(antenna.c_str(), ANT_ATTR_ORIGIN, &origin) == 0
                                   ? Cell::text_of(origin == 1 ? "custom" : "main")
                                   : Cell::text_of("main (not indexed)"));

    Listing methods({"method", "kind", "radius", "vertical offset", "slant offset", "description"});
    for (const auto &m : antenna_methods(antenna)) {
        const bool vertical = m.method.radius == 0.0 && m.method.slantOffset == 0.0;
        methods.add({Cell::integer(m.number), Cell::text_of(vertical ? "vertical" : "slant"),
                     Cell::number(m.method.radius, 5), Cell::number(m.method.verticalOffset, 5),
                     Cell::number(m.method.slantOffset, 5), Cell::text_of(field_text(m.method.description))});
    }

    // The files of the sets for which the antenna has one, and those sets' models,
    // come from two enumerations over the same list of sets: they pair up.
    Listing calibrations({"model", "file", "active"});
    char activeModel[64] = {0};
    const bool haveActive = ant_GetFileAttribute(ANT_FILE_ATTR_ACTIVE_MODEL, activeModel) == 0;
    std::vector<std::string> files, models;
    std::string text;
    for (int s = read_text(antenna, ANT_ATTR_SET_FILE_FIRST, text); s == 0 && files.size() < 100;
         s = read_text(antenna, ANT_ATTR_SET_FILE_NEXT, text))
        files.push_back(text);
    for (int s = read_text(antenna, ANT_ATTR_SET_MODEL_FIRST, text); s == 0 && models.size() < 100;
         s = read_text(antenna, ANT_ATTR_SET_MODEL_NEXT, text))
        models.push_back(text);
    for (size_t i = 0; i < files.size() && i < models.size(); ++i)
        calibrations.add({Cell::text_of(models[i]), Cell::text_of(files[i]),
                          Cell::flag(haveActive && models[i] == field_text(activeModel))});

    Document document;
    document.add("attributes", attributes);
    document.add("methods", methods);
    document.add("calibrations", calibrations);
    return print_document(context, document);
}

int cmd_info(Context &context) {
    if (int status = no_more_arguments(context)) return status;

    char text[512];
    auto file_text = [&](uint32_t attribute) {
        std::memset(text, 0, sizeof text);
        const int status = ant_GetFileAttribute(attribute, text);
        text[sizeof text - 1] = '\0';
        return status == 0 ? Cell::text_of(text) : Cell::missing();
    };

    // Right after loading, the current database is the main one.
    const bool readOnly = ant_DatabaseReadOnly() != 0;
    Record main;
    main.add("path", file_text(ANT_FILE_ATTR_PATH));
    main.add("version", file_text(ANT_FILE_ATTR_VERSION));
    main.add("language", file_text(ANT_FILE_ATTR_LANGUAGE));
    main.add("comment", file_text(ANT_FILE_ATTR_COMMENT));
    main.add("read-only", Cell::flag(readOnly));
    main.add("bundled example", Cell::flag(context.bundledDatabase));

    int16_t inUse = 0;
    ant_GetFileAttribute(ANT_FILE_ATTR_CUSTOM_IN_USE, &inUse);
    Record custom;
    custom.add("in use", Cell::flag(inUse != 0));
    custom.add("enabled", Cell::flag(ant_IsCustomINIEnabled() != 0));
    const Cell customPath = file_text(ANT_FILE_ATTR_CUSTOM_PATH);
    custom.add("path", customPath.kind == Cell::Text && customPath.text.empty() ? Cell::missing() : customPath);
    custom.add("version", file_text(ANT_FILE_ATTR_CUSTOM_VERSION));
    custom.add("language", file_text(ANT_FILE_ATTR_CUSTOM_LANGUAGE));
    custom.add("comment", file_text(ANT_FILE_ATTR_CUSTOM_COMMENT));
    custom.add("read-only", inUse != 0 ? custom_database_read_only() : Cell::missing());

    Listing sets({"model", "name", "description", "active"});
    for (const auto &set : phase_sets())
        sets.add({Cell::text_of(field_text(set.model)), Cell::text_of(field_text(set.name)),
                  Cell::text_of(field_text(set.description)), Cell::flag(set.active != 0)});

    Document document;
    document.add("main database", main);
    document.add("custom database", custom);
    document.add("phase-correction sets", sets);
    return print_document(context, document);
}
