// The phase-centre variation of a calibration grid for one direction: the
// angles are reduced (elevations beyond the zenith fold back, azimuths come
// into 0 to 360 degrees), clamped to the grid, and the four neighbouring grid
// values are interpolated bilinearly.
#pragma once

#include <cmath>
#include <cstdint>

#include "gnssant.h"

// What the interpolation needs of a grid, from the four 16-bit fields of its
// table, with the reciprocals of the steps, so that a direction already in
// range costs no division.
struct CorrGridShape {
    double elevationMin;
    double elevationMax;
    double elevationStep;        // 0 without a grid
    double azimuthStep;          // 0 without azimuth dependence
    double elevationReciprocal;  // 1 / elevationStep, 0 without a grid
    double azimuthReciprocal;    // 1 / azimuthStep, 0 without azimuth dependence
    int32_t rows;
    int32_t columns;
};

// The shape of the table's grids.
void corr_SetGridShape(const AntPhaseTable &table, CorrGridShape *shape);

// The variation in metres for elevation `elevation` and azimuth `azimuth`
// (degrees) from `grid` (millimetres, laid out as `shape` says). Every grid
// index is kept inside the grid. Both angles must be finite.
double corr_InterpolateOnGrid(const CorrGridShape &shape, const float *grid, double elevation,
                              double azimuth);

// The same from the grid's values in metres (`metres`, each the grid's value
// divided by 1000.0): the same results, without a division.
double corr_InterpolateOnMetres(const CorrGridShape &shape, const double *metres, double elevation,
                                double azimuth);

// corr_InterpolateOnMetres for `count` directions, into `values`.
void corr_InterpolateDirections(const CorrGridShape &shape, const double *metres,
                                const double *elevations, const double *azimuths, int32_t count,
                                double *values);

// corr_InterpolateOnGrid with the shape taken from the table's four 16-bit
// fields.
double corr_InterpolatePhaseVariation(const AntPhaseTable &table, const float *grid,
                                      double elevation, double azimuth);
