// An antenna's calibration in the active set: loading it, and the variation
// grid it holds.
#pragma once

#include <string>

#include "gnssant.h"

// Loads the antenna's calibration in the active set. Returns an exit status,
// with a message that names the file or the missing key.
int load_calibration(const std::string &antenna, AntPhaseTable &table);

// load_calibration of a calibration that must have a variation grid: an exit
// status, with a message when it gives offsets only.
int load_variation_grid(const std::string &antenna, AntPhaseTable &table);

// The rows (elevations) and columns (azimuths; one without azimuth dependence)
// of a variation grid.
int grid_rows(const AntPhaseTable &table);
int grid_columns(const AntPhaseTable &table);

// When a direction lies outside the calibrated grid, the notice that says so
// and which value the library gives instead; "" inside it. The library folds
// an elevation beyond the zenith to the far side and clamps the result to the
// grid's elevations.
std::string direction_notice(const AntPhaseTable &table, double elevation);
