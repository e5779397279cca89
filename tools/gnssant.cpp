// gnssant: the command line of the antenna-information library.
//
// Each subcommand is one function (commands.h); the table below gives its name,
// its help and the options it takes. The program links the shared library and
// uses nothing but its public header, as any host does.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "commands.h"
#include "gnssant.h"
#include "open_database.h"
#include "report.h"

namespace {

// Printed in the program's help and in the help of the commands whose option list has "type". It
// ends with a line break, as the other help texts do, because the formats that print them add just
// the blank line between sections.
const char *const kAntennaSelectors =
    "  The antenna is named by its section name, or by --type N, --code C or\n"
    "  --rinex \"MODEL RADOME [SERIAL]\" (or the 20 columns of a RINEX antenna type,\n"
    "  or the model alone) in place of the name.\n";

// A row holds the name, the synopsis, the one-line summary, the details, the option names, whether
// the command edits the database, and its function. The rows stand in the order the program's help
// lists them. Option names are written without dashes and separated by one blank; main refuses an
// option that is neither here nor global, so a command that learns a new option needs it in its
// row too. Plot's -o is listed as "output". Details may be "" but not null, since
// print_command_help looks at their first character. Names must differ: main's search keeps the
// last match.
const Command kCommands[] = {
    {"groups", "", "list the antenna groups",
     "  Lists every group with its display name, whether it is read-only and how\n"
     "  many antennas it lists.\n",
     "", false, cmd_groups},
    {"list", "[GROUP]", "list the antennas of a group, or all of them",
     "  Lists the antennas of GROUP in its order, or without GROUP every antenna\n"
     "  by type code: name, display name, type code, code, RINEX name, the\n"
     "  measurement methods the group offers and its default, and whether a\n"
     "  read-only group lists the antenna (which then cannot be deleted).\n",
     "", false, cmd_list},
    {"show", "ANTENNA", "show every attribute of an antenna",
     "  Shows the antenna's attributes under their database keys, its measurement\n"
     "  methods, its calibration file in each phase-correction set and the\n"
     "  frequencies its calibration in the active set holds.\n",
     "type code rinex", false, cmd_show},
    {"height", "(ANTENNA HEIGHT | -) [--method N] [--inverse]", "reduce a measured antenna height",
     "  Reduces HEIGHT (metres, as measured) to the height of the antenna\n"
     "  reference point by a measurement method: --method N, else the antenna's\n"
     "  RINEX method, else its method 0. With --inverse, HEIGHT is the reduced\n"
     "  height and the height to measure is given. With - the requests come from\n"
     "  standard input, one a line: \"ANTENNA HEIGHT [METHOD]\".\n",
     "type code rinex method inverse", false, cmd_height},
    {"offset", "(ANTENNA | -) [--freq F]", "phase-centre offsets: north, east, up in metres",
     "  Gives the nominal phase-centre offset on L1 and L2 (or on --freq only)\n"
     "  from the antenna's calibration in the active phase-correction set. With -\n"
     "  the antennas come from standard input, one a line: \"ANTENNA [FREQ]\".\n"
     "  F is 1 or L1, 2 or L2, any frequency code of the calibration (G01, E05,\n"
     "  C07, ...; 'gnssant show' lists them), or the ionosphere-free combination\n"
     "  of two, IF:G01+G02. L2 of a calibration without L2 shows as missing.\n",
     "type code rinex freq", false, cmd_offset},
    {"pcv", "ANTENNA (--elev E --az A | --grid | -) [--freq F]", "phase-centre variation",
     "  Gives the phase-centre variation in metres for a signal from elevation E\n"
     "  and azimuth A (degrees), interpolated in the calibration grid; with --grid\n"
     "  the whole grid in millimetres, one row per elevation. With - the\n"
     "  directions come from standard input, one a line: \"ELEVATION AZIMUTH [FREQ]\".\n"
     "  A direction outside the calibrated grid gives the value at its edge, with\n"
     "  a notice on standard error. F as for offset (--grid: one frequency).\n",
     "type code rinex freq elev az grid", false, cmd_pcv},
    {"correction", "ANTENNA (--elev E --az A | -) [--freq F]",
     "line-of-sight correction of the phase centre",
     "  Gives the line-of-sight correction in metres for a signal from elevation E\n"
     "  and azimuth A (degrees): -PCO . e + PCV, the offset projected on the unit\n"
     "  vector towards the satellite (north, east, up) taken away and the\n"
     "  variation added; the value to add to the geometric range from the\n"
     "  antenna reference point. With - the directions come from standard input,\n"
     "  one a line: \"ELEVATION AZIMUTH [FREQ]\". F as for offset.\n",
     "type code rinex freq elev az", false, cmd_correction},
    {"plot", "ANTENNA [--minus B] [--freq F] -o FILE.svg",
     "polar plot of the phase-centre variation",
     "  Writes the variation grid of L1 (or --freq) as an SVG polar plot: zenith in\n"
     "  the centre, the horizon on the rim (below the calibrated grid left blank),\n"
     "  north up, colour by value with a scale in millimetres. --minus B draws the\n"
     "  difference ANTENNA - B over the grid points both calibrations have.\n"
     "  -o - writes the SVG to standard output.\n",
     "type code rinex freq output minus", false, cmd_plot},
    {"satellite", "SATELLITE [--epoch TIME] [--freq F] [--nadir N [--az A]] [--list] [--atx FILE]",
     "satellite antenna offsets and nadir variations",
     "  Shows the satellite antenna entry valid at --epoch TIME (default: now, by\n"
     "  the system clock) for SATELLITE, its code (G05) or its SVN (G050): type,\n"
     "  SVN, COSPAR id, validity, its offsets in the body frame (x, y, z in\n"
     "  metres) and its variation table by nadir angle (millimetres) for each\n"
     "  frequency, or --freq F alone (F as for offset). TIME is an ISO time in GPS\n"
     "  time (2009-03-24T12:00:00) or a modified Julian date (55000.5). --nadir N\n"
     "  gives the variation in metres at nadir angle N (degrees; clamped to the\n"
     "  grid), with --az A where the entry has azimuth rows. --list lists every\n"
     "  entry of SATELLITE with its interval. The file is the active set's\n"
     "  satellite file (which 'set' names, and 'import' of a file with satellite\n"
     "  entries), or --atx FILE.\n",
     "freq epoch nadir az list atx", false, cmd_satellite},
    {"check", "ANTENNA", "say why a calibration loads or does not",
     "  Walks what loading the antenna's calibration in the active set needs, in\n"
     "  order: the set and its key, the file name, where it was looked for and\n"
     "  found, the PCV type of an ANTEX file against the set, the lookup name of\n"
     "  each entry and the catalogue antenna it leads to, the RINEX method, the\n"
     "  entry found and its blocks, and the library's own load. Exits with 1 and\n"
     "  names the failing step when one fails.\n",
     "type code rinex", false, cmd_check},
    {"rinex", "FILE...", "the antenna of RINEX observation files",
     "  Reads the header of each RINEX observation file (versions 2, 3 and 4;\n"
     "  gzip-compressed too when gnssant was built with zlib): ANT # / TYPE and\n"
     "  ANTENNA: DELTA H/E/N. Finds the catalogue antenna by its RINEX name, with\n"
     "  the serial number first, then without, then with radome NONE, and says\n"
     "  which matched. Gives the marker-to-ARP height, the L1 and L2 offsets of the\n"
     "  active set, the phase-centre heights above the marker (height + up\n"
     "  offset) and the calibration file.\n",
     "", false, cmd_rinex},
    {"info", "", "the database files and the phase-correction sets",
     "  Shows the main and the custom database (path, version, language, comment,\n"
     "  read-only state), the phase-correction sets with the active one, and the\n"
     "  active set's satellite file.\n",
     "", false, cmd_info},
    {"create-group", "GROUP", "create an antenna group", "", "", true, cmd_create_group},
    {"delete-group", "GROUP", "delete an antenna group (its antennas stay)", "", "", true,
     cmd_delete_group},
    {"create-antenna", "ANTENNA [--group GROUP]", "create an antenna with the next free type code",
     "  Creates the antenna's section with its name and a new type code, and with\n"
     "  --group lists it in GROUP. Set its attributes with 'gnssant set'.\n",
     "group", true, cmd_create_antenna},
    {"delete-antenna", "ANTENNA", "delete an antenna and its group entries", "", "type code rinex",
     true, cmd_delete_antenna},
    {"set", "(ANTENNA ATTRIBUTE VALUE | --satellite-file FILE)",
     "write one attribute of an antenna",
     "  ATTRIBUTE is the attribute's key: Name, DCName, Manufacturer, Class,\n"
     "  PartNumber, CharCode, RINEXName (adds a further one; an empty VALUE removes\n"
     "  them all), RINEXMethod (-1 removes it), Freq (1 or 2), L5Capable, WCapable,\n"
     "  LowVoltage (1 or 0), IGSAntenna, IGSDome, AddDate, or the key of the active\n"
     "  phase-correction set (its calibration file; see 'gnssant info').\n"
     "  --satellite-file FILE names the active set's satellite file instead (key\n"
     "  SatelliteFile of the set's model section; an empty FILE removes it).\n",
     "type code rinex satellite-file", true, cmd_set},
    {"add", "ANTENNA GROUP [--methods 0,1] [--default 1]",
     "list an antenna in a group, or change its entry",
     "  Without --methods the group offers all of the antenna's own methods.\n",
     "type code rinex methods default", true, cmd_add},
    {"remove", "ANTENNA GROUP", "take an antenna out of a group", "", "type code rinex", true,
     cmd_remove},
    {"create-method", "ANTENNA [--radius R] [--vertical V] [--slant S] [--description TEXT]",
     "add a measurement method",
     "  Lengths in metres (0 when not given): the horizontal distance from the\n"
     "  antenna's axis to the point a slant height is measured to, the vertical\n"
     "  distance from that point to the reference point, and a length added to the\n"
     "  measured slant. A method without radius and slant offset is vertical.\n",
     "type code rinex radius vertical slant description", true, cmd_create_method},
    {"set-method", "ANTENNA METHOD [--radius R] [--vertical V] [--slant S] [--description TEXT]",
     "change a measurement method", "  Changes only what the options give.\n",
     "type code rinex radius vertical slant description", true, cmd_set_method},
    {"delete-method", "ANTENNA METHOD", "delete a measurement method (later ones move down)", "",
     "type code rinex", true, cmd_delete_method},
    {"init", "FOLDER [--set MODEL[,PCV TYPE]]...", "make a new, empty catalogue",
     "  Makes FOLDER/antenna.ini (and FOLDER when it is missing): the phase-correction\n"
     "  sets, the empty list of groups and the database information. The set of model\n"
     "  IFE, for absolute ANTEX calibrations, comes first and is active; each --set\n"
     "  adds the set of MODEL, for relative calibrations (its PCV TYPE, A or R, as\n"
     "  ANTEX writes it, may be given as a check: only IFE is absolute). Each set's\n"
     "  calibration files are named under the key PhaseCorrMODEL. Refused when\n"
     "  FOLDER holds a catalogue already. Then 'gnssant import FILE.atx --db FOLDER'.\n",
     "set", false, cmd_init},
    {"diff", "A [B] [--freq F] [--model M [--model M2]]", "compare two calibrations",
     "  Compares the calibration of antenna A with that of antenna B, or with its own\n"
     "  in another set: the offset differences A - B (north, east, up) and the\n"
     "  differences of the variations over the points of their common grid (the\n"
     "  largest, where it lies, and the RMS), in millimetres. One --model selects the\n"
     "  set of both; two --model options give the set of A, then of B (A alone:\n"
     "  one antenna under two sets). Without --freq L1 and L2; F as for offset, one\n"
     "  frequency (a code, L1 or L2), not a combination.\n",
     "freq", false, cmd_diff},
    {"import", "FILE.atx [--group G] [--set MODEL] [--antenna TYPE ...] [--replace]",
     "catalogue the receiver antennas of an ANTEX file",
     "  Creates an antenna for each receiver antenna of FILE.atx (or for each one\n"
     "  --antenna names, as \"MODEL RADOME\" or MODEL for every radome; repeatable):\n"
     "  its section named after the antenna type (a name no section has), RINEXName,\n"
     "  Name, a new type code, SerialNumber for an individual calibration, a vertical\n"
     "  method 0 to the reference point as RINEXMethod, and the file as its\n"
     "  calibration in the active set (--set MODEL selects another). The file is\n"
     "  copied beside the database when it lies elsewhere. An antenna that has the\n"
     "  entry's RINEX name (and serial number) exists already and keeps its own\n"
     "  calibration; --replace gives it the file's. The new antennas are listed in\n"
     "  GROUP, or in the group Imported; the group is made when missing. Everything\n"
     "  is saved at once at the end, or nothing. A file with satellite entries\n"
     "  becomes the set's satellite file (see satellite).\n",
     "group set antenna replace", true, cmd_import},
};

// Stands for "no command chosen". It is kept out of kCommands so that no word typed can select it,
// and main recognises it by its address. Its function is null, so main has to return before
// running it.
const Command kNoCommand = {"", "", "", "", "", false, nullptr};
// Set once by main and read through current_command(). It starts at kNoCommand rather than null,
// so current_command() has an object to refer to even while the command line is still being
// parsed; the name is then empty.
const Command *g_current = &kNoCommand;

// Help text alone: which options are accepted with every command is decided by is_global_option,
// and their values are read elsewhere. A global option added or renamed there needs its line here
// as well. The options in this list are not repeated in the rows of kCommands, which is why diff
// can describe --model in its details without having it among its options.
const char *const kGlobalOptions =
    "Options of every command:\n"
    "  --db FOLDER        the folder of the main database (FOLDER/antenna.ini)\n"
    "  --no-custom        leave out the custom database\n"
    "  --model M          use the phase-correction set of model M (see 'info')\n"
    "  --format table|csv|json\n"
    "                     the output's form (table, the default)\n"
    "  --help             help on the program or on a command\n"
    "  --version          the program's version\n";

// The manual page is made from the program's help and the commands' help (the
// build's documentation step): what it should say belongs here.
const char *const kExitStatus =
    "Exit status:\n"
    "  0   success\n"
    "  1   the library refused or failed, a file or the output could not be\n"
    "      written, or a line or file of a batch could not be answered\n"
    "  2   a command line gnssant cannot use\n";

// The text contains percent signs (%APPDATA%), so it must reach printf as an argument for %s. Used
// as the format itself, or pasted into one, "%A" would be read as a conversion that has no
// argument.
const char *const kEnvironment =
    "Environment:\n"
    "  GNSSANT_CONFIG_DIR  the folder of the main database found when the library\n"
    "                      loads; unset, the antenna.ini beside the library\n"
    "  GNSSANT_CUSTOM_DIR  the folder of the custom database, which overlays the\n"
    "                      main one; unset, $XDG_CONFIG_HOME/gnssant, else\n"
    "                      $HOME/.config/gnssant (on Windows %APPDATA%\\gnssant)\n"
    "  GNSSANT_PCV_DIR     the folder searched first for calibration files, before\n"
    "                      the database's own folder\n"
    "  GNSSANT_SYSTEM_DIR  the folder of database names given without a folder\n"
    "                      (default /etc; on Windows the Windows directory)\n"
    "  GNSSANT_LOG_FILE    read when the library loads: the file its error trace is\n"
    "                      appended to; unset, the trace is dropped\n"
    "  QELMARIS            set to yes when the library loads: its message texts\n"
    "                      come out as their numbers\n";

// Writes to standard output both when help was asked for and when no command was given; main tells
// the two cases apart by the exit status.
void print_program_help() {
    std::printf(
        "Usage: gnssant COMMAND [ARGUMENTS] [OPTIONS]\n\n"
        "Antenna information for GNSS surveying: the antenna catalogue, height\n"
        "reduction, and phase-centre offsets and variations.\n\nCommands:\n");
    // The name is padded to 15 columns, which puts the summaries in one column: "create-antenna",
    // among the longest names, has 14 characters. A name of more than 15 would not be cut but
    // would push its own summary to the right.
    for (const auto &command : kCommands)
        std::printf("  %-15s %s\n", command.name, command.summary);
    // The four %s take the texts in the order of the arguments: the selectors and the global
    // options before the paragraph on the database, the exit status and the environment after it.
    std::printf(
        "\n'gnssant COMMAND --help' tells a command's arguments and options.\n\n%s\n%s\n"
        "Without --db, gnssant reads the database found when the library loads\n"
        "($GNSSANT_CONFIG_DIR/antenna.ini, or the one beside the library), and\n"
        "else the bundled example database.\n\n%s\n%s",
        kAntennaSelectors, kGlobalOptions, kExitStatus, kEnvironment);
}

// Builds the page from the command's row in kCommands and the shared texts. It needs neither a
// database nor valid arguments, so main can call it before checking either.
void print_command_help(const Command &command) {
    std::printf("Usage: gnssant %s %s\n\n%s\n", command.name, command.synopsis, command.summary);
    // Commands such as create-group have empty details; the test also leaves out the blank line
    // that would come before them.
    if (command.details[0]) std::printf("\n%s", command.details);
    // The option "type" serves as the mark of a command whose antenna can be given by selectors,
    // so code and rinex are not tested separately. This is a plain substring search, unlike the
    // one in takes_option: an option whose name merely contains "type" would bring the paragraph
    // in too.
    if (std::strstr(command.options, "type")) std::printf("\n%s", kAntennaSelectors);
    std::printf("\n%s", kGlobalOptions);
}

// The version is the library's: the program is a host of whichever library it loads.
int print_version() {
    std::printf("gnssant %s\n", ant_GetVersion());
    return 0;
}

// Looks for the option as a whole word in the command's list. Global options are not in these
// lists, so main asks is_global_option first.
bool takes_option(const Command &command, const std::string &option) {
    // A blank at both ends lets the first and the last name match like those in the middle. For
    // add the list becomes " type code rinex methods default ": " methods " is found, while "
    // method " is not, so --method is refused there although its letters occur in the list.
    std::string list = std::string(" ") + command.options + " ";
    return list.find(" " + option + " ") != std::string::npos;
}

}  // namespace

// The reference is to a row of kCommands or to kNoCommand, both of which last as long as the
// program. Before main has found the command, and when the word typed is unknown, it is
// kNoCommand.
const Command &current_command() { return *g_current; }

// The order of the steps decides what a user gets: parse, find the command, answer --help or
// --version, refuse foreign options, check the format, open the database, and then run. Mistakes
// in the command line are thus reported before a database is opened, and help works where none can
// be. A step that fails returns its exit status at once.
int main(int argc, char **argv) {
    CommandLine line;
    std::string error;
    if (!parse_command_line(argc, argv, line, error)) return usage_error(error);

    // Without a command --version comes before --help, so giving both prints the version. With a
    // command it is the other way round, as the tests further down show.
    if (line.command.empty()) {
        if (line.has("version")) return print_version();
        print_program_help();
        // A bare "gnssant" prints the same help as "gnssant --help" but exits with 2, so that a
        // script which lost its command sees a failure.
        return line.has("help") ? 0 : 2;
    }

    // Names are compared whole and with case: "List" or "lis" finds nothing. g_current is set
    // here, ahead of the checks below, so that current_command() already tells the command when
    // one of them reports an error.
    for (const auto &command : kCommands)
        if (line.command == command.name) g_current = &command;
    // The pointer still at kNoCommand means that no row matched. Past this line the command comes
    // from the table and has a function to run.
    if (g_current == &kNoCommand) return usage_error("unknown command " + quoted(line.command));
    const Command &command = *g_current;

    // Answered before the options are checked, so --help beside an option that belongs to another
    // command still prints the help.
    if (line.has("help")) {
        print_command_help(command);
        return 0;
    }
    if (line.has("version")) return print_version();
    // The first foreign option ends the run, before any work is done. For example, "list --freq
    // L1" stops here: freq is not global and the option list of list is empty. Ignoring the option
    // instead would let the user believe it had taken effect.
    for (const auto &option : line.options)
        if (!is_global_option(option.first) && !takes_option(command, option.first))
            return usage_error("the option --" + option.first + " does not belong to this command");

    // Carries the command line, the format and the choice of database to the command. It keeps a
    // pointer to `line`, so `line` must outlive it; both are locals of main and last until the
    // command has returned.
    Context context;
    context.line = &line;
    context.arguments = line.arguments;
    // Without --format the context keeps the format it was constructed with. The words are matched
    // exactly, so "CSV" is refused, and the check stands before the opening of the database so
    // that a misspelt format costs nothing.
    if (line.has("format")) {
        const std::string format = line.value("format");
        if (format == "table")
            context.format = Format::Table;
        else if (format == "csv")
            context.format = Format::Csv;
        else if (format == "json")
            context.format = Format::Json;
        else
            return usage_error("--format takes table, csv or json, not " + quoted(format));
    }

    // init makes the database it would open.
    if (command.run != cmd_init)
        if (int status = open_database(context)) return status;
    // bundledDatabase is known once open_database has run, so this test cannot move above it. It
    // has to come before the command runs, because an editing command could otherwise write to the
    // example. Init is not marked as editing: it makes its own catalogue and has no opened
    // database to protect.
    if (command.edits && context.bundledDatabase) {
        std::fprintf(
            stderr,
            "gnssant: the bundled example database is not changed; copy it and name the copy "
            "with --db FOLDER\n");
        // This is 1 and not 2 because the command line itself is well formed; it is the database
        // that cannot be edited.
        return 1;
    }
    // The command's result becomes the exit status. Standard output is usually buffered, so a
    // write error may not show until the buffer is flushed; hence the explicit flush after a
    // success, with ferror catching errors of earlier writes.
    const int status = command.run(context);
    // Output lost on a full disk or a closed pipe is a failure, not a success.
    if (status == 0 && (std::fflush(stdout) != 0 || std::ferror(stdout))) {
        std::fprintf(stderr, "gnssant: cannot write the output: %s\n", std::strerror(errno));
        return 1;
    }
    // A status other than 0 is passed on as it is: the command has failed already, and the output
    // check above is skipped so that it cannot replace the command's own status, for example
    // turning a 2 into a 1.
    return status;
}
