// Interpolation in a calibration grid: angle reduction, folding, clamping and
// bilinear weights, on grids whose values are known functions of the angles.
#include <gtest/gtest.h>

#include <vector>

#include "corrections/phase_interpolation.h"
#include "corrections/phase_table.h"

namespace {

// A grid whose value at (elevation e, azimuth a) is e + a / 1000, in millimetres,
// so that the bilinear interpolation reproduces it exactly between the points.
struct LinearGrid {
    LinearGrid(int16_t lowest, int16_t highest, int16_t step, int16_t azimuthStep) {
        table.elevationMin = lowest;
        table.elevationMax = highest;
        table.elevationStep = step;
        table.azimuthStep = azimuthStep;
        int rows = corr_PhaseTableRows(table), columns = corr_PhaseTableColumns(table);
        values.resize(static_cast<size_t>(rows) * columns);
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < columns; ++j)
                values[i * columns + j] =
                    static_cast<float>(lowest + i * step + j * azimuthStep / 1000.0);
    }
    // Metres, as the interpolation returns them.
    double At(double elevation, double azimuth) const {
        return corr_InterpolatePhaseVariation(table, values.data(), elevation, azimuth) * 1000.0;
    }
    AntPhaseTable table{};
    std::vector<float> values;
};

TEST(PhaseInterpolation, GridPointsAndMidpoints) {
    LinearGrid grid(-90, 90, 5, 5);
    struct Case {
        double elevation, azimuth, expected;
    } cases[] = {
        {10.0, 15.0, 10.015},   // a grid point
        {12.5, 15.0, 12.515},   // between two rows
        {10.0, 17.5, 10.0175},  // between two columns
        {12.5, 17.5, 12.5175},  // both
        {100.0, 0.0, 80.0},     // beyond the zenith: 80 on the far side
        {-100.0, 0.0, -80.0},  {370.0, 0.0, 10.0},
        {-370.0, 0.0, -10.0},  {190.0, 0.0, -10.0},  // 190 - 360 = -170, folded to -10
        {0.0, 725.0, 0.005},                         // 725 is 5
        {0.0, -90.0, 0.270},                         // a negative azimuth is brought into 0 to 360
        {0.0, 360.0, 0.0},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(grid.At(c.elevation, c.azimuth), c.expected, 1e-4)
            << c.elevation << " " << c.azimuth;
}

TEST(PhaseInterpolation, The360DegreeColumnRepeatsColumn0) {
    LinearGrid grid(0, 90, 5, 5);
    const int columns = corr_PhaseTableColumns(grid.table);
    for (int i = 0; i < corr_PhaseTableRows(grid.table); ++i)
        grid.values[i * columns + columns - 1] = grid.values[i * columns];
    // 357.5 lies halfway between the 355-degree values and the 0-degree values.
    EXPECT_NEAR(grid.At(20.0, 357.5), (20.355 + 20.0) / 2, 1e-4);
}

TEST(PhaseInterpolation, ClampsToTheGridWithoutExtrapolating) {
    LinearGrid grid(20, 60, 10, 0);
    EXPECT_NEAR(grid.At(5.0, 0.0), 20.0, 1e-5);
    EXPECT_NEAR(grid.At(-45.0, 0.0), 20.0, 1e-5);
    EXPECT_NEAR(grid.At(75.0, 0.0), 60.0, 1e-5);
    EXPECT_NEAR(grid.At(90.0, 300.0), 60.0, 1e-5);
    EXPECT_NEAR(grid.At(35.0, 77.0), 35.0, 1e-5);
}

TEST(PhaseInterpolation, OddStepsStayInsideTheGrid) {
    // Steps that do not divide the range: the bracketing rows and columns
    // are kept inside the grid (the sanitizers check the reads).
    LinearGrid elevation(0, 84, 7, 7);  // 13 rows, 52 columns (the last at 357)
    EXPECT_NEAR(elevation.At(84.0, 358.0), 84.357, 1e-3);
    EXPECT_NEAR(elevation.At(90.0, 359.9), 84.357, 1e-3);
    AntPhaseTable table{};
    table.elevationMin = 0;
    table.elevationMax = 90;
    table.elevationStep = 7;  // 90 is no multiple of 7: 13 rows, up to 84
    table.azimuthStep = 0;
    std::vector<float> values(corr_PhaseTableRows(table), 1.0f);
    EXPECT_NEAR(corr_InterpolatePhaseVariation(table, values.data(), 89.0, 0.0), 0.001, 1e-9);
}

TEST(PhaseInterpolation, TableWithoutGrid) {
    AntPhaseTable table{};
    float single = 0.0f;
    EXPECT_EQ(corr_InterpolatePhaseVariation(table, &single, 45.0, 10.0), 0.0);
    EXPECT_EQ(corr_InterpolatePhaseVariation(table, &single, -200.0, -10.0), 0.0);
}

}  // namespace
