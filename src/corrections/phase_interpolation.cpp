#include "corrections/phase_interpolation.h"

#include <cmath>

#include "corrections/phase_table.h"

namespace {

int Clamp(int value, int low, int high) {
    if (value < low) return low;
    if (value > high) return high;
    return value;
}

double Sign(double value) { return value >= 0.0 ? 1.0 : -1.0; }

// The rows (or columns) of a grid of `step` degrees from `origin` that bracket
// the angle `value`: the lower one is the highest whose angle is not above
// the value, the upper one the same when the value lies on it, else the next.
// The quotient by the step comes from its reciprocal and is corrected against
// the grid's own angles, which are exact in double precision. `weight`
// receives the weight of the upper one.
void Bracket(double value, double origin, double step, double reciprocal, int &lower, int &upper,
             double &weight) {
    if (step <= 0.0) {
        lower = upper = 0;
        weight = 0.0;
        return;
    }
    lower = static_cast<int>(std::floor((value - origin) * reciprocal));
    if (origin + step * (lower + 1) <= value) ++lower;
    if (origin + step * lower > value) --lower;
    const double below = origin + step * lower;
    upper = below == value ? lower : lower + 1;
    weight = (value - below) * reciprocal;
}

}  // namespace

void corr_SetGridShape(const AntPhaseTable &table, CorrGridShape *shape) {
    shape->elevationMin = table.elevationMin;
    shape->elevationMax = table.elevationMax;
    shape->elevationStep = table.elevationStep > 0 ? table.elevationStep : 0;
    shape->azimuthStep = table.azimuthStep > 0 ? table.azimuthStep : 0;
    shape->elevationReciprocal = table.elevationStep > 0 ? 1.0 / table.elevationStep : 0.0;
    shape->azimuthReciprocal = table.azimuthStep > 0 ? 1.0 / table.azimuthStep : 0.0;
    shape->rows = corr_PhaseTableRows(table);
    shape->columns = corr_PhaseTableColumns(table);
}

double corr_InterpolateOnGrid(const CorrGridShape &shape, const float *grid, double elevation,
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

    int i0, i1, j0, j1;
    double u, t;
    Bracket(e, shape.elevationMin, shape.elevationStep, shape.elevationReciprocal, i0, i1, u);
    Bracket(a, 0.0, shape.azimuthStep, shape.azimuthReciprocal, j0, j1, t);

    // However odd the steps, no index leaves the grid.
    const int columns = shape.columns;
    const bool sameRow = i0 == i1;
    const bool sameColumn = j0 == j1;
    i0 = Clamp(i0, 0, shape.rows - 1);
    i1 = Clamp(i1, 0, shape.rows - 1);
    j0 = Clamp(j0, 0, columns - 1);
    j1 = Clamp(j1, 0, columns - 1);
    const float *low = grid + static_cast<long>(i0) * columns;
    const float *high = grid + static_cast<long>(i1) * columns;

    double p, q;
    if (sameColumn) {
        p = static_cast<double>(low[j0]) / 1000.0;
        q = static_cast<double>(high[j0]) / 1000.0;
    } else {
        const double p0 = static_cast<double>(low[j0]) / 1000.0;
        const double q0 = static_cast<double>(high[j0]) / 1000.0;
        p = p0 + t * (static_cast<double>(low[j1]) / 1000.0 - p0);
        q = q0 + t * (static_cast<double>(high[j1]) / 1000.0 - q0);
    }
    if (sameRow) return p;
    return p + u * (q - p);
}

double corr_InterpolatePhaseVariation(const AntPhaseTable &table, const float *grid,
                                      double elevation, double azimuth) {
    CorrGridShape shape;
    corr_SetGridShape(table, &shape);
    return corr_InterpolateOnGrid(shape, grid, elevation, azimuth);
}
