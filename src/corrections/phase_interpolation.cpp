/*
 * Evaluates grid directions through the one shared Interpolate template, varying only how an
 * element is fetched: float millimetres are divided by 1000 at each fetch, prepared metres are
 * read as they stand.
 */
#include "corrections/phase_interpolation.h"

#include <cmath>

#include "corrections/phase_table.h"

void corr_SetGridShape(const AntPhaseTable &table, CorrGridShape *shape) {
    shape->elevationMin = table.elevationMin;
    shape->elevationMax = table.elevationMax;
    // A step of zero or below becomes 0 with reciprocal 0, which Bracket treats as a single row or
    // column; a step of 5 gives the reciprocal 0.2.
    shape->elevationStep = table.elevationStep > 0 ? table.elevationStep : 0;
    shape->azimuthStep = table.azimuthStep > 0 ? table.azimuthStep : 0;
    shape->elevationReciprocal = table.elevationStep > 0 ? 1.0 / table.elevationStep : 0.0;
    shape->azimuthReciprocal = table.azimuthStep > 0 ? 1.0 / table.azimuthStep : 0.0;
    shape->rows = corr_PhaseTableRows(table);
    shape->columns = corr_PhaseTableColumns(table);
}

double corr_InterpolateOnGrid(const CorrGridShape &shape, const float *grid, double elevation,
                              double azimuth) {
    return corr_detail::Interpolate(
        shape, [grid](long k) { return static_cast<double>(grid[k]) / 1000.0; }, elevation,
        azimuth);
}

void corr_InterpolateDirections(const CorrGridShape &shape, const double *metres,
                                const double *elevations, const double *azimuths, int32_t count,
                                double *values) {
    // Each direction is computed independently; a count of zero or less writes nothing.
    for (int32_t k = 0; k < count; ++k)
        values[k] = corr_detail::Interpolate(
            shape, [metres](long n) { return metres[n]; }, elevations[k], azimuths[k]);
}

double corr_InterpolatePhaseVariation(const AntPhaseTable &table, const float *grid,
                                      double elevation, double azimuth) {
    // The shape is rebuilt on every call, so many directions on one table are cheaper with a shape
    // set once.
    CorrGridShape shape;
    corr_SetGridShape(table, &shape);
    return corr_InterpolateOnGrid(shape, grid, elevation, azimuth);
}
