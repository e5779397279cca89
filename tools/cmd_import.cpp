// import: catalogue antennas from the receiver antennas of an ANTEX file.
#include <cstdlib>
#include <cstring>
#include <map>

#include "antenna_groups.h"
#include "antex_file.h"
#include "arguments.h"
#include "attribute_reads.h"
#include "attribute_table.h"
#include "commands.h"
#include "field_text.h"
#include "file_system.h"
#include "phase_sets.h"
#include "report.h"
#include "rinex_name.h"
#include "section_names.h"
#include "terminal.h"

namespace {

// A progress line is shown on a terminal for files of at least this many antennas.
constexpr size_t kProgressFrom = 100;

// The group of the new antennas when --group does not name one.
const char *const kDefaultGroup = "Imported";

// The folder of the database that holds the antenna.
std::string database_folder_of(const std::string &antenna) {
    int16_t origin = 0;
    read_number(antenna, ANT_ATTR_ORIGIN, origin);
    char path[512] = {0};
    ant_GetFileAttribute(origin == 1 ? ANT_FILE_ATTR_CUSTOM_PATH : ANT_FILE_ATTR_PATH, path);
    path[sizeof path - 1] = '\0';
    return folder_of(path);
}

struct Outcome {
    std::string antenna, action, message;
    Cell type = Cell::missing();
};

class Importer {
public:
    Importer(const std::string &path, const std::string &group, bool replace)
        : path_(path), group_(group), replace_(replace) {}

    bool load(std::string &error) {
        if (!read_whole_file(path_, text_)) {
            error = "cannot be read";
            return false;
        }
        return true;
    }

    Outcome run(const AntexEntry &entry) {
        Outcome outcome;
        const RinexName name = {entry.model(), entry.radome() == "NONE" ? "" : entry.radome()};
        const std::string columns = rinex_columns(name);
        std::string section = name.model + (name.radome.empty() ? "" : " " + name.radome);
        if (!entry.serial.empty()) section += " " + entry.serial;
        outcome.antenna = section;

        char found[41] = {0};
        std::string existing;
        if (ant_GetAntennaByRinexName((columns + entry.serial).c_str(), found) == ANT_OK)
            existing = field_text(found);
        std::string ignored;
        if (existing.empty() && read_text(section, ANT_ATTR_DISPLAY_NAME, ignored) == ANT_OK)
            existing = section;
        if (!existing.empty()) return update(existing, outcome);

        std::string problem;
        if (!check_name(section, "antenna", problem)) return failed(outcome, problem);
        const int type = ant_CreateAntenna(section.c_str());
        if (type < 0)
            return failed(outcome,
                          "cannot create the antenna: " + std::string(ant_StatusText(type)), type);
        outcome.type = Cell::integer(type);
        if (int status = describe(section, name, entry)) {
            ant_DeleteAntenna(section.c_str());  // no half-made antenna stays behind
            outcome.type = Cell::missing();
            return failed(outcome, message_, status);
        }
        outcome.action = "created";
        outcome.message = "created with type code " + std::to_string(type);
        return outcome;
    }

    // The file as the active set's satellite file: placed beside the main
    // database (the current one right after loading) and named under its key.
    // Returns a status; `message_` says why on failure.
    int record_satellites(const std::string &mainFolder) {
        auto placed = placed_.find(mainFolder);
        if (placed == placed_.end()) {
            std::string problem;
            placed =
                placed_
                    .emplace(mainFolder, place_file(mainFolder, problem) ? std::string() : problem)
                    .first;
        }
        if (!placed->second.empty()) {
            message_ = placed->second;
            return ANT_E_CALIBRATION;
        }
        const int status = ant_SetSatelliteFile(key_.c_str());
        if (status != ANT_OK)
            message_ = std::string("cannot record the satellite file: ") + ant_StatusText(status);
        return status;
    }

    const std::string &message() const { return message_; }
    const std::string &key() const { return key_; }

private:
    Outcome update(const std::string &existing, Outcome &outcome) {
        outcome.antenna = existing;
        int16_t type = 0;
        if (read_number(existing, ANT_ATTR_TYPE, type) == ANT_OK)
            outcome.type = Cell::integer(type);
        if (!replace_) {
            outcome.action = "exists";
            outcome.message = "exists already; left alone (--replace updates its calibration file)";
            return outcome;
        }
        if (int status = set_calibration(existing)) return failed(outcome, message_, status);
        outcome.action = "updated";
        outcome.message = "calibration file set to " + key_;
        // An antenna made by hand may lack what an ANTEX load needs (its RINEX method).
        const int loads = ant_VerifyAntennaPhaseModelByName(existing.c_str());
        if (loads != ANT_OK)
            outcome.message += "; but its calibration does not load " + status_note(loads) +
                               ": see 'gnssant check " + existing + "'";
        return outcome;
    }

    Outcome failed(Outcome &outcome, const std::string &why, int status = ANT_OK) {
        outcome.action = "failed";
        outcome.message = why + (status != ANT_OK ? " " + status_note(status) : "");
        return outcome;
    }

    // Writes an attribute; a failure says which, by its key.
    int write(const std::string &antenna, uint32_t attribute, const void *value) {
        const int status = ant_SetAntennaAttribute(antenna.c_str(), attribute, value);
        if (status != ANT_OK) {
            const Attribute *described = attribute_numbered(attribute);
            const std::string what =
                described && !described->key.empty() ? described->key : "the calibration file";
            message_ = "cannot set " + what + ": " + ant_StatusText(status);
        }
        return status;
    }

    // The attributes, the vertical method and the group entry of a new antenna.
    int describe(const std::string &antenna, const RinexName &name, const AntexEntry &entry) {
        select_database_of(antenna);
        std::string display = name.model + " " + radome_or_none(name);
        if (!entry.serial.empty()) display += " #" + entry.serial;
        const std::string columns = rinex_columns(name);
        const std::string radome = radome_or_none(name);
        const int16_t frequencies = entry.hasL2 ? 2 : 1;
        const int16_t method = 0;
        // The serial number first: the RINEX name is then indexed with it.
        if (!entry.serial.empty())
            if (int s = write(antenna, ANT_ATTR_SERIAL_NUMBER, entry.serial.c_str())) return s;
        if (int s = write(antenna, ANT_ATTR_RINEX_NAME, columns.c_str())) return s;
        if (int s = write(antenna, ANT_ATTR_DISPLAY_NAME, display.c_str())) return s;
        if (int s = write(antenna, ANT_ATTR_IGS_ANTENNA, name.model.c_str())) return s;
        if (int s = write(antenna, ANT_ATTR_IGS_DOME, radome.c_str())) return s;
        if (int s = write(antenna, ANT_ATTR_FREQ, &frequencies)) return s;
        AntMethod vertical;
        std::memset(&vertical, 0, sizeof vertical);
        std::strncpy(vertical.description, "Vertical to the ARP", sizeof vertical.description - 1);
        if (int s = ant_CreateMethod(antenna.c_str(), &vertical)) {
            message_ = std::string("cannot create method 0: ") + ant_StatusText(s);
            return s;
        }
        if (int s = write(antenna, ANT_ATTR_RINEX_METHOD, &method)) return s;
        if (int s = set_calibration(antenna)) return s;
        {
            AntNextEntry groupEntry = new_entry(antenna);
            char displayName[41] = {0};
            ant_GetGroupAttribute(group_.c_str(), ANT_GROUP_ATTR_NAME, displayName);
            if (int s = ant_UpdateGroupEntry(group_.c_str(), &groupEntry)) {
                message_ = "cannot add it to group " + group_ + ": " + ant_StatusText(s);
                return s;
            }
        }
        return ANT_OK;
    }

    // The key of the active set names the file; the file lies beside the
    // database of the antenna (copied there when it is elsewhere).
    int set_calibration(const std::string &antenna) {
        select_database_of(antenna);
        const std::string folder = database_folder_of(antenna);
        auto placed = placed_.find(folder);
        if (placed == placed_.end()) {
            std::string problem;
            placed = placed_.emplace(folder, place_file(folder, problem) ? std::string() : problem)
                         .first;
        }
        if (!placed->second.empty()) {
            message_ = placed->second;
            return ANT_E_CALIBRATION;
        }
        select_database_of(antenna);
        return write(antenna, ANT_ATTR_PHASE_FILE, key_.c_str());
    }

    // Whether the file lies beside the database in folder, copied there when it
    // was not; when not, problem says why.
    bool place_file(const std::string &folder, std::string &problem) {
        key_ = base_name(path_);
        const Attribute *calibration = attribute_numbered(ANT_ATTR_PHASE_FILE);
        const size_t width = calibration ? static_cast<size_t>(calibration->width) : 0;
        if (key_.size() > width) {
            problem = "the file name " + quoted(key_) + " has more than the " +
                      std::to_string(width) + " characters a calibration key holds";
            return false;
        }
        const char *pcvFolder = std::getenv("GNSSANT_PCV_DIR");
        if (pcvFolder && *pcvFolder) {
            std::string other;
            if (read_whole_file(std::string(pcvFolder) + "/" + key_, other)) {
                if (other == text_) return true;
                problem = "GNSSANT_PCV_DIR holds another file named " + quoted(key_) +
                          ", which the library reads first";
                return false;
            }
        }
        const std::string target = folder + "/" + key_;
        std::string present;
        if (read_whole_file(target, present)) {
            if (present == text_) return true;
            problem = "another file named " + quoted(key_) +
                      " lies beside the database already; rename one of them";
            return false;
        }
        if (!write_whole_file(target, text_)) {
            problem = "cannot copy the file to " + quoted(target);
            return false;
        }
        copied_.push_back(target);
        return true;
    }

public:
    std::vector<std::string> copied_;

private:
    std::string path_, group_, text_, key_, message_;
    bool replace_;
    std::map<std::string, std::string> placed_;  // folder: "" placed, else why not
};

// Whether the entry is one that --antenna names: a type with its radome
// matches exactly, a model alone matches the model with any radome.
bool selected(const AntexEntry &entry, const std::vector<RinexName> &names,
              std::vector<bool> &used) {
    if (names.empty()) return true;
    bool any = false;
    for (size_t i = 0; i < names.size(); ++i) {
        const bool sameModel = entry.model() == names[i].model;
        if (sameModel && (names[i].radome.empty() || names[i].radome == entry.radome()))
            used[i] = any = true;
    }
    return any;
}

}  // namespace

int cmd_import(Context &context) {
    const std::string path = take_argument(context);
    if (path.empty()) return usage_error("missing FILE.atx");
    if (int status = no_more_arguments(context)) return status;
    if (context.has("set")) {
        const std::string model = context.value("set");
        if (context.has("model") && context.value("model") != model)
            return usage_error("--set and --model name different sets");
        if (int status = select_model(model)) return status;
    }
    // The library finds an antenna by its type code and RINEX name only when a
    // group lists it: the new antennas always go into one.
    const std::string group = context.has("group") ? context.value("group") : kDefaultGroup;
    const bool newGroup = !context.has("group") && !is_group(group);
    if (!newGroup) {
        if (int status = group_must_be_writable(group)) return status;
    }
    std::vector<RinexName> names;
    for (const auto &text : context.line->values("antenna")) {
        RinexName name;
        std::string problem;
        if (!parse_rinex_name(text, name, problem))
            return usage_error("--antenna " + quoted(text) + ": " + problem);
        names.push_back(name);
    }

    AntexFile file;
    std::string error;
    if (!read_antex_file(path, file, error))
        return fail(ANT_E_CALIBRATION, quoted(path) + " " + error);
    if (!file.isAntex)
        return fail(
            ANT_E_CALIBRATION,
            quoted(path) + " is not an ANTEX file: its first line is no ANTEX VERSION / SYST");
    std::string model;
    active_model(model);
    const bool absoluteSet = is_absolute_model(model);
    if (file.pcvType != 1 && file.pcvType != 2)
        return fail(ANT_E_CALIBRATION, quoted(path) +
                                           " has no PCV TYPE / REFANT line that says whether its "
                                           "calibrations are absolute or relative");
    if (file.pcvType != (absoluteSet ? 1 : 2))
        return fail(ANT_E_CALIBRATION,
                    quoted(path) + " holds " + (file.pcvType == 1 ? "absolute" : "relative") +
                        " calibrations, but the set " + active_set_name() + " (model " + model +
                        ") takes " + (absoluteSet ? "absolute" : "relative") +
                        " ones; choose a set with --set");

    // Right after loading, the current database is the main one, which the new antennas go to.
    if (ant_DatabaseReadOnly())
        return fail(ANT_E_WRITE, "the database cannot be written: nothing is imported");

    std::vector<const AntexEntry *> chosen;
    std::vector<bool> used(names.size(), false);
    size_t satellites = 0;
    for (const auto &entry : file.entries) {
        if (entry.satellite)
            ++satellites;
        else if (selected(entry, names, used))
            chosen.push_back(&entry);
    }
    for (size_t i = 0; i < names.size(); ++i)
        if (!used[i])
            return fail(ANT_E_NO_ANTENNA, quoted(path) + " has no receiver antenna " +
                                              quoted(rinex_columns(names[i])));

    Importer importer(path, group, context.has("replace"));
    if (!importer.load(error)) return fail(ANT_E_CALIBRATION, quoted(path) + " " + error);
    // A file with satellite entries becomes the active set's satellite file.
    if (satellites > 0) {
        char mainPath[512] = {0};
        ant_GetFileAttribute(ANT_FILE_ATTR_PATH, mainPath);
        mainPath[sizeof mainPath - 1] = '\0';
        if (int status = importer.record_satellites(folder_of(mainPath)))
            return fail(status, importer.message());
        notice("the set's satellite file is now " + importer.key() + " (" +
               std::to_string(satellites) + " satellite antennas)");
    }
    if (newGroup) {
        const int status = ant_CreateAntennaGroup(group.c_str());
        if (status != ANT_OK)
            return fail_with_reason(status, "cannot create group " + quoted(group));
        notice("created group " + group + " for the imported antennas");
    }
    const bool progress = chosen.size() >= kProgressFrom && is_terminal(stderr);
    Listing listing({"antenna", "RINEX name", "serial number", "type", "action", "message"});
    std::map<std::string, size_t> counts;
    for (size_t i = 0; i < chosen.size(); ++i) {
        if (progress) std::fprintf(stderr, "\rimporting %zu of %zu", i + 1, chosen.size());
        const AntexEntry &entry = *chosen[i];
        const Outcome outcome = importer.run(entry);
        ++counts[outcome.action];
        if (outcome.action == "failed") {
            if (progress) std::fprintf(stderr, "\n");
            notice(outcome.antenna + ": " + outcome.message);
        }
        listing.add({Cell::text_of(outcome.antenna), Cell::text_of(entry.type),
                     Cell::text_of(entry.serial), outcome.type, Cell::text_of(outcome.action),
                     Cell::text_of(outcome.message)});
    }
    if (progress) std::fprintf(stderr, "\r%40s\r", "");

    Document document;
    document.add("imported antennas", listing);
    print_document(context, document);
    if (context.format == Format::Table) {
        std::printf("\n%zu created, %zu updated, %zu existed already, %zu failed",
                    counts["created"], counts["updated"], counts["exists"], counts["failed"]);
        if (satellites)
            std::printf("; %zu satellite antennas, the set's satellite file", satellites);
        std::printf("\n");
    }
    for (const auto &target : importer.copied_) notice("copied the calibration file to " + target);
    return counts["failed"] ? 1 : 0;
}
