// Interpolation in a calibration grid: angle reduction, folding, clamping and
// bilinear weights, on grids whose values are known functions of the angles.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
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

// The arithmetic of the interpolation as it was before the reciprocals of the
// steps were kept with the table, kept here as the reference: remainders,
// quotients and each value divided by 1000 at every call. With `reciprocal`
// set, the two weights are taken as products with the reciprocals of the
// steps, as the library takes them now, and nothing else changes.
double Reference(const AntPhaseTable &table, const float *grid, double elevation, double azimuth,
                 bool reciprocal) {
    auto sign = [](double value) { return value >= 0.0 ? 1.0 : -1.0; };
    auto clamp = [](int value, int low, int high) {
        return value < low ? low : (value > high ? high : value);
    };
    double a = std::fmod(azimuth, 360.0);
    double e = std::fmod(elevation, 360.0);
    if (a < 0.0) a += 360.0;
    if (std::fabs(e) > 180.0) e -= 360.0 * sign(e);
    if (std::fabs(e) > 90.0) e = 180.0 * sign(e) - e;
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
    const int rows = corr_PhaseTableRows(table);
    const int columns = corr_PhaseTableColumns(table);
    i0 = clamp(i0, 0, rows - 1);
    i1 = clamp(i1, 0, rows - 1);
    j0 = clamp(j0, 0, columns - 1);
    j1 = clamp(j1, 0, columns - 1);
    auto v = [&](int i, int j) {
        return static_cast<double>(grid[static_cast<long>(i) * columns + j]) / 1000.0;
    };
    double p, q;
    if (a0 == a1) {
        p = v(i0, j0);
        q = v(i1, j0);
    } else {
        const double t = reciprocal ? (a - a0) * (1.0 / azimuthStep) : (a - a0) / (a1 - a0);
        p = v(i0, j0) + t * (v(i0, j1) - v(i0, j0));
        q = v(i1, j0) + t * (v(i1, j1) - v(i1, j0));
    }
    if (e0 == e1) return p;
    const double u = reciprocal ? (e - e0) * (1.0 / step) : (e - e0) / (e1 - e0);
    return p + u * (q - p);
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Whether double arithmetic is carried out in double precision. In the 80-bit
// registers of the x87 unit (32-bit x86 without SSE2) a value kept in memory
// and one kept in a register part in their last bits, and so do the old and
// the new arithmetic by more than their weights: there they are held to agree
// within a few units in the last place of the grid's values.
#if defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD != 0
constexpr bool kExactDoubles = false;
#else
constexpr bool kExactDoubles = true;
#endif

bool Agree(double a, double b, double largest) {
    return kExactDoubles ? SameBits(a, b) : std::fabs(a - b) <= 64 * std::ldexp(largest, -52);
}

// A dense table of directions over grids of several steps, in range and out
// of it: the values are those of the old arithmetic bit for bit, except where
// a weight, now a product with the reciprocal of the step, differs from the
// quotient in its last bit; every such value is the old formula's with that
// weight, bit for bit, and lies within a few units in the last place of the
// grid's values.
TEST(PhaseInterpolation, TheOldArithmeticBitForBit) {
    struct Shape {
        int16_t lowest, highest, step, azimuthStep;
    } shapes[] = {{0, 90, 5, 5}, {-90, 90, 5, 5}, {10, 90, 5, 0}, {0, 84, 7, 7}, {0, 90, 3, 15}};
    long differing = 0, total = 0;
    for (const Shape &shape : shapes) {
        AntPhaseTable table{};
        table.elevationMin = shape.lowest;
        table.elevationMax = shape.highest;
        table.elevationStep = shape.step;
        table.azimuthStep = shape.azimuthStep;
        const int rows = corr_PhaseTableRows(table), columns = corr_PhaseTableColumns(table);
        std::vector<float> grid(static_cast<size_t>(rows) * columns);
        for (size_t k = 0; k < grid.size(); ++k)
            grid[k] = static_cast<float>(std::sin(0.37 * static_cast<double>(k)) * 7.3);
        std::vector<double> metres(grid.size());
        double largest = 0.0;
        for (size_t k = 0; k < grid.size(); ++k) {
            metres[k] = grid[k] / 1000.0;
            largest = std::fmax(largest, std::fabs(metres[k]));
        }
        CorrGridShape fast;
        corr_SetGridShape(table, &fast);
        for (int de = -1200; de <= 2000; de += 3) {
            for (int da = -4000; da <= 8000; da += 29) {
                const double elevation = de / 10.0, azimuth = da / 10.0;
                const double old = Reference(table, grid.data(), elevation, azimuth, false);
                const double now =
                    corr_InterpolateOnMetres(fast, metres.data(), elevation, azimuth);
                ++total;
                ASSERT_TRUE(Agree(
                    now, corr_InterpolateOnGrid(fast, grid.data(), elevation, azimuth), largest));
                if (SameBits(now, old)) continue;
                ++differing;
                const double explained = Reference(table, grid.data(), elevation, azimuth, true);
                ASSERT_TRUE(Agree(now, kExactDoubles ? explained : old, largest))
                    << elevation << " " << azimuth << ": " << now << " " << old;
                // A weight off by one unit in its last place moves the value
                // by that much of a difference of two grid values.
                ASSERT_LE(std::fabs(now - old), (kExactDoubles ? 4 : 64) * std::ldexp(largest, -52))
                    << elevation << " " << azimuth;
            }
        }
    }
    // Grid points and directions on a row or a column take no weight at all:
    // there the old values hold bit for bit.
    EXPECT_LT(differing, total);
    std::printf("%ld of %ld values differ from the old arithmetic in their last bits\n", differing,
                total);
}

TEST(PhaseInterpolation, GridPointsAreTheOldValuesBitForBit) {
    LinearGrid grid(0, 90, 5, 5);
    CorrGridShape shape;
    corr_SetGridShape(grid.table, &shape);
    for (int e = 0; e <= 90; e += 5)
        for (int a = 0; a <= 360; a += 5)
            EXPECT_TRUE(SameBits(corr_InterpolateOnGrid(shape, grid.values.data(), e, a),
                                 Reference(grid.table, grid.values.data(), e, a, false)))
                << e << " " << a;
}

}  // namespace
