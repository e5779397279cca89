// The phase-centre variation of a calibration grid for one direction: the
// angles are reduced (elevations beyond the zenith fold back, azimuths come
// into 0 to 360 degrees), clamped to the grid, and the four neighbouring grid
// values are interpolated bilinearly.
#pragma once

#include "gnssant.h"

// The variation in metres for elevation `elevation` and azimuth `azimuth`
// (degrees) from `grid` (millimetres, laid out as the table's four 16-bit
// fields say). Every grid index is kept inside the grid. Both angles must be
// finite.
double corr_InterpolatePhaseVariation(const AntPhaseTable &table, const float *grid,
                                      double elevation, double azimuth);
