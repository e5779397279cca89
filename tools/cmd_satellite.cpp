// Satellite antennas: the entry valid at an epoch, its offsets and nadir
// variations, the variation at one nadir angle, and every entry of a satellite.
#include <cmath>
#include <cstdio>
#include <ctime>
#include <sstream>
#include <string>
#include <vector>

#include "arguments.h"
#include "commands.h"
#include "field_text.h"
#include "frequencies.h"
#include "number_words.h"
#include "report.h"
#include "satellite_epochs.h"

namespace {

// The file the command reads: --atx FILE, else the active set's (null).
struct SatelliteSource {
    std::string path;
    bool given = false;
    // The pointer belongs to `path`, so it is valid only while this object lives and the path is
    // unchanged. The flag, not an empty path, selects the active set's file.
    const char *file() const { return given ? path.c_str() : nullptr; }
};

std::string satellite_file_name() {
    // An empty result means that the library gave no file name; satellite_failure relies on this
    // to tell two cases apart.
    char name[260] = {};
    return ant_GetSatelliteFile(name) == ANT_OK ? field_text(name) : std::string();
}

// The message of a look-up the library refused.
int satellite_failure(const SatelliteSource &source, const std::string &satellite,
                      const std::string &epoch, int status) {
    // The name of the active set's file is looked up only here, when a message needs it.
    const std::string file = source.given ? source.path : satellite_file_name();
    switch (status) {
    case ANT_E_NOT_VALID:
        return fail(status, "no entry of satellite " + quoted(satellite) + " in " + quoted(file) +
                                " is valid at " + epoch + " ('gnssant satellite " + satellite +
                                " --list' gives its entries)");
    case ANT_E_NO_ANTENNA:
        return fail(status, quoted(file) + " has no satellite " + quoted(satellite));
    // This status has two causes. If no file was given and the active set names none, there is
    // nothing to search; in the other cases a file is known and it is the frequency that the entry
    // lacks.
    case ANT_E_ABSENT:
        if (!source.given && file.empty())
            return fail(status,
                        "the active phase-correction set names no satellite file (give --atx "
                        "FILE, or name one with 'gnssant set --satellite-file FILE')");
        return fail(status,
                    "the entry of satellite " + quoted(satellite) + " has no such frequency");
    default:
        return fail_with_reason(status, "satellite " + quoted(satellite) + " in " + quoted(file));
    }
}

// The frequencies asked: --freq, else every one the entry calibrates.
int asked_frequencies(const Context &context, const AntSatelliteInfo &info,
                      std::vector<Frequency> &asked) {
    asked.clear();
    // Codes from --freq are not compared with the entry here. One that the entry lacks is refused
    // by the later look-up, which ends in the ANT_E_ABSENT message above.
    if (context.has("freq")) return parse_frequencies(context, asked);
    // The entry's codes are separated by blanks, so "G01 G02" gives two frequencies in that order.
    // A code that parse_frequency does not accept is left out without a message.
    std::istringstream codes(field_text(info.frequencies));
    std::string code;
    while (codes >> code) {
        Frequency frequency;
        if (parse_frequency(code, frequency)) asked.push_back(frequency);
    }
    return 0;
}

// Taking the array by reference keeps its size N in the type; as a plain parameter it would decay
// to a pointer. An empty text becomes a missing cell, so that an entry without a limit is told
// from one with a text.
template <size_t N>
Cell epoch_cell(const char (&text)[N]) {
    return text[0] != '\0' ? Cell::text_of(field_text(text)) : Cell::missing();
}

Record entry_record(const AntSatelliteInfo &info) {
    Record record;
    record.add("satellite", Cell::text_of(field_text(info.code)));
    record.add("SVN", Cell::text_of(field_text(info.svn)));
    record.add("COSPAR ID", Cell::text_of(field_text(info.cospar)));
    record.add("type", Cell::text_of(field_text(info.type)));
    record.add("valid from", epoch_cell(info.validFromText));
    record.add("valid until", epoch_cell(info.validUntilText));
    record.add("frequencies", Cell::text_of(field_text(info.frequencies)));
    return record;
}

int list_entries(Context &context, const SatelliteSource &source, const std::string &satellite) {
    Listing listing({"entry", "satellite", "SVN", "COSPAR ID", "type", "valid from", "valid until",
                     "frequencies"});
    // Entries are numbered from 0 and their count is not known beforehand: the loop ends at
    // ANT_END or at an error.
    for (int32_t k = 0;; ++k) {
        AntSatelliteInfo info;
        const int status = ant_GetSatelliteEntry(source.file(), satellite.c_str(), k, &info);
        if (status == ANT_END) break;
        // An entry whose calibration cannot be read is still listed, with "(does not read)" for
        // its frequencies, so it does not hide the entries after it. Other errors end the command
        // before anything is printed; the epoch is empty because none was asked for.
        if (status != ANT_OK && status != ANT_E_CALIBRATION)
            return satellite_failure(source, satellite, "", status);
        listing.add({Cell::integer(k), Cell::text_of(field_text(info.code)),
                     Cell::text_of(field_text(info.svn)), Cell::text_of(field_text(info.cospar)),
                     Cell::text_of(field_text(info.type)), epoch_cell(info.validFromText),
                     epoch_cell(info.validUntilText),
                     status == ANT_OK ? Cell::text_of(field_text(info.frequencies))
                                      : Cell::text_of("(does not read)")});
    }
    Document document;
    document.add("entries of satellite " + satellite, listing);
    return print_document(context, document);
}

}  // namespace

int cmd_satellite(Context &context) {
    const std::string satellite = take_argument(context);
    if (satellite.empty()) return usage_error("missing SATELLITE (a code such as G05, or an SVN)");
    if (int status = no_more_arguments(context)) return status;
    SatelliteSource source;
    if (context.has("atx")) {
        source.path = context.value("atx");
        source.given = true;
        if (source.path.empty()) return usage_error("--atx takes a file");
    }
    // Handled before the epoch is worked out, since the list covers all entries of the satellite.
    // Options that pick an epoch, direction or frequency are refused rather than ignored.
    if (context.has("list")) {
        if (context.has("epoch") || context.has("nadir") || context.has("freq") ||
            context.has("az"))
            return usage_error("--list takes no --epoch, --nadir, --az or --freq");
        return list_entries(context, source, satellite);
    }
    double epoch = 0.0;
    if (context.has("epoch")) {
        if (!parse_epoch(context.value("epoch"), epoch))
            return usage_error(
                "--epoch takes an ISO time (2009-03-24T12:00:00, GPS time) or a "
                "modified Julian date, not " +
                quoted(context.value("epoch")));
    } else {
        // The current time is taken once and passed to all the look-ups below, so they ask for the
        // same instant even if an entry's validity ends while the command runs.
        epoch = epoch_now();
    }
    const std::string when = epoch_text(epoch);
    // Without --az the azimuth stays 0, and the listing shows it as 0.00.
    double nadir = 0.0, azimuth = 0.0;
    if (context.has("nadir") && !parse_double(context.value("nadir"), nadir))
        return usage_error("--nadir takes degrees");
    if (context.has("az") && !parse_double(context.value("az"), azimuth))
        return usage_error("--az takes degrees");
    if (context.has("az") && !context.has("nadir")) return usage_error("--az goes with --nadir");

    AntSatelliteInfo info;
    // This look-up comes first because its result supplies the default frequencies and the limits
    // and step of the nadir grid.
    int status = ant_GetSatelliteAntenna(source.file(), satellite.c_str(), epoch, &info);
    if (status != ANT_OK) return satellite_failure(source, satellite, when, status);
    std::vector<Frequency> asked;
    // The assignment inside the condition is intended: a nonzero status from a bad --freq is
    // returned as it is.
    if ((status = asked_frequencies(context, info, asked))) return status;

    Document document;
    // One angle replaces the whole report: a row for each asked frequency, in metres. A refusal
    // for one of them ends the command with nothing printed, because the document is printed only
    // after the loop.
    if (context.has("nadir")) {
        Listing listing({"satellite", "frequency", "nadir", "azimuth", "variation"});
        for (const Frequency &frequency : asked) {
            double value = 0.0;
            status = ant_GetSatelliteVariation(&value, source.file(), satellite.c_str(), epoch,
                                               frequency.selector.c_str(), nadir, azimuth);
            if (status != ANT_OK) return satellite_failure(source, satellite, when, status);
            listing.add({Cell::text_of(field_text(info.code)), Cell::text_of(frequency.name),
                         Cell::number(nadir, 2), Cell::number(azimuth, 2), Cell::number(value, 6)});
        }
        document.add("satellite antenna variation (m)", listing);
        return print_document(context, document);
    }

    Record record = entry_record(info);
    record.add("epoch", Cell::text_of(when));
    document.add("satellite antenna", record);
    Listing offsets({"frequency", "x", "y", "z"});
    for (const Frequency &frequency : asked) {
        double xyz[3] = {0.0, 0.0, 0.0};
        status = ant_GetSatelliteOffset(xyz, source.file(), satellite.c_str(), epoch,
                                        frequency.selector.c_str());
        if (status != ANT_OK) return satellite_failure(source, satellite, when, status);
        offsets.add({Cell::text_of(frequency.name), Cell::number(xyz[0], 4),
                     Cell::number(xyz[1], 4), Cell::number(xyz[2], 4)});
    }
    document.add("offsets in the body frame (m)", offsets);
    // The nadir variations: a row a nadir angle of the grid, a column a frequency.
    std::vector<std::string> header = {"nadir"};
    for (const Frequency &frequency : asked) header.push_back(frequency.name);
    Listing table(header);
    // Both ends of the range count, so 0 to 14 with step 1 gives 15 rows. Rounding matters because
    // a quotient can fall just short: 0.3 / 0.1 is slightly below 3 in double and would be cut to
    // 2. A step of 0 gives no rows and avoids the division.
    const int rows =
        info.nadirStep > 0.0
            ? static_cast<int>(std::lround((info.nadirMax - info.nadirMin) / info.nadirStep)) + 1
            : 0;
    std::vector<double> nadirs(static_cast<size_t>(rows));
    // Each angle is computed from its index; adding the step again and again would let rounding
    // errors build up.
    for (int i = 0; i < rows; ++i)
        nadirs[static_cast<size_t>(i)] = info.nadirMin + i * info.nadirStep;
    // Kept as one column for each frequency, since the library fills all angles of one frequency
    // in a call. The loop further down turns the columns into rows, in the same order as the
    // header.
    std::vector<std::vector<double>> values;
    for (const Frequency &frequency : asked) {
        std::vector<double> column(nadirs.size());
        // No azimuths are passed; for an entry whose grid has an azimuth step the heading below
        // therefore says that the values are for azimuth 0.
        status =
            ant_GetSatelliteVariations(column.data(), nadirs.data(), nullptr, rows, source.file(),
                                       satellite.c_str(), epoch, frequency.selector.c_str());
        if (status != ANT_OK) return satellite_failure(source, satellite, when, status);
        values.push_back(column);
    }
    for (size_t i = 0; i < nadirs.size(); ++i) {
        std::vector<Cell> row = {Cell::number(nadirs[i], 1)};
        // The library's values are in metres and this table is in millimetres: 0.00123 is shown as
        // 1.23. The single-angle listing above stays in metres with six decimals.
        for (const auto &column : values) row.push_back(Cell::number(column[i] * 1000.0, 2));
        table.add(row);
    }
    document.add(
        info.azimuthStep > 0.0 ? "nadir variations at azimuth 0 (mm)" : "nadir variations (mm)",
        table);
    return print_document(context, document);
}
