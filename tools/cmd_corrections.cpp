// Corrections: height, offset, pcv.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "antenna_selector.h"
#include "arguments.h"
#include "batch.h"
#include "calibration_grid.h"
#include "commands.h"
#include "field_text.h"
#include "frequencies.h"
#include "measurement_methods.h"
#include "number_words.h"
#include "report.h"

namespace {

// The grid of one frequency for --grid and the plot: the block the library
// keeps for it.
struct FrequencyGrid {
    Frequency frequency;
    AntFrequencyTable table;
};

// The grids of the asked frequencies; L2 of a calibration without L2 is left
// out of the default pair, and asked for alone is a failure. Returns an exit
// status.
int frequency_grids(const Context &context, const std::string &antenna,
                    const std::vector<Frequency> &asked, std::vector<FrequencyGrid> &grids) {
    for (const Frequency &frequency : asked) {
        // Combinations are refused before the library is asked, since a grid block belongs to a
        // single frequency. A name shorter than three characters simply compares unequal.
        if (frequency.name.compare(0, 3, "IF:") == 0)
            return usage_error(
                "a grid is of one frequency: give --freq one code, not the "
                "combination " +
                quoted(frequency.name));
        FrequencyGrid grid{frequency, {}};
        const int status =
            ant_ReadFrequencyTable(antenna.c_str(), frequency.selector.c_str(), &grid.table);
        // All three conditions are needed: without --freq an absent L2 is skipped quietly, with
        // --freq the same status falls through to the failure below, and an absent frequency other
        // than L2 fails either way.
        if (status == ANT_E_ABSENT && frequency.l2 && !context.has("freq")) continue;
        if (status != ANT_OK) return frequency_failure(antenna, frequency, status);
        grids.push_back(grid);
    }
    return 0;
}

// Why the library refused a height with ANT_E_HEIGHT, in words.
std::string height_refusal(double height, const AntMethod &method, bool inverse) {
    const double r = method.radius, v = method.verticalOffset, s = method.slantOffset;
    // A method with neither radius nor slant offset is vertical, and then the slant tests below do
    // not apply.
    const bool slant = !(r == 0.0 && s == 0.0);
    if (!std::isfinite(height)) return "it is not a finite number";
    if (inverse) {
        // Going back from a reduced height starts by taking off the vertical offset. With an
        // offset of 0.10 m, a reduced height of 0.05 m leaves -0.05 m, which no slant measurement
        // can give.
        if (slant && height - v < 0.0) return "it lies below the vertical offset of the method";
    } else if (slant) {
        if (height < 0.0) return "it is negative";
        // This must come before the squared test, because squaring hides the sign: a height of 0.1
        // with a slant offset of -0.4 gives -0.3, whose square 0.09 would pass against a radius of
        // 0.2.
        if (height + s < 0.0) return "it is below zero with the slant offset added";
        // The vertical leg is the root of slant squared minus radius squared, so this must not be
        // negative. A slant of 0.16 m with a radius of 0.20 m gives 0.0256 - 0.04 = -0.0144 and is
        // refused.
        if ((height + s) * (height + s) - r * r < 0.0)
            return "the slant is shorter than the radius";
    }
    return "the result is not a finite number";
}

// JSON: one object a frequency with its axes (azimuths null without azimuth
// dependence) and its values as rows, one row an elevation, in millimetres.
int print_json_grids(const AntPhaseTable &table, const std::vector<FrequencyGrid> &grids) {
    const int rows = grid_rows(table);
    const int columns = grid_columns(table);
    // The axis texts are built once, from the calibration's table, and repeated in the object of
    // each frequency, as all the grids share these axes.
    std::string elevations, azimuths;
    // Row i stands for elevationMin + i * elevationStep: from 0 in steps of 5, row 3 is 15
    // degrees.
    for (int i = 0; i < rows; ++i)
        elevations +=
            (i ? ", " : "") + std::to_string(table.elevationMin + i * table.elevationStep);
    // A single column means the values do not depend on azimuth; the loop then adds nothing and
    // null is written in place of the list.
    for (int j = 0; columns > 1 && j < columns; ++j)
        azimuths += (j ? ", " : "") + std::to_string(j * table.azimuthStep);
    std::string text = "[";
    bool first = true;
    for (const FrequencyGrid &grid : grids) {
        text += std::string(first ? "\n" : ",\n") + "  {\"frequency\": \"" + grid.frequency.name +
                "\", \"unit\": \"mm\",\n   \"elevations\": [" + elevations +
                "],\n   \"azimuths\": " + (columns > 1 ? "[" + azimuths + "]" : "null") +
                ",\n   \"values\": [";
        for (int i = 0; i < rows; ++i) {
            text += i ? ",\n     [" : "\n     [";
            // The grid is stored row after row without gaps, so the row length must be the column
            // count of the table: with 73 columns, row 2 and column 3 are at 2 * 73 + 3 = 149.
            for (int j = 0; j < columns; ++j)
                text += (j ? ", " : "") + format_number(grid.table.grid[i * columns + j], 2);
            text += "]";
        }
        text += "]}";
        first = false;
    }
    // With no grid at all the output is still valid JSON, "[]" on one line.
    text += first ? "]" : "\n]";
    std::printf("%s\n", text.c_str());
    return 0;
}

// The grid form of cmd_pcv. The table from load_variation_grid supplies the axes and the blocks
// from frequency_grids supply the values, so rows and columns of the former index the latter.
int pcv_grid(Context &context, const std::string &antenna, const std::vector<Frequency> &asked) {
    AntPhaseTable table;
    if (int status = load_variation_grid(antenna, table)) return status;
    std::vector<FrequencyGrid> grids;
    if (int status = frequency_grids(context, antenna, asked, grids)) return status;

    const int rows = grid_rows(table);
    const int columns = grid_columns(table);
    std::vector<std::string> header = {"frequency", "elevation"};
    // The header needs as many cells as a row: the two leading ones and one per grid column. A
    // one-column grid gets "any azimuth"; otherwise an azimuth step of 5 gives 0, 5, 10 and so on.
    if (columns == 1) header.push_back("any azimuth");
    for (int j = 0; columns > 1 && j < columns; ++j)
        header.push_back(std::to_string(j * table.azimuthStep));

    // JSON leaves here with its nested layout; the flat listing below is for the other formats.
    if (context.format == Format::Json) return print_json_grids(table, grids);
    Listing listing(header);
    for (const FrequencyGrid &grid : grids) {
        for (int i = 0; i < rows; ++i) {
            std::vector<Cell> row = {Cell::text_of(grid.frequency.name),
                                     Cell::integer(table.elevationMin + i * table.elevationStep)};
            for (int j = 0; j < columns; ++j)
                row.push_back(Cell::number(grid.table.grid[i * columns + j], 2));
            listing.add(row);
        }
    }
    // A table says what its numbers and its axes are; CSV keeps its plain header.
    if (context.format == Format::Table)
        std::printf("phase-centre variation in millimetres: rows by elevation, %s\n\n",
                    columns > 1 ? "columns by azimuth, in degrees" : "in degrees, for any azimuth");
    Document document;
    document.add("phase-centre variations (mm)", listing);
    return print_document(context, document);
}

// The variation (or the line-of-sight correction) of each asked frequency for
// one direction, a listing of frequency, elevation, azimuth and value. L2 of
// a calibration without L2 is missing, not 0.
int direction_listing(Context &context, const std::string &antenna, const char *title,
                      const char *column, const char *usage,
                      int(ANT_CALL *value)(double *, double, double, const char *, const char *)) {
    // Words and options are all checked before the calibration is loaded, so a mistyped command is
    // reported as such even for an antenna without a calibration.
    if (int status = no_more_arguments(context)) return status;
    std::vector<Frequency> asked;
    if (int status = parse_frequencies(context, asked)) return status;
    // Both angles are required, since no default direction is assumed. The text comes from the
    // caller because the other ways to ask differ between the commands.
    if (!context.has("elev") || !context.has("az")) return usage_error(usage);
    double elevation = 0.0, azimuth = 0.0;
    if (!parse_double(context.value("elev"), elevation)) return usage_error("--elev takes degrees");
    if (!parse_double(context.value("az"), azimuth)) return usage_error("--az takes degrees");

    AntPhaseTable table;
    if (int status = load_calibration(antenna, table)) return status;
    // Without a variation grid there is no elevation range to fall outside of, so the question is
    // put only when the step is above 0. A direction outside is just a notice and the values still
    // follow.
    const std::string outside = table.elevationStep > 0 ? direction_notice(table, elevation) : "";
    if (!outside.empty()) notice(outside);
    Listing listing({"frequency", "elevation", "azimuth", column});
    for (const Frequency &frequency : asked) {
        double result = 0.0;
        // The caller's choice of function decides what is listed: the variation for cmd_pcv, the
        // line-of-sight correction for cmd_correction.
        const int status =
            value(&result, elevation, azimuth, antenna.c_str(), frequency.selector.c_str());
        // Any failure other than an absent L2 ends the command before printing, so the rows
        // already gathered are dropped and no partial listing appears.
        if (status != ANT_OK && !(status == ANT_E_ABSENT && frequency.l2))
            return frequency_failure(antenna, frequency, status);
        listing.add({Cell::text_of(frequency.name), Cell::number(elevation, 2),
                     Cell::number(azimuth, 2),
                     status == ANT_OK ? Cell::number(result, 6) : Cell::missing()});
    }
    Document document;
    document.add(title, listing);
    return print_document(context, document);
}

}  // namespace

// The batch test comes before an antenna is resolved, unlike in cmd_pcv and cmd_correction, where
// the batch run is handed one antenna for all its requests.
int cmd_height(Context &context) {
    if (batch_requested(context)) return batch_height(context);
    std::string antenna;
    if (int status = resolve_antenna(context, antenna)) return status;
    if (context.arguments.empty()) return usage_error("missing HEIGHT");
    // One word, the HEIGHT, may remain after the antenna has been taken.
    if (int status = no_more_arguments(context, 1)) return status;
    double height = 0.0;
    if (!parse_double(context.arguments[0], height))
        return usage_error("HEIGHT must be a number of metres, not " +
                           quoted(context.arguments[0]));

    int16_t number = -1;
    // Stands for an explicit --method; in the other case default_method receives it by reference,
    // to say where its number came from.
    std::string chosenBy = "--method";
    if (context.has("method")) {
        if (int status = parse_method_option(context, number)) return status;
    } else {
        number = default_method(antenna, chosenBy);
    }

    AntMethod method;
    std::memset(&method, 0, sizeof method);
    // The forward reduction goes by antenna name and number, yet the method itself is read in both
    // directions: the inverse needs it, and so do the refusal text and the printed kind and
    // description.
    int status = ant_GetAntennaMethod(antenna.c_str(), number, &method);
    if (status == ANT_E_METHOD)
        return fail(status, "antenna " + quoted(antenna) + " has no measurement method " +
                                std::to_string(number));
    if (status != ANT_OK)
        return fail_with_reason(status, "cannot read method " + std::to_string(number));

    // The same HEIGHT word has two meanings: a measured height by default, an already reduced one
    // with --inverse.
    const bool inverse = context.has("inverse");
    double result = 0.0;
    if (inverse) {
        status = ant_Uncorrect(height, &result, &method);
    } else {
        status = ant_CorrectAntHeightByName(height, &result, antenna.c_str(), number);
    }
    // A height the method cannot handle gets its own message, with height_refusal putting the
    // reason into words from the method's radius and offsets.
    if (status == ANT_E_HEIGHT)
        return fail(status, std::string(inverse ? "the reduced height " : "the measured height ") +
                                format_number(height, 4) + " m cannot be " +
                                (inverse ? "turned back" : "reduced") + " with method " +
                                std::to_string(number) + " of " + quoted(antenna) + ": " +
                                height_refusal(height, method, inverse));
    if (status != ANT_OK) return fail_with_reason(status, "cannot reduce the height");

    Record record;
    record.add("antenna", Cell::text_of(antenna));
    record.add("method", Cell::integer(number));
    record.add("chosen by", Cell::text_of(chosenBy));
    record.add("kind", Cell::text_of(is_vertical(method) ? "vertical" : "slant"));
    // A negative number has no description to show, so the cell is marked missing.
    record.add("description",
               number < 0 ? Cell::missing() : Cell::text_of(field_text(method.description)));
    // The labels keep their meaning in both directions; what swaps is which of the two was typed
    // in and which was computed.
    record.add("measured height", Cell::number(inverse ? result : height, 4));
    record.add("reduced height", Cell::number(inverse ? height : result, 4));
    Document document;
    document.add("height", record);
    return print_document(context, document);
}

int cmd_offset(Context &context) {
    if (batch_requested(context)) return batch_offset(context);
    std::string antenna;
    if (int status = resolve_antenna(context, antenna)) return status;
    if (int status = no_more_arguments(context)) return status;
    std::vector<Frequency> asked;
    if (int status = parse_frequencies(context, asked)) return status;
    AntPhaseTable table;
    // Nothing below reads the table: loading it makes an antenna without a usable calibration fail
    // here, once, before any frequency is asked for.
    if (int status = load_calibration(antenna, table)) return status;

    Listing listing({"frequency", "north", "east", "up"});
    for (const Frequency &frequency : asked) {
        // The order is north, east, up, matching the columns; five decimals of a metre show
        // hundredths of a millimetre.
        double neu[3] = {0.0, 0.0, 0.0};
        const int status =
            ant_GetFrequencyOffsetByName(neu, antenna.c_str(), frequency.selector.c_str());
        // L2 of a calibration without L2 is missing, not 0.
        if (status == ANT_E_ABSENT && frequency.l2) {
            listing.add(
                {Cell::text_of(frequency.name), Cell::missing(), Cell::missing(), Cell::missing()});
            continue;
        }
        if (status != ANT_OK) return frequency_failure(antenna, frequency, status);
        listing.add({Cell::text_of(frequency.name), Cell::number(neu[0], 5),
                     Cell::number(neu[1], 5), Cell::number(neu[2], 5)});
    }
    Document document;
    document.add("phase-centre offsets (m)", listing);
    return print_document(context, document);
}

int cmd_pcv(Context &context) {
    std::string antenna;
    if (int status = resolve_antenna(context, antenna)) return status;
    if (batch_requested(context)) {
        // Each request brings its own direction, so options that fix one direction or ask for the
        // whole grid would contradict the input and are refused.
        if (context.has("grid") || context.has("elev") || context.has("az"))
            return usage_error("requests from standard input take no --grid, --elev or --az");
        return batch_directions(context, antenna, BatchQuantity::Variation);
    }
    // A grid covers all directions, so --grid excludes a single one; without it the command falls
    // through to the listing for one direction.
    if (context.has("grid")) {
        if (context.has("elev") || context.has("az"))
            return usage_error("--grid takes no --elev or --az");
        if (int status = no_more_arguments(context)) return status;
        std::vector<Frequency> asked;
        if (int status = parse_frequencies(context, asked)) return status;
        return pcv_grid(context, antenna, asked);
    }
    return direction_listing(context, antenna, "phase-centre variation (m)", "variation",
                             "give --elev E and --az A, or --grid",
                             ant_GetFrequencyVariationByName);
}

// Works like cmd_pcv for one direction or a batch, but has no grid form.
int cmd_correction(Context &context) {
    std::string antenna;
    if (int status = resolve_antenna(context, antenna)) return status;
    if (batch_requested(context)) {
        if (context.has("elev") || context.has("az"))
            return usage_error("requests from standard input take no --elev or --az");
        return batch_directions(context, antenna, BatchQuantity::LineOfSight);
    }
    return direction_listing(context, antenna, "line-of-sight correction (m)", "correction",
                             "give --elev E and --az A, or - for directions from standard input",
                             ant_GetLineOfSightCorrectionByName);
}
