// import: catalogue antennas from the receiver antennas of an ANTEX file.
//
// An entry is matched to the catalogue by its RINEX name (model, radome and
// serial number), never by a section name: an antenna that has that RINEX
// name exists already and keeps its own calibration (with --replace it takes
// the file's); any other entry is created, in a section whose name clashes
// with none. The whole import is one editing operation of the library: the
// antennas, their group entries and their calibration keys are saved
// together, once, or not at all.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

#include "antenna_groups.h"
#include "antex_file.h"
#include "arguments.h"
#include "attribute_reads.h"
#include "attribute_table.h"
#include "commands.h"
#include "field_text.h"
#include "file_system.h"
#include "import.h"
#include "phase_sets.h"
#include "report.h"
#include "rinex_name.h"
#include "section_names.h"
#include "terminal.h"
#include "words.h"

namespace {

// A progress line is shown on a terminal for files of at least this many antennas.
constexpr size_t kProgressFrom = 100;

// The group of the new antennas when --group does not name one.
const char *const kDefaultGroup = "Imported";

// The widest section name the library keeps.
constexpr size_t kNameWidth = 40;

// The folder of a database: 0 the main one, 1 the custom one.
std::string database_folder(int origin) {
    char path[512] = {0};
    ant_GetFileAttribute(origin == 1 ? ANT_FILE_ATTR_CUSTOM_PATH : ANT_FILE_ATTR_PATH, path);
    path[sizeof path - 1] = '\0';
    return folder_of(path);
}

// Whether any section of the catalogue (an antenna's, a group's, the
// database's own) has the name, in any case.
bool section_taken(const std::string &name) {
    std::string ignored;
    return read_text(name, ANT_ATTR_DISPLAY_NAME, ignored) != ANT_E_NO_ANTENNA ||
           !section_role(name).empty();
}

// section_taken for the names of one import: the names of the groups, the
// sets' models and the database's own sections are asked for once; an
// antenna's section is looked for each time (the import makes them).
class TakenNames {
public:
    TakenNames() {
        for (const char *own : {"antennagroup", "phasecorrtables", "antdatabaseinfo"})
            roles_.insert(own);
        for (const auto &group : groups()) roles_.insert(lowered(group.name));
        for (const auto &set : phase_sets()) roles_.insert(lowered(field_text(set.model)));
    }

    bool taken(const std::string &name) const {
        std::string ignored;
        return read_text(name, ANT_ATTR_DISPLAY_NAME, ignored) != ANT_E_NO_ANTENNA ||
               roles_.count(lowered(name)) != 0;
    }

private:
    static std::string lowered(std::string text) {
        for (char &ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        return text;
    }
    std::set<std::string> roles_;  // in lower case
};

// A section name of at most 40 characters, without the characters a section
// name cannot hold.
std::string usable_name(std::string name) {
    for (char &ch : name)
        if (std::strchr("[]=,;\"'", ch) != nullptr || static_cast<unsigned char>(ch) < 0x20)
            ch = '_';
    return name.size() > kNameWidth ? trimmed(name.substr(0, kNameWidth)) : name;
}

// The section of a new antenna: the model with a radome other than NONE and
// the serial number of an individual calibration ("LEIAR25.R3 LEIT",
// "TRM57971.00 1441027211"); when a section has that name, the model with
// its radome even when it is NONE ("LEIAR25.R3 NONE"); when that is taken
// too, the first of them numbered " (2)", " (3)", ... that is free.
std::string new_section_name(const RinexName &name, const std::string &serial, TakenNames &names) {
    const std::string suffix = serial.empty() ? "" : " " + serial;
    const std::string usual =
        usable_name(name.model + (name.radome.empty() ? "" : " " + name.radome) + suffix);
    if (!names.taken(usual)) return usual;
    const std::string full = usable_name(name.model + " " + radome_or_none(name) + suffix);
    if (!names.taken(full)) return full;
    for (int number = 2;; ++number) {
        const std::string tail = " (" + std::to_string(number) + ")";
        const std::string candidate = usable_name(usual.substr(0, kNameWidth - tail.size())) + tail;
        if (!names.taken(candidate)) return candidate;
    }
}

class Importer {
public:
    // `streamed` is the copy of the file made while it was read, not yet in
    // place (closed when none was made).
    Importer(const std::string &path, SafeWriter &streamed, const std::string &group, bool replace)
        : path_(path), streamed_(streamed), group_(group), replace_(replace) {}

    ImportOutcome run(const AntexEntry &entry) {
        ImportOutcome outcome;
        outcome.rinexName = entry.type;
        outcome.serial = entry.serial;
        const RinexName name = {entry.model(), entry.radome() == "NONE" ? "" : entry.radome()};
        const std::string key = rinex_key(name);
        outcome.antenna = key + entry.serial;

        // Only an antenna with the same RINEX name (and serial number) is the
        // same antenna: the index holds the name followed by the serial number.
        char found[41] = {0};
        if (ant_GetAntennaByRinexName((key + entry.serial).c_str(), found) == ANT_OK)
            return update(field_text(found), outcome);

        const std::string section = new_section_name(name, entry.serial, names_);
        outcome.antenna = section;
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
        outcome.calibration = "imported";
        outcome.message = "created with type code " + std::to_string(type);
        // The entry's lines tell already where the loader would stop.
        if (!entry.problems.empty())
            outcome.message += "; but its calibration does not load (" + entry.problems.front() +
                               "): see 'gnssant check " + section + "'";
        return outcome;
    }

    const std::vector<std::string> &copied() const { return copied_; }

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
    ImportOutcome update(const std::string &existing, ImportOutcome &outcome) {
        outcome.antenna = existing;
        int16_t type = 0;
        if (read_number(existing, ANT_ATTR_TYPE, type) == ANT_OK)
            outcome.type = Cell::integer(type);
        std::string own;
        read_text(existing, ANT_ATTR_PHASE_FILE, own);
        if (!replace_) {
            outcome.action = "exists";
            if (own == base_name(path_)) {
                outcome.calibration = "imported";
                outcome.message = "has this RINEX name already, with this file as its calibration";
            } else {
                outcome.calibration = "own";
                outcome.message = "has this RINEX name already; keeps its own calibration (" +
                                  (own.empty() ? std::string("none in this set") : own) +
                                  "); --replace gives it this file's";
            }
            return outcome;
        }
        if (int status = set_calibration(existing)) return failed(outcome, message_, status);
        outcome.action = "updated";
        outcome.calibration = "imported";
        outcome.message = "calibration file set to " + key_ +
                          (own.empty() || own == key_ ? "" : " (it was " + own + ")");
        // An antenna made by hand may lack what an ANTEX load needs (its RINEX method).
        const int loads = ant_VerifyAntennaPhaseModelByName(existing.c_str());
        if (loads != ANT_OK)
            outcome.message += "; but its calibration does not load " + status_note(loads) +
                               ": see 'gnssant check " + existing + "'";
        return outcome;
    }

    ImportOutcome failed(ImportOutcome &outcome, const std::string &why, int status = ANT_OK) {
        outcome.action = "failed";
        outcome.calibration.clear();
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
    // The writes go to the current database, where the antenna was just made.
    int describe(const std::string &antenna, const RinexName &name, const AntexEntry &entry) {
        std::string display = name.model + " " + radome_or_none(name);
        if (!entry.serial.empty()) display += " #" + entry.serial;
        const std::string key = rinex_key(name);
        const std::string radome = radome_or_none(name);
        const int16_t frequencies = entry.hasL2 ? 2 : 1;
        const int16_t method = 0;
        // The serial number first: the RINEX name is then indexed with it.
        if (!entry.serial.empty())
            if (int s = write(antenna, ANT_ATTR_SERIAL_NUMBER, entry.serial.c_str())) return s;
        if (int s = write(antenna, ANT_ATTR_RINEX_NAME, key.c_str())) return s;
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
        AntNextEntry groupEntry = new_entry(antenna);
        char displayName[41] = {0};
        ant_GetGroupAttribute(group_.c_str(), ANT_GROUP_ATTR_NAME, displayName);
        if (int s = ant_UpdateGroupEntry(group_.c_str(), &groupEntry)) {
            message_ = "cannot add it to group " + group_ + ": " + ant_StatusText(s);
            return s;
        }
        return ANT_OK;
    }

    // The key of the active set names the file; the file lies beside the
    // database of the antenna (copied there when it is elsewhere).
    int set_calibration(const std::string &antenna) {
        // Reading the antenna's database also makes it the one the write goes to.
        int16_t origin = 0;
        read_number(antenna, ANT_ATTR_ORIGIN, origin);
        auto known = folders_.find(origin);
        if (known == folders_.end())
            known = folders_.emplace(origin, database_folder(origin)).first;
        const std::string &folder = known->second;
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
            const std::string other = std::string(pcvFolder) + "/" + key_;
            if (regular_file_exists(other)) {
                if (same_content(other, path_)) return true;
                problem = "GNSSANT_PCV_DIR holds another file named " + quoted(key_) +
                          ", which the library reads first";
                return false;
            }
        }
        const std::string target = folder + "/" + key_;
        if (streamed_.isOpen() && streamed_.path() == target) {
            if (!streamed_.commit()) {
                problem = "cannot copy the file to " + quoted(target);
                return false;
            }
            copied_.push_back(target);
            return true;
        }
        if (regular_file_exists(target)) {
            if (same_content(target, path_)) return true;
            problem = "another file named " + quoted(key_) +
                      " lies beside the database already; rename one of them";
            return false;
        }
        if (!copy_file(path_, target)) {
            problem = "cannot copy the file to " + quoted(target);
            return false;
        }
        copied_.push_back(target);
        return true;
    }

    std::string path_;
    SafeWriter &streamed_;
    std::string group_, key_, message_;
    bool replace_;
    std::map<std::string, std::string> placed_;  // folder: "" placed, else why not
    std::map<int, std::string> folders_;         // database origin: its folder
    TakenNames names_;
    std::vector<std::string> copied_;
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

// Whether the file's calibrations suit the active set: an exit status, with a
// message when they do not.
int suits_the_set(const std::string &path, const AntexFile &file) {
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
    return 0;
}

// The summary under the table: the counts, then the antennas that kept a
// calibration other than the file's.
void print_summary(std::map<std::string, size_t> &counts, size_t satellites,
                   const std::vector<std::string> &keptOwn) {
    std::printf("\n%zu created, %zu updated, %zu existed already, %zu failed", counts["created"],
                counts["updated"], counts["exists"], counts["failed"]);
    if (satellites) std::printf("; %zu satellite antennas, the set's satellite file", satellites);
    std::printf("\n");
    if (keptOwn.empty()) return;
    std::string names;
    for (const auto &name : keptOwn) names += (names.empty() ? "" : ", ") + name;
    std::printf(
        "kept their own calibration, not this file's (--replace gives them this file's): "
        "%s\n",
        names.c_str());
}

}  // namespace

int import_antennas(Context &context, ImportRun &run) {
    run = ImportRun();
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
    // group lists it: the new antennas always go into one, made when missing.
    const std::string group = context.has("group") ? context.value("group") : kDefaultGroup;
    const bool newGroup = !is_group(group);
    if (newGroup) {
        std::string problem;
        if (!check_name(group, "group", problem)) return usage_error("--group: " + problem);
        if (section_taken(group))
            return fail(ANT_E_IN_USE, quoted(group) + " is already a section of the catalogue (" +
                                          (section_role(group).empty() ? std::string("an antenna")
                                                                       : section_role(group)) +
                                          "), not a group");
    } else if (int status = group_must_be_writable(group)) {
        return status;
    }
    std::vector<RinexName> names;
    for (const auto &text : context.line->values("antenna")) {
        RinexName name;
        std::string problem;
        if (!parse_rinex_name(text, name, problem))
            return usage_error("--antenna " + quoted(text) + ": " + problem);
        names.push_back(name);
    }

    // The file is read once, in pieces: its entries and, when nothing of its
    // name lies beside the main database or in GNSSANT_PCV_DIR, the copy that
    // goes there (put in place when an antenna takes the file).
    RegularFile source;
    std::string error;
    if (!source.open(path, error)) return fail(ANT_E_CALIBRATION, quoted(path) + " " + error);
    AntexFile file;
    SafeWriter streamed;
    {
        const std::string target = database_folder(0) + "/" + base_name(path);
        const char *pcvFolder = std::getenv("GNSSANT_PCV_DIR");
        const bool elsewhere =
            pcvFolder && *pcvFolder && path_exists(std::string(pcvFolder) + "/" + base_name(path));
        if (!elsewhere && !path_exists(target)) streamed.open(target);
        AntexTextReader reader(file, AntexReading::Blocks);  // the rows are the loader's business
        std::vector<char> chunk(1 << 16);
        long got = 0;
        while ((got = source.read(chunk.data(), chunk.size())) > 0) {
            reader.feed(chunk.data(), static_cast<size_t>(got));
            if (streamed.isOpen()) streamed.write(chunk.data(), static_cast<size_t>(got));
        }
        if (got < 0) return fail(ANT_E_CALIBRATION, quoted(path) + " cannot be read");
        reader.finish();
    }
    if (int status = suits_the_set(path, file)) return status;

    // Right after loading, the current database is the main one, which the new antennas go to.
    if (ant_DatabaseReadOnly())
        return fail(ANT_E_WRITE, "the database cannot be written: nothing is imported");

    std::vector<const AntexEntry *> chosen;
    std::vector<bool> used(names.size(), false);
    for (const auto &entry : file.entries) {
        if (entry.satellite)
            ++run.satellites;
        else if (selected(entry, names, used))
            chosen.push_back(&entry);
    }
    for (size_t i = 0; i < names.size(); ++i)
        if (!used[i])
            return fail(ANT_E_NO_ANTENNA, quoted(path) + " has no receiver antenna " +
                                              quoted(rinex_columns(names[i])));

    // One editing operation: nothing reaches the disk before its end, and a
    // failure or a killed process leaves the catalogue as it was.
    if (int status = ant_BeginEdit())
        return fail(status,
                    status == ANT_E_WRITE
                        ? "another program holds the lock of the database: nothing is imported"
                        : "cannot start the import: " + std::string(ant_StatusText(status)));
    Importer importer(path, streamed, group, context.has("replace"));
    // A file with satellite entries becomes the active set's satellite file,
    // beside the main database (the current one right after loading).
    if (run.satellites > 0) {
        char mainPath[512] = {0};
        ant_GetFileAttribute(ANT_FILE_ATTR_PATH, mainPath);
        mainPath[sizeof mainPath - 1] = '\0';
        if (int status = importer.record_satellites(folder_of(mainPath))) {
            ant_EndEdit(0);
            return fail(status, importer.message());
        }
    }
    if (newGroup) {
        const int status = ant_CreateAntennaGroup(group.c_str());
        if (status != ANT_OK) {
            ant_EndEdit(0);
            return fail_with_reason(status, "cannot create group " + quoted(group));
        }
    }
    const bool progress = chosen.size() >= kProgressFrom && is_terminal(stderr);
    bool anyFailed = false;
    for (size_t i = 0; i < chosen.size(); ++i) {
        if (progress) std::fprintf(stderr, "\rimporting %zu of %zu", i + 1, chosen.size());
        run.outcomes.push_back(importer.run(*chosen[i]));
        anyFailed = anyFailed || run.outcomes.back().action == "failed";
    }
    if (progress) std::fprintf(stderr, "\r%40s\r", "");
    const int saved = ant_EndEdit(1);
    for (const auto &outcome : run.outcomes)
        if (outcome.action == "failed") notice(outcome.antenna + ": " + outcome.message);
    if (saved != ANT_OK) {
        run = ImportRun();
        return fail_with_reason(saved, "the catalogue could not be saved: nothing is imported");
    }
    run.group = group;
    run.groupCreated = newGroup;
    run.copied = importer.copied();
    if (run.satellites > 0) run.satelliteFile = importer.key();
    return anyFailed ? 1 : 0;
}

int cmd_import(Context &context) {
    ImportRun run;
    const int status = import_antennas(context, run);
    if (run.outcomes.empty() && status != 0) return status;
    if (run.groupCreated) notice("created group " + run.group + " for the imported antennas");
    if (!run.satelliteFile.empty())
        notice("the set's satellite file is now " + run.satelliteFile + " (" +
               std::to_string(run.satellites) + " satellite antennas)");
    Listing listing(
        {"antenna", "RINEX name", "serial number", "type", "action", "calibration", "message"});
    std::map<std::string, size_t> counts;
    std::vector<std::string> keptOwn;
    for (const auto &outcome : run.outcomes) {
        ++counts[outcome.action];
        if (outcome.calibration == "own") keptOwn.push_back(outcome.antenna);
        listing.add({Cell::text_of(outcome.antenna), Cell::text_of(outcome.rinexName),
                     Cell::text_of(outcome.serial), outcome.type, Cell::text_of(outcome.action),
                     Cell::text_of(outcome.calibration), Cell::text_of(outcome.message)});
    }
    Document document;
    document.add("imported antennas", listing);
    print_document(context, document);
    if (context.format == Format::Table) print_summary(counts, run.satellites, keptOwn);
    for (const auto &target : run.copied) notice("copied the calibration file to " + target);
    return status;
}
