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

namespace corr_detail {

inline int Clamp(int value, int low, int high) {
    if (value < low) return low;
    if (value > high) return high;
    return value;
}

inline double Sign(double value) { return value >= 0.0 ? 1.0 : -1.0; }

// The rows (or columns) of a grid of `step` degrees from `origin` that bracket
// the angle `value`, which is not below the origin: the lower one is the
// highest whose angle is not above the value, the upper one the same when
// the value lies on it (`on` set), else the next. The quotient by the step
// comes from its reciprocal and is corrected against the grid's own angles,
// which are exact in double precision. `weight` receives the weight of the
// upper one.
inline void Bracket(double value, double origin, double step, double reciprocal, int &lower,
                    bool &on, double &weight) {
    if (step <= 0.0) {
        lower = 0;
        on = true;
        weight = 0.0;
        return;
    }
    lower = static_cast<int>((value - origin) * reciprocal);
    double below = origin + step * lower;
    if (below > value) {
        --lower;
        below -= step;
    } else if (below + step <= value) {
        ++lower;
        below += step;
    }
    on = below == value;
    weight = (value - below) * reciprocal;
}

// The bilinear interpolation of a direction, with `value(k)` the value in
// metres of element k of the grid.
template <class Value>
inline double Interpolate(const CorrGridShape &shape, Value value, double elevation,
                          double azimuth) {
    double a = azimuth;
    double e = elevation;
    // A direction in range needs no reduction: the remainders below would
    // give it back unchanged.
    if (!(a >= 0.0 && a < 360.0)) {
        a = std::fmod(a, 360.0);
        // A negative azimuth lies outside the grid: bring it into 0 to 360.
        if (a < 0.0) a += 360.0;
    }
    if (!(e >= -90.0 && e <= 90.0)) {
        e = std::fmod(e, 360.0);
        // An elevation beyond the zenith maps to the matching one on the far side.
        if (std::fabs(e) > 180.0) e -= 360.0 * Sign(e);
        if (std::fabs(e) > 90.0) e = 180.0 * Sign(e) - e;
    }

    if (e <= shape.elevationMin) e = shape.elevationMin;
    if (e >= shape.elevationMax) e = shape.elevationMax;

    int i0, j0;
    bool sameRow, sameColumn;
    double u, t;
    Bracket(e, shape.elevationMin, shape.elevationStep, shape.elevationReciprocal, i0, sameRow, u);
    Bracket(a, 0.0, shape.azimuthStep, shape.azimuthReciprocal, j0, sameColumn, t);
    const int i1 = sameRow ? i0 : i0 + 1;
    const int j1 = sameColumn ? j0 : j0 + 1;

    // However odd the steps, no index leaves the grid.
    const long columns = shape.columns;
    const long low = Clamp(i0, 0, shape.rows - 1) * columns;
    const long high = Clamp(i1, 0, shape.rows - 1) * columns;
    const long left = Clamp(j0, 0, shape.columns - 1);
    const long right = Clamp(j1, 0, shape.columns - 1);

    double p, q;
    if (sameColumn) {
        p = value(low + left);
        q = value(high + left);
    } else {
        const double p0 = value(low + left);
        const double q0 = value(high + left);
        p = p0 + t * (value(low + right) - p0);
        q = q0 + t * (value(high + right) - q0);
    }
    if (sameRow) return p;
    return p + u * (q - p);
}

}  // namespace corr_detail

// The same from the grid's values in metres (`metres`, each the grid's value
// divided by 1000.0): the same results, without a division. Inline: the
// interpolation of one direction is the work of the correction queries.
inline double corr_InterpolateOnMetres(const CorrGridShape &shape, const double *metres,
                                       double elevation, double azimuth) {
    return corr_detail::Interpolate(
        shape, [metres](long k) { return metres[k]; }, elevation, azimuth);
}

// corr_InterpolateOnMetres for `count` directions, into `values`.
void corr_InterpolateDirections(const CorrGridShape &shape, const double *metres,
                                const double *elevations, const double *azimuths, int32_t count,
                                double *values);

// corr_InterpolateOnGrid with the shape taken from the table's four 16-bit
// fields.
double corr_InterpolatePhaseVariation(const AntPhaseTable &table, const float *grid,
                                      double elevation, double azimuth);
