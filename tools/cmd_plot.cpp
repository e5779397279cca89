// plot: the phase-centre variation of one frequency as a polar SVG plot.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "antenna_selector.h"
#include "arguments.h"
#include "attribute_reads.h"
#include "calibration_difference.h"
#include "calibration_grid.h"
#include "commands.h"
#include "frequencies.h"
#include "phase_sets.h"
#include "report.h"
#include "svg_plot.h"
#include "words.h"

namespace {

// The antenna as a plot names it: its RINEX name (model and radome, and the
// serial number of an individual calibration) with the section name beside it.
std::string plot_name(const std::string &antenna) {
    std::string rinex, serial;
    read_text(antenna, ANT_ATTR_RINEX_NAME, rinex);
    read_text(antenna, ANT_ATTR_SERIAL_NUMBER, serial);
    const std::vector<std::string> words = split_words(rinex);
    if (words.empty()) return antenna;
    std::string name = joined(words, words.size());
    if (!serial.empty()) name += " #" + serial;
    return name + " (" + antenna + ")";
}

// The grid of A - B over the points both have, in place of A's; `file`
// names both calibration files. An exit status.
int subtract_calibration(const std::string &other, int frequency, PolarGrid &grid,
                         std::string &file) {
    CalibrationCopy copy;
    if (int status = copy_calibration(other, "", copy)) return status;
    if (!copy.hasGrid)
        return fail(ANT_E_CALIBRATION, "antenna " + quoted(other) +
                                           " has no variation grid: its calibration gives "
                                           "offsets only");
    const PolarGrid &theirs = copy.grids[frequency - 1];
    if (theirs.rows == 0)
        return fail(ANT_E_ABSENT,
                    "the calibration of antenna " + quoted(other) + " has no L2 values");
    grid = grid_difference(grid, theirs);
    if (grid.rows == 0) return fail(ANT_E_CALIBRATION, "the calibrations share no grid point");
    file += " minus " + copy.file;
    return 0;
}

}  // namespace

int cmd_plot(Context &context) {
    std::string antenna;
    if (int status = resolve_antenna(context, antenna)) return status;
    if (int status = no_more_arguments(context)) return status;
    if (!context.has("output") || context.value("output").empty())
        return usage_error("missing -o FILE.svg");
    std::vector<int> frequencies;
    if (int status = parse_frequencies(context, frequencies)) return status;
    const int frequency = context.has("freq") ? frequencies[0] : 1;

    AntPhaseTable table;
    if (int status = load_variation_grid(antenna, table)) return status;
    const float *values = frequency_grid(table, frequency);
    if (!values)
        return fail(ANT_E_ABSENT,
                    "the calibration of antenna " + quoted(antenna) + " has no L2 values");

    PolarGrid grid = polar_grid_of(table, values);

    std::string model;
    active_model(model);
    std::string file;
    read_text(antenna, ANT_ATTR_PHASE_FILE, file);
    std::string title =
        plot_name(antenna) + ": " + frequency_name(frequency) + " phase-centre variation";
    if (context.has("minus")) {
        if (int status = subtract_calibration(context.value("minus"), frequency, grid, file))
            return status;
        title = plot_name(antenna) + " minus " + plot_name(context.value("minus")) + ": " +
                frequency_name(frequency) + " phase-centre variation difference";
    }
    std::string subtitle =
        "model " + model + ", " + file + "; elevation " + std::to_string(grid.elevationMin) +
        " to " + std::to_string(grid.elevationMin + (grid.rows - 1) * grid.elevationStep) +
        " degrees, ";
    subtitle += grid.azimuthStep > 0
                    ? "azimuth step " + std::to_string(grid.azimuthStep) + " degrees"
                    : "no azimuth dependence";
    const std::string svg = polar_plot_svg(grid, title, subtitle);

    const std::string path = context.value("output");
    const bool toStdout = path == "-";
    std::FILE *out = toStdout ? stdout : std::fopen(path.c_str(), "w");
    if (!out) {
        std::fprintf(stderr, "gnssant: cannot write %s: %s\n", quoted(path).c_str(),
                     std::strerror(errno));
        return 1;
    }
    const bool written = std::fwrite(svg.data(), 1, svg.size(), out) == svg.size();
    const bool closed = toStdout ? std::fflush(out) == 0 : std::fclose(out) == 0;
    if (!written || !closed) {
        std::fprintf(stderr, "gnssant: cannot write %s\n", quoted(path).c_str());
        return 1;
    }
    if (toStdout) return 0;
    if (context.format == Format::Table) {
        std::printf("wrote %s: %s\n", path.c_str(), title.c_str());
        return 0;
    }
    Record record;
    record.add("file", Cell::text_of(path));
    record.add("title", Cell::text_of(title));
    record.add("frequency", Cell::text_of(frequency_name(frequency)));
    Document document;
    document.add("plot", record);
    return print_document(context, document);
}
