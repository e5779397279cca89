// Two calibrations compared: their offsets and their variations over the
// points of the grid they have in common, for 'gnssant diff' and the plot of
// a difference ('gnssant plot A --minus B').
#pragma once

#include <string>
#include <vector>

#include "frequencies.h"

#include "gnssant.h"
#include "svg_plot.h"

// One frequency of a calibration: its offsets and its variation grid.
struct FrequencyCopy {
    bool present = false;  // false: the calibration has no block for it
    float offset[3] = {};  // north, east, up in millimetres
    PolarGrid grid;        // no rows for a calibration of offsets only
};

// One antenna's calibration in one set, the frequencies asked for copied out
// of the library's cache (a change of the set empties the cache).
struct CalibrationCopy {
    std::string antenna;
    std::string model;  // the model of the set it was loaded in
    std::string file;   // its calibration file in that set
    bool hasGrid = false;
    std::vector<FrequencyCopy> frequencies;  // in the order asked for
};

// The grid of one frequency's values of a calibration with a variation grid.
PolarGrid polar_grid_of(const AntPhaseTable &table, const float *values);

// Loads the antenna's calibration in the set of `model` ("" the active set)
// and copies the frequencies asked for (codes, L1 or L2; not combinations).
// An exit status, with a message when it does not load.
int copy_calibration(const std::string &antenna, const std::string &model,
                     const std::vector<Frequency> &frequencies, CalibrationCopy &copy);

// The grid of a - b over the points both grids hold: the elevations that are
// rows of both and the azimuths that are columns of both (a grid without
// azimuth dependence holds every azimuth). No rows when they share no point.
PolarGrid grid_difference(const PolarGrid &a, const PolarGrid &b);

// The figures of a difference grid: how many points, the largest difference
// (by its size, with its sign) and where it lies, and the RMS; millimetres
// and degrees. The 360-degree column, which repeats azimuth 0, is counted once.
struct DifferenceFigures {
    int points = 0;
    double largest = 0.0, rms = 0.0;
    double elevation = 0.0, azimuth = 0.0;
    bool byAzimuth = false;  // false: the grids depend on no azimuth
};
DifferenceFigures difference_figures(const PolarGrid &difference);
