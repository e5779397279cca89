// rinex: the antenna of RINEX observation files, as a processing program
// applies it: the catalogue antenna, the marker-to-reference-point height, the
// phase-centre offsets and the phase-centre heights above the marker.
#include <cstring>

#include "arguments.h"
#include "attribute_reads.h"
#include "calibration_grid.h"
#include "commands.h"
#include "frequencies.h"
#include "report.h"
#include "rinex_header.h"
#include "rinex_name.h"
#include "words.h"

namespace {

// One file's result, or false with the reason in error. A fallback to radome
// NONE is said on standard error.
bool rinex_result(const std::string &path, Record &result, std::string &error) {
    // The result gets its fields only after the last check that can fail, so a file with an error
    // leaves it empty.
    RinexHeader header;
    if (!read_rinex_header(path, header, error)) return false;
    if (!header.hasAntenna) {
        error = "has no ANT # / TYPE line";
        return false;
    }
    // The type's 20 columns and the serial number, as the library's rule
    // reads them; blank radome columns are the radome NONE.
    std::string type = header.antennaType.substr(0, 20);
    // Padding to exactly 20 characters makes substr(16) below valid and puts the serial number at
    // the 21st character of the search text. A type "ABC123" has 6 characters and gets 14 blanks;
    // its last four columns are then blank and become NONE.
    type.resize(20, ' ');
    if (trimmed(type.substr(16)).empty()) type.replace(16, 4, "NONE");
    RinexMatch match;
    const int found = find_by_rinex_text(type + trimmed(header.antennaSerial), match);
    // This status means the text does not form a RINEX name, which is a different message from a
    // well-formed name that the catalogue lacks.
    if (found == ANT_E_ARGUMENT) {
        error = "ANT # / TYPE " + quoted(trimmed(header.antennaType)) + ": " +
                rinex_text_problem(trimmed(header.antennaType));
        return false;
    }
    // When the radome is NONE already, there is no other radome to fall back to, and the message
    // below leaves that part out. The size is tested first because substr(16) throws on a name
    // shorter than 16 characters.
    const bool none = match.rinexName.size() == 20 && match.rinexName.substr(16) == "NONE";
    if (found != ANT_OK) {
        error = "no antenna of the catalogue has the RINEX name " + quoted(match.rinexName) +
                (match.serial.empty()
                     ? ""
                     : " (with or without serial number " + quoted(match.serial) + ")") +
                (none ? "" : ", nor the same model with radome NONE");
        return false;
    }
    if (match.fallback)
        notice(path + ": " + quoted(match.rinexName) +
               " is not in the catalogue; using the same model with "
               "radome NONE (antenna " +
               match.antenna + ")");
    AntPhaseTable table;
    // The table is needed below to tell whether the calibration has L2. The cause of a failure is
    // on standard error by then, so the message only points to it.
    if (load_calibration(match.antenna, table) != 0) {
        error = "the calibration of antenna " + quoted(match.antenna) +
                " cannot be loaded (see the line above)";
        return false;
    }
    std::string file;
    read_text(match.antenna, ANT_ATTR_PHASE_FILE, file);

    // "file" has to stay the first field: cmd_rinex takes the heading of each table from
    // fields[0]. From here on every result gets the same fields in the same order, with a missing
    // cell where there is no value, because the listing takes its columns from the first result.
    result.add("file", Cell::text_of(path));
    result.add("RINEX version", Cell::number(header.version, 2));
    result.add("marker", Cell::text_of(header.markerName));
    result.add("RINEX antenna", Cell::text_of(match.rinexName));
    result.add("serial number", Cell::text_of(header.antennaSerial));
    result.add("antenna", Cell::text_of(match.antenna));
    result.add("matched", Cell::text_of(match.how));
    result.add("marker to ARP height",
               header.hasDelta ? Cell::number(header.deltaHeight, 4) : Cell::missing());
    result.add("marker to ARP east",
               header.hasDelta ? Cell::number(header.deltaEast, 4) : Cell::missing());
    result.add("marker to ARP north",
               header.hasDelta ? Cell::number(header.deltaNorth, 4) : Cell::missing());
    // The first frequency is always asked for, the second only if the calibration has L2; the &&
    // keeps the library from being called otherwise. A refused offset gives missing cells, so the
    // zeros set here are not shown as measured values.
    for (int f = 1; f <= 2; ++f) {
        const std::string label = frequency_name(f);
        double neu[3] = {0.0, 0.0, 0.0};
        const bool present = (f == 1 || table.hasL2) &&
                             ant_GetPhaseNominalNEUOffsetByName(neu, match.antenna.c_str(),
                                                                static_cast<int8_t>(f)) == ANT_OK;
        result.add(label + " north", present ? Cell::number(neu[0], 5) : Cell::missing());
        result.add(label + " east", present ? Cell::number(neu[1], 5) : Cell::missing());
        result.add(label + " up", present ? Cell::number(neu[2], 5) : Cell::missing());
        // The height needs both parts: a marker to ARP height of 1.5000 and an up offset of 0.0850
        // give 1.5850. Without the header's delta line the offsets above still appear and only
        // this cell is missing.
        result.add(label + " phase centre height",
                   present && header.hasDelta ? Cell::number(header.deltaHeight + neu[2], 4)
                                              : Cell::missing());
    }
    result.add("calibration file", Cell::text_of(file));
    return true;
}

}  // namespace

int cmd_rinex(Context &context) {
    if (context.arguments.empty()) return usage_error("missing FILE");
    std::vector<Record> results;
    int failures = 0;
    // A file that fails is reported and counted, and the run goes on with the next one.
    for (const auto &path : context.arguments) {
        Record result;
        std::string error;
        if (rinex_result(path, result, error)) {
            results.push_back(result);
        } else {
            notice(path + ": " + error);
            ++failures;
        }
    }
    Document document;
    if (context.format == Format::Table) {
        // A table gives each file's record, under the file's name when there are several.
        for (const auto &result : results) document.add(result.fields[0].second.text, result);
    } else {
        std::vector<std::string> columns;
        // The titles come from the first result and serve all rows. If no file succeeded, the
        // listing has no columns and no rows.
        if (!results.empty())
            for (const auto &field : results[0].fields) columns.push_back(field.first);
        Listing listing(columns);
        for (const auto &result : results) {
            std::vector<Cell> row;
            for (const auto &field : result.fields) row.push_back(field.second);
            listing.add(row);
        }
        document.add("files", listing);
    }
    // With no results a table run prints nothing on standard output, while the other formats still
    // print their document, so a program reading them gets an empty listing rather than no output.
    if (!results.empty() || context.format != Format::Table) print_document(context, document);
    // One failed file is enough for status 1, even when the results of the others were printed.
    return failures ? 1 : 0;
}
