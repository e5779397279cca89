// check: walks what loading an antenna's calibration needs, in the order the
// library goes, and names the step that fails.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "antenna_selector.h"
#include "antex_file.h"
#include "arguments.h"
#include "attribute_reads.h"
#include "commands.h"
#include "field_text.h"
#include "file_system.h"
#include "phase_sets.h"
#include "phase_table_check.h"
#include "report.h"
#include "words.h"

namespace {

// Both entry points share this log of the walk: cmd_check prints all of its rows,
// calibration_failure takes just the failing one as text. An empty failedStep_ is the sign that
// nothing failed, so a step must never be given an empty name.
class Steps {
public:
    explicit Steps(const std::string &antenna)
        : antenna_(antenna), listing_({"step", "result", "detail"}) {}

    void ok(const std::string &step, const std::string &detail) { add(step, "ok", detail); }

    // Records the failing step, where the walk stops: false, for the walk to return.
    bool failed(const std::string &step, const std::string &detail) {
        // The failing step is listed like the passed ones, and since callers return at once on the
        // false, it is the last row of the printed listing.
        add(step, "failed", detail);
        failedStep_ = step;
        failedDetail_ = detail;
        return false;
    }

    // "step: detail" of the step that failed; "" when none did.
    std::string failure() const {
        return failedStep_.empty() ? "" : failedStep_ + ": " + failedDetail_;
    }

    // The listing goes out in either case; a failure adds the notice and turns the exit status
    // from 0 to 1.
    int print(const Context &context) const {
        Document document;
        document.add("calibration load of " + antenna_, listing_);
        print_document(context, document);
        if (failedStep_.empty()) return 0;
        notice("the calibration of " + quoted(antenna_) + " cannot be loaded: " + failedStep_ +
               ": " + failedDetail_);
        return 1;
    }

private:
    void add(const std::string &step, const char *result, const std::string &detail) {
        listing_.add({Cell::text_of(step), Cell::text_of(result), Cell::text_of(detail)});
    }

    std::string antenna_;
    Listing listing_;
    std::string failedStep_, failedDetail_;
};

// The steps of an ANTEX file: its PCV type, the entry that maps to the antenna,
// the RINEX method the offsets are reduced by, and the entry's blocks. Whether
// every step passes; antex tells whether the file is an ANTEX file.
bool check_antex(Steps &steps, const std::string &antenna, const std::string &path,
                 bool absoluteSet, bool &antex) {
    AntexFile file;
    std::string error;
    if (!read_antex_file(path, file, error))
        return steps.failed("file", quoted(path) + " " + error);
    // Not being ANTEX is no failure: the function returns true with antex still false, the entry
    // checks below are skipped, and the library's own load in walk_calibration decides about the
    // file.
    if (!file.isAntex) {
        steps.ok("file type", "not an ANTEX file: read as a phase table file");
        return true;
    }
    steps.ok("file type", "ANTEX");
    antex = true;
    const char *kinds[] = {"no", "absolute", "relative"};
    // A type outside 0 to 2 becomes 0, which keeps the index inside kinds. Since 0 equals neither
    // 1 nor 2, a file without a usable type then fails for both sorts of set.
    const int pcv = file.pcvType >= 0 && file.pcvType <= 2 ? file.pcvType : 0;
    // An absolute set needs 1 and any other set needs 2. A file of type 2 under an absolute set
    // gives 2 != 1 and is reported as holding relative calibrations where absolute ones are taken.
    if (pcv != (absoluteSet ? 1 : 2))
        return steps.failed("PCV type", std::string("the file holds ") + kinds[pcv] +
                                            " calibrations; the set takes " +
                                            (absoluteSet ? "absolute" : "relative") +
                                            " ones (model IFE: absolute)");
    steps.ok("PCV type", std::string(kinds[pcv]) + ", as the set takes");

    // Points into file.entries, so file must stay alive and its entries unchanged until the last
    // use of entry below.
    const AntexEntry *entry = nullptr;
    // Near misses gathered for the failure message and dropped when an entry matches. The first 16
    // characters of a RINEX antenna name leave out the radome code, so entries of the same model
    // with another radome are listed too. The size is tested before appending, so the text can
    // pass 400 by one piece.
    std::string others;
    for (const auto &candidate : file.entries) {
        if (candidate.satellite) continue;
        const std::string lookup = antex_lookup_name(candidate);
        char found[41] = {0};
        const bool known = ant_GetAntennaByRinexName(lookup.c_str(), found) == ANT_OK;
        // The entry counts only if the library, given its lookup name, comes back with this very
        // antenna; a similar type name is not enough. The first match in file order wins.
        if (known && field_text(found) == antenna) {
            entry = &candidate;
            steps.ok("lookup name", "entry " + quoted(candidate.type + candidate.serial) +
                                        " is looked up as " + quoted(lookup) +
                                        ", which names antenna " + antenna);
            break;
        }
        // Entries of one of the antenna's own models, which do not lead to it.
        for (const auto &rinex : rinex_names(antenna))
            if (rinex.substr(0, 16) == candidate.type.substr(0, 16) && others.size() < 400)
                others += "; entry " + quoted(candidate.type + candidate.serial) + " (line " +
                          std::to_string(candidate.line) + ") is looked up as " + quoted(lookup) +
                          ", which names " +
                          (known ? "antenna " + field_text(found) : std::string("no antenna"));
    }
    // No entry led to the antenna. The message sets the antenna's RINEX names and serial number
    // beside the near misses; others starts with "; ", so it can follow the closing bracket
    // directly.
    if (!entry) {
        std::string names;
        for (const auto &rinex : rinex_names(antenna))
            names += (names.empty() ? "" : ", ") + quoted(rinex);
        std::string serial;
        // The status is not looked at because a serial number is optional here: an empty one just
        // leaves its phrase out.
        read_text(antenna, ANT_ATTR_SERIAL_NUMBER, serial);
        return steps.failed(
            "lookup name",
            "no entry of the file leads to " + antenna +
                " (its RINEX names: " + (names.empty() ? std::string("none") : names) +
                (serial.empty() ? "" : ", serial number " + quoted(serial)) + ")" + others);
    }

    int16_t number = 0;
    if (read_number(antenna, ANT_ATTR_RINEX_METHOD, number) != ANT_OK)
        return steps.failed("RINEX method",
                            "the antenna has no RINEXMethod; the ANTEX offsets are lowered by the "
                            "vertical offset of that method");
    // Left unset until the call fills it, so its fields may be read only after ANT_OK.
    AntMethod method;
    if (ant_GetAntennaMethod(antenna.c_str(), number, &method) != ANT_OK)
        return steps.failed("RINEX method", "RINEXMethod " + std::to_string(number) +
                                                " is no defined measurement method");
    steps.ok("RINEX method", "method " + std::to_string(number) + ", vertical offset " +
                                 format_number(method.verticalOffset, 5) + " m");

    steps.ok("entry", "line " + std::to_string(entry->line) + " of " + quoted(path));
    // Each piece brings its own leading ", " and substr(2) later cuts the first one: without DAZI
    // and the L1 block, ", DAZI, the L1 block (frequency 1)" becomes "DAZI, the L1 block
    // (frequency 1)".
    std::string missing;
    if (!entry->hasAzimuthStep) missing += ", DAZI";
    if (!entry->hasZenithGrid) missing += ", ZEN1 / ZEN2 / DZEN";
    if (!entry->hasFrequencyCount) missing += ", # OF FREQUENCIES";
    if (!entry->hasL1) missing += ", the L1 block (frequency 1)";
    if (!entry->ended) missing += ", END OF ANTENNA";
    // A problem noted while reading is more exact than a list of absent parts, so it is reported
    // first, and only the first one.
    if (!entry->problems.empty()) return steps.failed("blocks", entry->problems.front());
    if (!missing.empty())
        return steps.failed("blocks", "missing or unreadable: " + missing.substr(2));
    // An entry without a block numbered 2 is a single-frequency calibration.
    steps.ok("blocks", entry->hasL2 ? "DAZI, zenith grid, L1 and L2 blocks"
                                    : "DAZI, zenith grid, an L1 block and no block numbered 2: a "
                                      "single-frequency calibration, without L2");
    return true;
}

// Walks the steps of the antenna's calibration load into steps, up to the
// first that fails. Whether every step passes.
bool walk_calibration(const std::string &antenna, Steps &steps) {
    std::string model;
    // The set's name doubles as the name of the antenna key that holds the calibration file, hence
    // its use in the "calibration key" step.
    const std::string key = active_set_name();
    if (!active_model(model)) return steps.failed("set", "no phase-correction set is active");
    const bool absoluteSet = is_absolute_model(model);
    steps.ok("set", key + " (model " + model + ")");

    std::string file;
    const int status = read_text(antenna, ANT_ATTR_PHASE_FILE, file);
    if (status != ANT_OK || trimmed(file).empty())
        return steps.failed("calibration key",
                            "the antenna has no " + key + " key naming its calibration file");
    steps.ok("calibration key", key + "=" + file);

    // The order of places is the order of preference: the folder of GNSSANT_PCV_DIR, when set and
    // not empty, then the path the library gives. With /pcv and a key value of a.atx, /pcv/a.atx
    // is tried first.
    std::vector<std::string> places;
    const char *pcvFolder = std::getenv("GNSSANT_PCV_DIR");
    if (pcvFolder && *pcvFolder) places.push_back(std::string(pcvFolder) + "/" + file);
    std::string beside;
    if (read_text(antenna, ANT_ATTR_PHASE_PATH, beside) == ANT_OK) places.push_back(beside);
    std::string found, looked;
    // The loop runs on after a hit so that looked names all places; the found.empty() test keeps
    // the first hit from being replaced.
    for (const auto &place : places) {
        looked += (looked.empty() ? "" : ", ") + quoted(place);
        if (found.empty() && regular_file_exists(place)) found = place;
    }
    if (found.empty()) return steps.failed("file", "not found; looked for " + looked);
    steps.ok("file", "found: " + found);

    bool antex = false;
    if (!check_antex(steps, antenna, found, absoluteSet, antex)) return false;

    AntPhaseTable table;
    std::memset(&table, 0, sizeof table);
    // The real load comes last: the steps before it explain the likely causes, and this one
    // catches whatever they did not foresee.
    const int loaded = ant_ReadPhaseTable(antenna.c_str(), &table);
    if (loaded != ANT_OK) {
        // Where a phase table file breaks its format, when that can be told.
        std::string text, error, fault;
        // phase_table_fault knows the phase table format, so it is not asked about an ANTEX file.
        // If it finds nothing, the message falls back on the status reason alone.
        if (!antex && read_regular_file(found, text, error)) fault = phase_table_fault(text);
        return steps.failed("load",
                            std::string(antex ? "the library cannot load the entry: "
                                              : "no phase table file the library can read: ") +
                                (fault.empty() ? "" : fault + "; ") + status_reason(loaded));
    }
    // An elevation step of 0 marks a calibration that has offsets but no variation grid, which
    // still counts as loaded.
    steps.ok("load", table.elevationStep > 0 ? "offsets and a variation grid, elevation " +
                                                   std::to_string(table.elevationMin) + " to " +
                                                   std::to_string(table.elevationMax) + " degrees"
                                             : "offsets only");
    return true;
}

}  // namespace

// Runs the same walk as the check command but prints nothing. The walk's return value can be
// dropped because steps keeps the failure, and an empty result means the calibration loads.
std::string calibration_failure(const std::string &antenna) {
    Steps steps(antenna);
    walk_calibration(antenna, steps);
    return steps.failure();
}

int cmd_check(Context &context) {
    std::string antenna;
    if (int status = resolve_antenna(context, antenna)) return status;
    if (int status = no_more_arguments(context)) return status;
    Steps steps(antenna);
    walk_calibration(antenna, steps);
    // The walk read the antenna: its database is the current one.
    char path[512] = {};
    if (ant_GetFileAttribute(ANT_FILE_ATTR_PATH, path) == ANT_OK) {
        // Ends the text inside the buffer even if the path fills all 512 bytes.
        path[sizeof path - 1] = '\0';
        const std::string note = several_names_note(path);
        if (!note.empty()) notice(note);
    }
    return steps.print(context);
}
