// The antenna database as the gnssant command sees it, through the library's
// ant_ functions only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "commands.h"
#include "gnssant.h"

// Loads the database the command line names (--db, --no-custom), or the one
// found when the library was loaded, or else the bundled example database, and
// selects the phase-correction set of --model. Returns an exit status.
int open_database(Context &context);

// A regular file is at `path` (links followed). Nothing is opened: the open of
// a FIFO would wait for a writer, and a device may never end.
bool regular_file_exists(const std::string &path);

// Where the bundled example database is, or "" when it is nowhere.
std::string bundled_examples_folder();

// The antenna that the command line names: --type N, --code C, --rinex NAME, or
// else the next of the subcommand's words (taken from the front of arguments).
// Returns an exit status; on success the antenna exists, unless mustExist is
// false and the name was given as a word.
int resolve_antenna(Context &context, std::string &name, bool mustExist = true);

// Reads of antenna attributes. A text read returns the library's status and
// leaves text empty unless it is 0.
int read_text(const std::string &antenna, uint32_t attribute, std::string &text);
int read_number(const std::string &antenna, uint32_t attribute, int16_t &value);
int read_flag(const std::string &antenna, uint32_t attribute, int32_t &value);

// Every RINEX name of the antenna, in file order.
std::vector<std::string> rinex_names(const std::string &antenna);

struct NumberedMethod {
    int number;
    AntMethod method;
};

// The antenna's measurement methods, 0 up to the first one not defined.
std::vector<NumberedMethod> antenna_methods(const std::string &antenna);

// The phase-correction sets, in list order.
std::vector<AntPhaseSetInfo> phase_sets();

// The key that names each antenna's calibration file in the active set.
std::string active_set_name();

struct GroupInfo {
    std::string name;
    std::string displayName;
    bool readOnly = false;
};

std::vector<GroupInfo> groups();

// Whether a group of this name is listed, without regard to case.
bool is_group(const std::string &name);

// 0 when the group is listed and can be read (its database is then the current
// one), else an exit status with a message that the group is not found or
// cannot be read.
int group_must_exist(const std::string &group);

// What a section of this name is besides an antenna's: "a group", one of the
// database's own sections, or the section of a phase-correction model; "" when
// it is none of them. The library reads and writes any section as an antenna's
// or a group's, so the commands tell them apart before they write.
std::string section_role(const std::string &name);

// The entries of a group, or with group empty every antenna by type code.
// Entries that cannot be read are reported on standard error and passed over.
std::vector<AntNextEntry> entries(const std::string &group);

// A group entry record that names the antenna (cut to 40 characters), all else zero.
AntNextEntry entry_naming(const std::string &antenna);

// A new group entry for the antenna: no methods of its own and no default.
AntNextEntry new_entry(const std::string &antenna);

// Lists the antenna in the group (which must exist) with a new entry. Returns
// an exit status, with a message when the group refuses it.
int add_to_group(const std::string &antenna, const std::string &group);

// Whether a name can name a database section and a group entry; when not,
// problem says why ("what" is "group" or "antenna").
bool check_name(const std::string &name, const char *what, std::string &problem);

// "0,1,2" from a method list; "" when it lists none.
std::string method_list(const AntNextEntry &entry);

// The method list as a value: "0,1,2" in a table and CSV, an array in JSON;
// missing when it lists none.
Cell method_cell(const AntNextEntry &entry);

// The text of a fixed-width field of a record, up to its terminator.
template <size_t N>
std::string field_text(const char (&field)[N]) {
    size_t length = 0;
    while (length < N && field[length] != '\0') ++length;
    return std::string(field, length);
}

// Loads the antenna's calibration in the active set. Returns an exit status,
// with a message that names the file or the missing key.
int load_calibration(const std::string &antenna, AntPhaseTable &table);

// load_calibration of a calibration that must have a variation grid: an exit
// status, with a message when it gives offsets only.
int load_variation_grid(const std::string &antenna, AntPhaseTable &table);

// The rows (elevations) and columns (azimuths; one without azimuth dependence)
// of a variation grid.
int grid_rows(const AntPhaseTable &table);
int grid_columns(const AntPhaseTable &table);

// The variation grid of frequency 1 (L1) or 2 (L2); null when there is none.
const float *frequency_grid(const AntPhaseTable &table, int frequency);

// When a direction lies outside the calibrated grid, the notice that says so
// and which value the library gives instead; "" inside it. The library folds
// an elevation beyond the zenith to the far side and clamps the result to the
// grid's elevations.
std::string direction_notice(const AntPhaseTable &table, double elevation);

// The frequencies of --freq (1 or 2), or both when it is not given.
int parse_frequencies(const Context &context, std::vector<int> &frequencies);

// A frequency word: 1 or L1, 2 or L2.
bool parse_frequency(const std::string &text, int &frequency);
