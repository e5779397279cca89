// Corrections: height, offset, pcv.
#include <climits>
#include <cstdio>
#include <cstring>

#include "arguments.h"
#include "batch.h"
#include "commands.h"
#include "database.h"
#include "report.h"

namespace {

int parse_method_number(const Context &context, int16_t &number) {
    long value = 0;
    if (!parse_long(context.value("method"), value) || value < -1 || value > INT16_MAX)
        return usage_error("--method takes a method number (0, 1, ...; -1 for none)");
    number = static_cast<int16_t>(value);
    return 0;
}

const char *frequency_name(int frequency) { return frequency == 1 ? "L1" : "L2"; }

// Frequencies to print: L2 is left out of a listing of both when the
// calibration has none (asked for explicitly it reads as zero).
std::vector<int> frequencies_of(const Context &context, const std::vector<int> &asked, const AntPhaseTable &table) {
    std::vector<int> list;
    for (int f : asked)
        if (f == 1 || table.hasL2 || context.has("freq")) list.push_back(f);
    return list;
}

// JSON: one object a frequency with its axes (azimuths null without azimuth
// dependence) and its values as rows, one row an elevation, in millimetres.
int print_json_grids(const Context &context, const std::vector<int> &asked, const AntPhaseTable &table) {
    const int rows = grid_rows(table);
    const int columns = grid_columns(table);
    std::string elevations, azimuths;
    for (int i = 0; i < rows; ++i) elevations += (i ? ", " : "") + std::to_string(table.elevationMin + i * table.elevationStep);
    for (int j = 0; columns > 1 && j < columns; ++j) azimuths += (j ? ", " : "") + std::to_string(j * table.azimuthStep);
    std::string text = "[";
    bool first = true;
    for (int f : frequencies_of(context, asked, table)) {
        const float *grid = frequency_grid(table, f);
        if (!grid) continue;
        text += std::string(first ? "\n" : ",\n") + "  {\"frequency\": \"" + frequency_name(f) +
                "\", \"unit\": \"mm\",\n   \"elevations\": [" + elevations + "],\n   \"azimuths\": " +
                (columns > 1 ? "[" + azimuths + "]" : "null") + ",\n   \"values\": [";
        for (int i = 0; i < rows; ++i) {
            text += i ? ",\n     [" : "\n     [";
            for (int j = 0; j < columns; ++j) text += (j ? ", " : "") + format_number(grid[i * columns + j], 2);
            text += "]";
        }
        text += "]}";
        first = false;
    }
    text += first ? "]" : "\n]";
    std::printf("%s\n", text.c_str());
    return 0;
}

int pcv_grid(Context &context, const std::string &antenna, const std::vector<int> &asked) {
    AntPhaseTable table;
    if (int status = load_variation_grid(antenna, table)) return status;

    const int rows = grid_rows(table);
    const int columns = grid_columns(table);
    std::vector<std::string> header = {"frequency", "elevation"};
    if (columns == 1) header.push_back("any azimuth");
    for (int j = 0; columns > 1 && j < columns; ++j) header.push_back(std::to_string(j * table.azimuthStep));

    if (context.has("freq") && asked[0] == 2 && !frequency_grid(table, 2))
        return fail(-3, "the calibration of antenna " + quoted(antenna) + " has no L2 values");
    if (context.format == Format::Json) return print_json_grids(context, asked, table);
    Listing listing(header);
    for (int f : frequencies_of(context, asked, table)) {
        const float *grid = frequency_grid(table, f);
        if (!grid) continue;
        for (int i = 0; i < rows; ++i) {
            std::vector<Cell> row = {Cell::text_of(frequency_name(f)),
                                     Cell::integer(table.elevationMin + i * table.elevationStep)};
            for (int j = 0; j < columns; ++j) row.push_back(Cell::number(grid[i * columns + j], 2));
            listing.add(row);
        }
    }
    Document document;
    document.add("phase-centre variations (mm)", listing);
    return print_document(context, document);
}

} // namespace

int16_t default_method(const std::string &antenna, std::string &chosenBy) {
    int16_t number = -1;
    if (read_number(antenna, ANT_ATTR_RINEX_METHOD, number) == 0) {
        chosenBy = "the antenna's RINEX method";
        return number;
    }
    AntMethod method;
    if (ant_GetAntennaMethod(antenna.c_str(), 0, &method) == 0) {
        chosenBy = "the antenna's first method";
        return 0;
    }
    chosenBy = "none defined";
    return -1;
}

int cmd_height(Context &context) {
    if (batch_requested(context)) return batch_height(context);
    std::string antenna;
    if (int status = resolve_antenna(context, antenna)) return status;
    if (context.arguments.empty()) return usage_error("missing HEIGHT");
    if (int status = no_more_arguments(context, 1)) return status;
    double height = 0.0;
    if (!parse_double(context.arguments[0], height))
        return usage_error("HEIGHT must be a number of metres, not " + quoted(context.arguments[0]));

    int16_t number = -1;
    std::string chosenBy = "--method";
    if (context.has("method")) {
        if (int status = parse_method_number(context, number)) return status;
    } else {
        number = default_method(antenna, chosenBy);
    }

    AntMethod method;
    std::memset(&method, 0, sizeof method);
    int status = ant_GetAntennaMethod(antenna.c_str(), number, &method);
    if (status == -6)
        return fail(status, "antenna " + quoted(antenna) + " has no measurement method " + std::to_string(number));
    if (status != 0) return fail_with_reason(status, "cannot read method " + std::to_string(number));

    const bool inverse = context.has("inverse");
    double result = 0.0;
    if (inverse) {
        status = ant_Uncorrect(height, &result, &method);
    } else {
        status = ant_CorrectAntHeightByName(height, &result, antenna.c_str(), number);
    }
    if (status == -7)
        return fail(status, "the measured height " + format_number(height, 4) + " m cannot be reduced with method " +
                                std::to_string(number) + " of " + quoted(antenna) +
                                (height < 0 ? ": it is negative" : ": the slant is shorter than the radius"));
    if (status != 0) return fail_with_reason(status, "cannot reduce the height");

    const bool vertical = method.radius == 0.0 && method.slantOffset == 0.0;
    Record record;
    record.add("antenna", Cell::text_of(antenna));
    record.add("method", Cell::integer(number));
    record.add("chosen by", Cell::text_of(chosenBy));
    record.add("kind", Cell::text_of(vertical ? "vertical" : "slant"));
    record.add("description", number < 0 ? Cell::missing() : Cell::text_of(field_text(method.description)));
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
    std::vector<int> asked;
    if (int status = parse_frequencies(context, asked)) return status;
    AntPhaseTable table;
    if (int status = load_calibration(antenna, table)) return status;

    Listing listing({"frequency", "north", "east", "up"});
    for (int f : frequencies_of(context, asked, table)) {
        double neu[3] = {0.0, 0.0, 0.0};
        const int status = ant_GetPhaseNominalNEUOffsetByName(neu, antenna.c_str(), static_cast<int8_t>(f));
        if (status != 0) return fail_with_reason(status, "cannot read the offset of " + quoted(antenna));
        listing.add({Cell::text_of(frequency_name(f)), Cell::number(neu[0], 5), Cell::number(neu[1], 5),
                     Cell::number(neu[2], 5)});
    }
    Document document;
    document.add("phase-centre offsets (m)", listing);
    return print_document(context, document);
}

int cmd_pcv(Context &context) {
    std::string antenna;
    if (int status = resolve_antenna(context, antenna)) return status;
    if (batch_requested(context)) {
        if (context.has("grid") || context.has("elev") || context.has("az"))
            return usage_error("requests from standard input take no --grid, --elev or --az");
        return batch_pcv(context, antenna);
    }
    if (int status = no_more_arguments(context)) return status;
    std::vector<int> asked;
    if (int status = parse_frequencies(context, asked)) return status;

    if (context.has("grid")) {
        if (context.has("elev") || context.has("az")) return usage_error("--grid takes no --elev or --az");
        return pcv_grid(context, antenna, asked);
    }
    if (!context.has("elev") || !context.has("az")) return usage_error("give --elev E and --az A, or --grid");
    double elevation = 0.0, azimuth = 0.0;
    if (!parse_double(context.value("elev"), elevation)) return usage_error("--elev takes degrees");
    if (!parse_double(context.value("az"), azimuth)) return usage_error("--az takes degrees");

    AntPhaseTable table;
    if (int status = load_calibration(antenna, table)) return status;
    const std::string outside = table.elevationStep > 0 ? direction_notice(table, elevation) : "";
    if (!outside.empty()) notice(outside);
    Listing listing({"frequency", "elevation", "azimuth", "variation"});
    for (int f : frequencies_of(context, asked, table)) {
        double correction = 0.0;
        const int status = ant_GetPhaseCorrectionByName(&correction, elevation, azimuth, antenna.c_str(),
                                                        static_cast<int8_t>(f));
        if (status != 0) return fail_with_reason(status, "cannot read the variation of " + quoted(antenna));
        listing.add({Cell::text_of(frequency_name(f)), Cell::number(elevation, 2), Cell::number(azimuth, 2),
                     Cell::number(correction, 6)});
    }
    Document document;
    document.add("phase-centre variation (m)", listing);
    return print_document(context, document);
}
