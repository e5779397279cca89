// The floor of the variation benchmarks: a bare bilinear interpolation in a
// calibration grid as a host would write it inline, with no library call, for
// directions already in range (elevation within the grid, azimuth 0 to 360).
#pragma once

#include "gnssant.h"

class BareGrid {
public:
    // The grid of a table (millimetres, rows by rising elevation, columns by
    // azimuth up to 360 degrees).
    BareGrid(const AntPhaseTable &table, const float *grid)
        : grid_(grid),
          minimum_(table.elevationMin),
          step_(table.elevationStep),
          azimuthStep_(table.azimuthStep > 0 ? table.azimuthStep : 360),
          rows_((table.elevationMax - table.elevationMin) / table.elevationStep + 1),
          columns_(table.azimuthStep > 0 ? 360 / table.azimuthStep + 1 : 1) {}

    // The variation in metres.
    double At(double elevation, double azimuth) const {
        double x = (elevation - minimum_) / step_;
        if (x < 0.0) x = 0.0;
        if (x > rows_ - 1) x = rows_ - 1;
        int i = static_cast<int>(x);
        if (i > rows_ - 2) i = rows_ - 2;
        const double u = x - i;
        int j = 0;
        double v = 0.0;
        if (columns_ > 1) {
            const double y = azimuth / azimuthStep_;
            j = static_cast<int>(y);
            if (j > columns_ - 2) j = columns_ - 2;
            v = y - j;
        }
        const float *cell = grid_ + i * columns_ + j;
        const int right = columns_ > 1 ? 1 : 0;
        const double low = cell[0] + v * (cell[right] - cell[0]);
        const double high = cell[columns_] + v * (cell[columns_ + right] - cell[columns_]);
        return (low + u * (high - low)) / 1000.0;
    }

private:
    const float *grid_;
    double minimum_;
    double step_;
    double azimuthStep_;
    int rows_;
    int columns_;
};
