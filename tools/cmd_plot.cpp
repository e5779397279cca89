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
    // The RINEX name pads the model with blanks up to the radome, so it is taken apart into words
    // and joined again for a title. An antenna without a RINEX name is called by its section name
    // alone.
    const std::vector<std::string> words = split_words(rinex);
    if (words.empty()) return antenna;
    std::string name = joined(words, words.size());
    if (!serial.empty()) name += " #" + serial;
    return name + " (" + antenna + ")";
}

// The grid of A - B over the points both have, in place of A's; `file`
// names both calibration files. An exit status.
int subtract_calibration(const std::string &other, const Frequency &frequency, PolarGrid &grid,
                         std::string &file) {
    // The steps that can fail come first, and `file` is extended only on success. `grid` is
    // already replaced when the test for shared points fails, so a caller must not use it after a
    // nonzero status.
    CalibrationCopy copy;
    if (int status = copy_calibration(other, "", {frequency}, copy)) return status;
    if (!copy.hasGrid)
        return fail(ANT_E_CALIBRATION, "antenna " + quoted(other) +
                                           " has no variation grid: its calibration gives "
                                           "offsets only");
    // One frequency was asked for, so its copy is element 0. It can be marked as not present, or
    // have a grid without rows; both are reported as an absent frequency.
    const FrequencyCopy &theirs = copy.frequencies[0];
    if (!theirs.present || theirs.grid.rows == 0)
        return frequency_failure(other, frequency, ANT_E_ABSENT);
    grid = grid_difference(grid, theirs.grid);
    if (grid.rows == 0) return fail(ANT_E_CALIBRATION, "the calibrations share no grid point");
    file += " minus " + copy.file;
    return 0;
}

}  // namespace

// Everything is read, computed and drawn before the output is opened. A wrong antenna, frequency
// or --minus therefore leaves an existing output file as it was.
int cmd_plot(Context &context) {
    std::string antenna;
    if (int status = resolve_antenna(context, antenna)) return status;
    if (int status = no_more_arguments(context)) return status;
    // An empty file name is treated like a missing option; "-" passes and means standard output.
    if (!context.has("output") || context.value("output").empty())
        return usage_error("missing -o FILE.svg");
    std::vector<Frequency> frequencies;
    if (int status = parse_frequencies(context, frequencies)) return status;
    const Frequency frequency = frequencies[0];  // L1 unless --freq names one
    // compare() cuts the range to the length of the name, so a name shorter than three characters,
    // such as "L1", is simply unequal.
    if (frequency.name.compare(0, 3, "IF:") == 0)
        return usage_error(
            "a plot is of one frequency: give --freq one code, not the "
            "combination " +
            quoted(frequency.name));

    // The plot needs two reads: this table is passed on for the layout of the grid, and the block
    // below holds the values of the chosen frequency.
    AntPhaseTable table;
    if (int status = load_variation_grid(antenna, table)) return status;
    AntFrequencyTable block;
    const int read = ant_ReadFrequencyTable(antenna.c_str(), frequency.selector.c_str(), &block);
    if (read != ANT_OK) return frequency_failure(antenna, frequency, read);
    // This points into `block`, which has to stay in scope while polar_grid_of reads the values.
    const float *values = block.grid;

    PolarGrid grid = polar_grid_of(table, values);

    std::string model;
    active_model(model);
    std::string file;
    read_text(antenna, ANT_ATTR_PHASE_FILE, file);
    std::string title = plot_name(antenna) + ": " + frequency.name + " phase-centre variation";
    // Runs after the grid and `file` hold the first antenna's data, because the subtraction
    // changes both in place. The title is replaced only once that has succeeded.
    if (context.has("minus")) {
        if (int status = subtract_calibration(context.value("minus"), frequency, grid, file))
            return status;
        title = plot_name(antenna) + " minus " + plot_name(context.value("minus")) + ": " +
                frequency.name + " phase-centre variation difference";
    }
    // The range comes from the grid as it is now, so after --minus it covers the shared points.
    // The last elevation is derived from the row count: from 0 with 19 rows and step 5 it is 0 +
    // 18 * 5 = 90.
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
    // Mode "w" empties an existing file at once, which is why the SVG is complete before this
    // line.
    std::FILE *out = toStdout ? stdout : std::fopen(path.c_str(), "w");
    if (!out) {
        std::fprintf(stderr, "gnssant: cannot write %s: %s\n", quoted(path).c_str(),
                     std::strerror(errno));
        return 1;
    }
    const bool written = std::fwrite(svg.data(), 1, svg.size(), out) == svg.size();
    // Buffered output may fail only when it is flushed, so this result counts as much as that of
    // fwrite. The file is closed even after a short write, while standard output is flushed and
    // left open.
    const bool closed = toStdout ? std::fflush(out) == 0 : std::fclose(out) == 0;
    if (!written || !closed) {
        std::fprintf(stderr, "gnssant: cannot write %s\n", quoted(path).c_str());
        return 1;
    }
    // With "-" the SVG itself is on standard output, and a report after it would spoil the file.
    if (toStdout) return 0;
    if (context.format == Format::Table) {
        std::printf("wrote %s: %s\n", path.c_str(), title.c_str());
        return 0;
    }
    Record record;
    record.add("file", Cell::text_of(path));
    record.add("title", Cell::text_of(title));
    record.add("frequency", Cell::text_of(frequency.name));
    Document document;
    document.add("plot", record);
    return print_document(context, document);
}
