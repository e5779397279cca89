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

}  // namespace

double corr_InterpolatePhaseVariation(const AntPhaseTable &table, const float *grid,
                                      double elevation, double azimuth) {
    double a = std::fmod(azimuth, 360.0);
    double e = std::fmod(elevation, 360.0);
    // A negative azimuth lies outside the grid: bring it into 0 to 360.
    if (a < 0.0) a += 360.0;

    // An elevation beyond the zenith maps to the matching one on the far side.
    if (std::fabs(e) > 180.0) e -= 360.0 * Sign(e);
    if (std::fabs(e) > 90.0) e = 180.0 * Sign(e) - e;

    const double minimum = table.elevationMin;
    const double maximum = table.elevationMax;
    if (e <= minimum) e = minimum;
    if (e >= maximum) e = maximum;

    const int step = table.elevationStep;
    const int azimuthStep = table.azimuthStep;

    int i0 = 0, i1 = 0;
    if (step > 0) {
        double q = (e - minimum) / step;
        i0 = static_cast<int>(std::floor(q));
        i1 = static_cast<int>(std::ceil(q));
    }
    const double e0 = minimum + static_cast<double>(step) * i0;
    const double e1 = minimum + static_cast<double>(step) * i1;

    int j0 = 0, j1 = 0;
    if (azimuthStep > 0) {
        double q = a / azimuthStep;
        j0 = static_cast<int>(std::floor(q));
        j1 = static_cast<int>(std::ceil(q));
    }
    const double a0 = static_cast<double>(azimuthStep) * j0;
    const double a1 = static_cast<double>(azimuthStep) * j1;

    // However odd the steps, no index leaves the grid.
    const int rows = corr_PhaseTableRows(table);
    const int columns = corr_PhaseTableColumns(table);
    i0 = Clamp(i0, 0, rows - 1);
    i1 = Clamp(i1, 0, rows - 1);
    j0 = Clamp(j0, 0, columns - 1);
    j1 = Clamp(j1, 0, columns - 1);
    auto v = [&](int i, int j) {
        return static_cast<double>(grid[static_cast<long>(i) * columns + j]) / 1000.0;
    };

    double p, q;
    if (a0 == a1) {
        p = v(i0, j0);
        q = v(i1, j0);
    } else {
        double t = (a - a0) / (a1 - a0);
        p = v(i0, j0) + t * (v(i0, j1) - v(i0, j0));
        q = v(i1, j0) + t * (v(i1, j1) - v(i1, j0));
    }
    if (e0 == e1) return p;
    return p + (e - e0) / (e1 - e0) * (q - p);
}
