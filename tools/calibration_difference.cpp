/*
 * Copies an antenna's calibration out of the library, subtracts two grids at the points both hold,
 * and sums the difference up as an RMS and a largest value. Only the copying talks to the library
 * and depends on its active model; the later steps work on plain values. Grids are stored row by
 * row, a row for each elevation and a column for each azimuth, or a single column when the azimuth
 * step is 0.
 */
#include "calibration_difference.h"

#include <cmath>
#include <cstdlib>

#include "attribute_reads.h"
#include "calibration_grid.h"
#include "phase_sets.h"

namespace {

int gcd(int a, int b) { return b == 0 ? std::abs(a) : gcd(b, a % b); }
// Divides first to keep the product small: 10 and 15 give 10 / 5 * 15 = 30. Two zeros would divide
// by zero, so callers pass steps above 0.
int lcm(int a, int b) { return a / gcd(a, b) * b; }

// The first value of both progressions lo + k * step at or above `from`, or
// `past` when there is none below it.
int first_common(int loA, int stepA, int loB, int stepB, int from, int past) {
    // From 2, the progressions 0 by 5 and 2 by 3 first meet at 5; 0 by 2 and 1 by 2 never meet,
    // which gives `past`.
    for (int v = from; v < past; ++v)
        if ((v - loA) % stepA == 0 && (v - loB) % stepB == 0) return v;
    return past;
}

// The grid's value at a point it holds.
float value_at(const PolarGrid &grid, int elevation, int azimuth) {
    // The point must be on the grid, as the division would silently round others down. From
    // elevation 0 with steps of 5 and 73 columns, elevation 10 and azimuth 30 are row 2, column 6,
    // index 152.
    const int row = (elevation - grid.elevationMin) / grid.elevationStep;
    const int column = grid.azimuthStep > 0 ? azimuth / grid.azimuthStep : 0;
    return grid.values[static_cast<size_t>(row) * grid.columns + column];
}

int elevation_max(const PolarGrid &grid) {
    return grid.elevationMin + (grid.rows - 1) * grid.elevationStep;
}

}  // namespace

PolarGrid polar_grid_of(const AntPhaseTable &table, const float *values) {
    PolarGrid grid;
    grid.elevationMin = table.elevationMin;
    grid.elevationStep = table.elevationStep;
    grid.azimuthStep = table.azimuthStep;
    grid.rows = grid_rows(table);
    grid.columns = grid_columns(table);
    grid.values.assign(values, values + static_cast<size_t>(grid.rows) * grid.columns);
    return grid;
}

int copy_calibration(const std::string &antenna, const std::string &model,
                     const std::vector<Frequency> &frequencies, CalibrationCopy &copy) {
    // Nothing of an earlier use stays in the copy, but after a failure it may be filled in part.
    copy = CalibrationCopy();
    if (!model.empty())
        if (int status = select_model(model)) return status;
    AntPhaseTable table;
    if (int status = load_calibration(antenna, table)) return status;
    copy.antenna = antenna;
    active_model(copy.model);
    read_text(antenna, ANT_ATTR_PHASE_FILE, copy.file);
    // polar_grid_of divides the range into rows, so it is called only for a usable elevation
    // range; an azimuth step of 0 is allowed.
    copy.hasGrid = table.elevationStep > 0 && table.elevationMax >= table.elevationMin &&
                   table.azimuthStep >= 0;
    for (const Frequency &frequency : frequencies) {
        FrequencyCopy one;
        AntFrequencyTable block;
        const int status =
            ant_ReadFrequencyTable(antenna.c_str(), frequency.selector.c_str(), &block);
        if (status == ANT_OK) {
            one.present = true;
            for (int k = 0; k < 3; ++k) one.offset[k] = block.offset[k];
            if (copy.hasGrid && block.grid) one.grid = polar_grid_of(table, block.grid);
        } else if (status != ANT_E_ABSENT) {
            return frequency_failure(antenna, frequency, status);
        }
        // An absent frequency is no failure and still takes its place, so entry k belongs to
        // frequencies[k].
        copy.frequencies.push_back(std::move(one));
    }
    return 0;
}

PolarGrid grid_difference(const PolarGrid &a, const PolarGrid &b) {
    PolarGrid out;
    if (a.rows <= 0 || b.rows <= 0 || a.elevationStep <= 0 || b.elevationStep <= 0) return out;
    out.elevationStep = lcm(a.elevationStep, b.elevationStep);
    const int top = std::min(elevation_max(a), elevation_max(b));
    out.elevationMin =
        first_common(a.elevationMin, a.elevationStep, b.elevationMin, b.elevationStep,
                     std::max(a.elevationMin, b.elevationMin), top + 1);
    // first_common gave top + 1: the ranges do not overlap or share no elevation.
    if (out.elevationMin > top) return PolarGrid();
    out.rows = (top - out.elevationMin) / out.elevationStep + 1;

    const bool byA = a.azimuthStep > 0, byB = b.azimuthStep > 0;
    // When only one grid has azimuths its step is used, and the single column of the other serves
    // every azimuth.
    out.azimuthStep = byA && byB ? lcm(a.azimuthStep, b.azimuthStep)
                                 : (byA ? a.azimuthStep : (byB ? b.azimuthStep : 0));
    // The azimuths below 360, then the 360-degree column again as azimuth 0.
    const int azimuths = out.azimuthStep > 0 ? (359 / out.azimuthStep) + 1 : 1;
    out.columns = out.azimuthStep > 0 ? azimuths + 1 : 1;
    out.values.assign(static_cast<size_t>(out.rows) * out.columns, 0.0f);
    for (int i = 0; i < out.rows; ++i) {
        const int elevation = out.elevationMin + i * out.elevationStep;
        for (int j = 0; j < out.columns; ++j) {
            // With a step of 5 there are 72 azimuths and 73 columns; column 72 wraps to azimuth 0,
            // so the 360-degree columns of the inputs are not read.
            const int azimuth = out.azimuthStep > 0 ? (j % azimuths) * out.azimuthStep : 0;
            out.values[static_cast<size_t>(i) * out.columns + j] =
                value_at(a, elevation, azimuth) - value_at(b, elevation, azimuth);
        }
    }
    return out;
}

DifferenceFigures difference_figures(const PolarGrid &difference) {
    DifferenceFigures figures;
    figures.byAzimuth = difference.azimuthStep > 0;
    // Leaves out the repeated 360-degree column, which would count azimuth 0 twice in the RMS.
    const int columns = figures.byAzimuth ? difference.columns - 1 : difference.columns;
    double squares = 0.0;
    for (int i = 0; i < difference.rows; ++i)
        for (int j = 0; j < columns; ++j) {
            const double d = difference.values[static_cast<size_t>(i) * difference.columns + j];
            squares += d * d;
            // The first point is taken even if its difference is 0, so the place reported is a
            // real one. Among equals the first stays, and the sign is kept: 1 and -3 give -3.
            if (figures.points == 0 || std::fabs(d) > std::fabs(figures.largest)) {
                figures.largest = d;
                figures.elevation = difference.elevationMin + i * difference.elevationStep;
                figures.azimuth = j * difference.azimuthStep;
            }
            ++figures.points;
        }
    if (figures.points > 0) figures.rms = std::sqrt(squares / figures.points);
    return figures;
}
