// init: a new, empty catalogue of one's own: the phase-correction sets (the
// absolute set of model IFE first and active), the list of groups, and the
// database information.
#include <strings.h>

#include <cctype>
#include <string>
#include <vector>

#include "arguments.h"
#include "commands.h"
#include "file_system.h"
#include "phase_sets.h"
#include "report.h"
#include "words.h"

namespace {

// A set about to be written to antenna.ini. The flag follows from the model, true for IFE alone,
// and it only chooses the description text; the set's name and section come from the model.
struct NewSet {
    std::string model;
    bool absolute = false;
};

// A model as a set's model and a key's name can hold it.
bool usable_model(const std::string &model) {
    // The empty model needs its own test, since the loop below would accept it.
    if (model.empty() || model.size() > 20) return false;
    // The bytes are taken as unsigned char because std::isalnum is undefined for the negative
    // values a plain char can have. Commas, blanks, brackets and quotes fail here, which lets
    // catalogue_text put the model unquoted into a Set line and a section heading.
    for (unsigned char ch : model)
        if (!std::isalnum(ch) && ch != '_' && ch != '-' && ch != '.' && ch != '+') return false;
    return true;
}

// "MODEL" or "MODEL,PCV TYPE" of --set: the PCV type is A (absolute) or R
// (relative), as ANTEX writes it, or the word. A usage error's message, or "".
std::string read_set(const std::string &text, NewSet &set) {
    const size_t comma = text.find(',');
    // Without a comma the position is npos and substr takes the whole text, so "GEO" and "GEO,R"
    // both give the model GEO.
    set.model = trimmed(text.substr(0, comma));
    // This comparison heeds case: "ife" counts as a relative model here, so "ife,A" is refused
    // below.
    set.absolute = set.model == "IFE";
    if (!usable_model(set.model))
        return "--set " + quoted(text) +
               ": a model has 1 to 20 letters, digits and the characters _ - . +";
    if (comma == std::string::npos) return "";
    // The type is everything after the first comma, so "GEO,R,x" gives "R,x" and is refused, as is
    // the empty type of "GEO,".
    const std::string kind = trimmed(text.substr(comma + 1));
    const bool absolute =
        strcasecmp(kind.c_str(), "A") == 0 || strcasecmp(kind.c_str(), "absolute") == 0;
    const bool relative =
        strcasecmp(kind.c_str(), "R") == 0 || strcasecmp(kind.c_str(), "relative") == 0;
    if (!absolute && !relative)
        return "--set " + quoted(text) + ": the PCV type is A (absolute) or R (relative), not " +
               quoted(kind);
    // A type can only confirm what the model already decides: "IFE,A" and "GEO,R" pass, "IFE,R"
    // and "GEO,A" are refused.
    if (absolute != set.absolute)
        return "--set " + quoted(text) + ": " +
               (absolute ? "only the model IFE takes absolute calibrations"
                         : "the model IFE takes absolute calibrations");
    return "";
}

// The key under which an antenna names its calibration file for this set, for example PhaseCorrGEO
// for the model GEO.
std::string set_name(const NewSet &set) { return "PhaseCorr" + set.model; }

std::string set_description(const NewSet &set) {
    return set.absolute ? "Absolute calibrations (ANTEX)"
                        : "Relative calibrations (ANTEX or phase table files)";
}

// Builds the whole file in memory, so that cmd_init can write it in one call. The order of the
// sets matters: the text makes Set1 active, whichever set comes first.
std::string catalogue_text(const std::vector<NewSet> &sets) {
    std::string text =
        "; An antenna catalogue of gnssant, made by 'gnssant init'.\n"
        ";\n"
        "; Each antenna names its calibration file under the name of a phase-correction\n"
        "; set (PhaseCorrIFE=igs20.atx). The set of model IFE takes absolute ANTEX\n"
        "; calibrations, any other model relative ones (ANTEX or phase table files).\n"
        "; 'gnssant import FILE.atx' adds the receiver antennas of an ANTEX file.\n"
        "\n"
        "[AntDatabaseInfo]\n"
        "Version=1.0\n"
        "Language=English\n"
        "Comment=Antenna catalogue made by gnssant init\n"
        "\n"
        "[AntennaGroup]\n"
        "\n"
        "[PhaseCorrTables]\n"
        "Active=Set1\n";
    // Numbers start at 1: with IFE and GEO in the vector, i = 0 writes "Set1=IFE,PhaseCorrIFE,..."
    // and i = 1 writes "Set2=GEO,PhaseCorrGEO,...".
    for (size_t i = 0; i < sets.size(); ++i)
        text += "Set" + std::to_string(i + 1) + "=" + sets[i].model + "," + set_name(sets[i]) +
                ",\"" + set_description(sets[i]) + "\"\n";
    for (const auto &set : sets)
        text += "\n[" + set.model + "]\nDescription=" + set_description(set) + "\n";
    return text;
}

}  // namespace

int cmd_init(Context &context) {
    std::string folder = take_argument(context);
    if (int status = no_more_arguments(context)) return status;
    // The folder may come both ways if the two texts are equal. They are compared as written, so
    // "cat" and "./cat" count as two folders.
    if (context.has("db")) {
        if (!folder.empty() && folder != context.value("db"))
            return usage_error("give the folder once: as FOLDER or with --db");
        folder = context.value("db");
    }
    if (folder.empty()) return usage_error("missing FOLDER");

    // IFE must be the first element because catalogue_text names Set1 as the active set.
    std::vector<NewSet> sets = {NewSet{"IFE", true}};
    for (const auto &text : context.line->values("set")) {
        NewSet set;
        const std::string problem = read_set(text, set);
        if (!problem.empty()) return usage_error(problem);
        bool known = false;
        // Models that differ only in case count as one. The first spelling stays and a later one
        // is dropped without a message, so "--set IFE" adds nothing to the set already there.
        for (const auto &other : sets)
            known = known || strcasecmp(other.model.c_str(), set.model.c_str()) == 0;
        if (!known) sets.push_back(set);
    }

    const std::string path = folder + "/antenna.ini";
    // Shared by the early check and the failed write below, so that both cases give the same
    // message and status.
    const auto taken = [&] {
        return fail(
            ANT_E_IN_USE,
            quoted(folder) + " holds a catalogue already (antenna.ini): nothing is changed");
    };
    // Tested before the folder is made, so an existing catalogue ends the command before anything
    // on disk is touched.
    if (path_exists(path)) return taken();
    std::string error;
    if (!make_folder(folder, error))
        return fail(ANT_E_WRITE, "cannot make the folder " + quoted(folder) + ": " + error);
    // Another init at the same moment finds the name taken, never replaces it.
    if (!write_new_file(path, catalogue_text(sets)))
        return path_exists(path) ? taken() : fail(ANT_E_WRITE, "cannot write " + quoted(path));
    // The new catalogue is what the library reads.
    if (int status = ant_Initialize(folder.c_str()))
        return fail_with_reason(status, "the new catalogue " + quoted(path) + " does not load");

    // The sets are listed as the library holds them after loading, not from the vector above, so
    // the report shows what was read back from the new file.
    std::vector<std::string> described;
    for (const auto &set : phase_sets())
        described.push_back(std::string(set.model) + " (" + set.name + ")" +
                            (set.active ? ", active" : ""));
    Record record;
    record.add("catalogue", Cell::text_of(path));
    record.add("phase-correction sets", Cell::list(described));
    record.add("groups", Cell::integer(0));
    Document document;
    document.add("new catalogue", record);
    print_document(context, document);
    // The hint is for a reader of the table; in the other formats it would be stray text after the
    // document.
    if (context.format == Format::Table)
        std::printf("\nnext: gnssant import FILE.atx --db %s\n", folder.c_str());
    return 0;
}
