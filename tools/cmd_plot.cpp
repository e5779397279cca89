// plot: the phase-centre variation of one frequency as a polar SVG plot.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "antenna_selector.h"
#include "arguments.h"
#include "attribute_reads.h"
#include "calibration_grid.h"
#include "commands.h"
#include "frequencies.h"
#include "phase_sets.h"
#include "report.h"
#include "svg_plot.h"

int cmd_plot(Context &context) {
    std::string antenna;
    if (int status = resolve_antenna(context, antenna)) return status;
    if (int status = no_more_arguments(context)) return status;
    if (!context.has("output") || context.value("output").empty())
        return usage_error("missing -o FILE.svg");
    std::vector<Frequency> frequencies;
    if (int status = parse_frequencies(context, frequencies)) return status;
    const Frequency frequency = frequencies[0];  // L1 unless --freq names one
    if (frequency.name.compare(0, 3, "IF:") == 0)
        return usage_error(
            "a plot is of one frequency: give --freq one code, not the "
            "combination " +
            quoted(frequency.name));

    AntPhaseTable table;
    if (int status = load_variation_grid(antenna, table)) return status;
    AntFrequencyTable block;
    const int status = ant_ReadFrequencyTable(antenna.c_str(), frequency.selector.c_str(), &block);
    if (status != ANT_OK) return frequency_failure(antenna, frequency, status);
    const float *values = block.grid;

    PolarGrid grid;
    grid.elevationMin = table.elevationMin;
    grid.elevationStep = table.elevationStep;
    grid.azimuthStep = table.azimuthStep;
    grid.rows = grid_rows(table);
    grid.columns = grid_columns(table);
    grid.values.assign(values, values + static_cast<size_t>(grid.rows) * grid.columns);

    std::string model;
    active_model(model);
    std::string file;
    read_text(antenna, ANT_ATTR_PHASE_FILE, file);
    const std::string title = antenna + ": " + frequency.name + " phase-centre variation";
    std::string subtitle = "model " + model + ", " + file + "; elevation " +
                           std::to_string(table.elevationMin) + " to " +
                           std::to_string(table.elevationMax) + " degrees, ";
    subtitle += table.azimuthStep > 0
                    ? "azimuth step " + std::to_string(table.azimuthStep) + " degrees"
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
    record.add("frequency", Cell::text_of(frequency.name));
    Document document;
    document.add("plot", record);
    return print_document(context, document);
}
