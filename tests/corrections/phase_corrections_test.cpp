// Nominal offsets and phase-centre variations from the real calibrations of
// igs05_excerpt.atx and extra_rcv.atx; expected values read off those files.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "corrections/calibration_fixture.h"

namespace {

using PhaseCorrections = CalibrationDatabase;

// The library returns metres while the expected values are kept in the millimetres of the
// calibration files, so each one is multiplied by this before it is compared.
constexpr double kMm = 1e-3;
// Grid values are single-precision millimetres.
constexpr double kTolerance = 1e-8;

// Gives the correction in metres, for L1 unless told otherwise. The value starts as NaN, so a call
// that reports success without storing anything still fails the caller's comparison, since NaN is
// near nothing.
double Correction(const char *antenna, double elevation, double azimuth, int8_t frequency = 1) {
    double value = std::numeric_limits<double>::quiet_NaN();
    // A fatal ASSERT cannot be used here because it returns without a value, so a wrong status is
    // recorded with its direction and the caller goes on to compare.
    EXPECT_EQ(ant_GetPhaseCorrectionByName(&value, elevation, azimuth, antenna, frequency), 0)
        << antenna << " " << elevation << " " << azimuth;
    return value;
}

// Compares all three components in metres, to within 1e-7 m, which is a ten-thousandth of a
// millimetre. The reduction by the RINEX method touches the up component alone: AOADMT on L1 gives
// 91.24 - 50.0 = 41.24 mm.
TEST_F(PhaseCorrections, NominalOffsetsInMetres) {
    struct Case {
        const char *antenna;
        int8_t frequency;
        double north, east, up;  // millimetres
    } cases[] = {
        {"TSADM", 1, 2.30, 3.14, 253.74},
        {"TSADM", 2, 0.70, 3.58, 283.66},
        // The RINEX method of AOADMT lies 50 mm above the reference point.
        {"AOADMT", 1, 0.60, -0.46, 91.24 - 50.0},
        {"AOADMT", 2, -0.10, -0.62, 120.06 - 50.0},
        {"TRMR8", 2, -0.92, -0.37, 73.39},
        {"HXCGX", 1, -0.03, 0.00, 210.06},
        {"HXCGX", 2, -0.04, -0.22, 216.89},
        {"OFFSONLY", 1, 1.5, -0.4, 62.3},
        {"OFFSONLY", 2, 0.0, 0.0, 0.0},  // no L2: zero, and no failure
    };
    for (const Case &c : cases) {
        // Filled with 9 so that the zeros expected of OFFSONLY on L2 must have been written by the
        // call.
        double neu[3] = {9, 9, 9};
        ASSERT_EQ(ant_GetPhaseNominalNEUOffsetByName(neu, c.antenna, c.frequency), 0) << c.antenna;
        EXPECT_NEAR(neu[0], c.north * kMm, 1e-7) << c.antenna;
        EXPECT_NEAR(neu[1], c.east * kMm, 1e-7) << c.antenna;
        EXPECT_NEAR(neu[2], c.up * kMm, 1e-7) << c.antenna;
    }
}

// Name, type number 102 and two-letter code lead to the same antenna, so the offsets have to be
// equal to the last bit, not just close. The code is given in lower case to show that its case
// does not matter.
TEST_F(PhaseCorrections, NominalOffsetByTypeAndCode) {
    double byType[3], byCode[3], byName[3];
    ASSERT_EQ(ant_GetPhaseNominalNEUOffsetByName(byName, "AOADMT", 2), 0);
    ASSERT_EQ(ant_GetPhaseNominalNEUOffsetByType(byType, 102, 2), 0);
    ASSERT_EQ(ant_GetPhaseNominalNEUOffsetByCode(byCode, "ao", 2), 0);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(byType[k], byName[k]);
        EXPECT_EQ(byCode[k], byName[k]);
    }
}

// Each failure has its own status, and the output is zeroed even when the call fails. Elements are
// set back to 9 before a check, because a zero left by the previous call would prove nothing.
TEST_F(PhaseCorrections, NominalOffsetFailures) {
    double neu[3] = {9, 9, 9};
    EXPECT_EQ(ant_GetPhaseNominalNEUOffsetByName(neu, "AOADMT", 0), ANT_E_ARGUMENT);
    EXPECT_EQ(neu[0], 0.0);
    neu[2] = 9;
    EXPECT_EQ(ant_GetPhaseNominalNEUOffsetByName(neu, "AOADMT", 3), ANT_E_ARGUMENT);
    EXPECT_EQ(neu[2], 0.0);
    // Three names fail in three ways that a caller can tell apart: no calibration for the antenna,
    // a calibration that cannot be loaded, and an antenna that is not known.
    EXPECT_EQ(ant_GetPhaseNominalNEUOffsetByName(neu, "NOFILE", 1), ANT_E_ABSENT);
    EXPECT_EQ(ant_GetPhaseNominalNEUOffsetByName(neu, "MISSINGFILE", 1), ANT_E_CALIBRATION);
    EXPECT_EQ(ant_GetPhaseNominalNEUOffsetByName(neu, "NO_SUCH_ANTENNA", 1), ANT_E_NO_ANTENNA);
    EXPECT_EQ(ant_GetPhaseNominalNEUOffsetByType(neu, 999, 1), ANT_E_NO_ANTENNA);
    EXPECT_EQ(ant_GetPhaseNominalNEUOffsetByCode(neu, "ZZ", 1), ANT_E_NO_ANTENNA);
    // The type is looked up before the frequency selector is examined.
    EXPECT_EQ(ant_GetPhaseNominalNEUOffsetByType(neu, 999, 7), ANT_E_NO_ANTENNA);
    // The same selector 7 with a known type gets past the lookup and is refused as an argument,
    // which together with the line above fixes the order of the two checks.
    EXPECT_EQ(ant_GetPhaseNominalNEUOffsetByType(neu, 102, 7), ANT_E_ARGUMENT);
    EXPECT_EQ(ant_GetPhaseNominalNEUOffsetByName(nullptr, "AOADMT", 1), ANT_E_ARGUMENT);
    EXPECT_EQ(ant_GetPhaseNominalNEUOffsetByName(neu, nullptr, 1), ANT_E_ARGUMENT);
    EXPECT_EQ(ant_GetPhaseNominalNEUOffsetByType(nullptr, 102, 1), ANT_E_ARGUMENT);
    EXPECT_EQ(ant_GetPhaseNominalNEUOffsetByCode(neu, nullptr, 1), ANT_E_ARGUMENT);
    EXPECT_EQ(ant_GetPhaseNominalNEUOffsetByCode(nullptr, "AO", 1), ANT_E_ARGUMENT);
    // This has to come last, since everything above needs the initialised library. The arguments
    // below are valid, so the state alone causes the failure, and the output is still zeroed.
    ant_Uninitialize();
    neu[0] = 9;
    EXPECT_EQ(ant_GetPhaseNominalNEUOffsetByName(neu, "AOADMT", 1), ANT_E_STATE);
    EXPECT_EQ(neu[0], 0.0);
    EXPECT_EQ(ant_GetPhaseNominalNEUOffsetByType(neu, 102, 1), ANT_E_STATE);
    EXPECT_EQ(ant_GetPhaseNominalNEUOffsetByCode(neu, "AO", 1), ANT_E_STATE);
}

// The grid has 5-degree steps both ways, so a direction halfway between points is the plain mean
// of its two or four neighbours. At elevation 42.5 and azimuth 2.5 the cells of rows 40 and 45 and
// columns 0 and 5 give -34.10 / 4 = -8.525 mm.
TEST_F(PhaseCorrections, AzimuthDependentGridPointsAndBetween) {
    struct Case {
        double elevation, azimuth;
        int8_t frequency;
        double millimetres;
    } cases[] = {
        // grid points of AOAD/M_T NONE (row of azimuth a, value at zenith 90 - e)
        {0.0, 0.0, 1, 14.25},
        {0.0, 5.0, 1, 14.33},
        {45.0, 0.0, 1, -8.63},
        {45.0, 10.0, 1, -8.59},
        {90.0, 200.0, 1, 0.00},
        {0.0, 0.0, 2, 9.51},
        {45.0, 5.0, 2, -5.13},
        // halfway along the azimuth, the elevation, and both
        {0.0, 2.5, 1, (14.25 + 14.33) / 2},
        {42.5, 0.0, 1, (-8.43 + -8.63) / 2},
        {42.5, 2.5, 1, (-8.43 + -8.42 + -8.63 + -8.62) / 4},
        // between 355 degrees and the 360-degree row of the file
        {0.0, 357.5, 1, (14.20 + 14.25) / 2},
        {0.0, 725.0, 1, 14.33},  // 725 is 5
        {0.0, -5.0, 1, 14.20},   // -5 is 355
        {0.0, -362.5, 1, (14.20 + 14.25) / 2},
        // elevations beyond the zenith and below the horizon
        {100.0, 0.0, 1, -1.01},   // 80 degrees
        {370.0, 0.0, 1, 4.48},    // 10 degrees
        {-100.0, 0.0, 1, 14.25},  // -80, clamped to the lowest row
        {-5.0, 5.0, 1, 14.33},
    };
    for (const auto &c : cases)
        EXPECT_NEAR(Correction("AOADMT", c.elevation, c.azimuth, c.frequency), c.millimetres * kMm,
                    kTolerance)
            << c.elevation << " " << c.azimuth << " L" << int(c.frequency);
}

// With a single column the azimuth takes no part, so 123 degrees and 0 degrees read the same
// values. Elevations below the lowest row take that row's value instead of an extrapolated one.
TEST_F(PhaseCorrections, ElevationOnlyGridIgnoresTheAzimuth) {
    // 3S-02-TSADM NONE: zenith 0 to 80, so elevations from 10 to 90.
    EXPECT_NEAR(Correction("TSADM", 45.0, 123.0), -5.00 * kMm, kTolerance);
    // Halfway between the rows of 45 and 40 degrees: (-5.00 - 4.54) / 2 = -4.77 mm.
    EXPECT_NEAR(Correction("TSADM", 42.5, 0.0), (-5.00 + -4.54) / 2 * kMm, kTolerance);
    EXPECT_NEAR(Correction("TSADM", 10.0, 0.0), 10.79 * kMm, kTolerance);
    EXPECT_NEAR(Correction("TSADM", 3.0, 0.0), 10.79 * kMm, kTolerance);  // clamped
    EXPECT_NEAR(Correction("TSADM", 90.0, 0.0), 0.0, kTolerance);
    EXPECT_NEAR(Correction("TSADM", 85.0, 0.0, 2), -0.03 * kMm, kTolerance);
}

// Takes the same lookup through other calibrations, both ANTEX files and the library's own tables,
// so that the result does not depend on the format a grid came from.
TEST_F(PhaseCorrections, OtherFilesAndTables) {
    EXPECT_NEAR(Correction("TRMR8", 0.0, 90.0), 2.67 * kMm, kTolerance);
    EXPECT_NEAR(Correction("HXCGX", 0.0, 2.5), (0.96 + 0.68) / 2 * kMm, kTolerance);
    EXPECT_NEAR(Correction("HXCGX", 0.0, 0.0, 2), 4.22 * kMm, kTolerance);
    // Phase table files: grid_90 holds 100 * block + 10 * row.
    EXPECT_NEAR(Correction("GRID90", 30.0, 180.0), 210.0 * kMm, kTolerance);
    // Halfway in both angles: elevation 15 lies between rows 0 and 1, and azimuth 315 between
    // block 3 and the 360-degree column that repeats block 0. That gives 305 and 5, with a mean of
    // 155 mm.
    EXPECT_NEAR(Correction("GRID90", 15.0, 315.0), (305.0 + 5.0) / 2 * kMm, kTolerance);
    // Elevation 47.5 falls midway between two 5-degree rows, and the azimuth of 10 is ignored
    // because the table has no azimuth steps.
    EXPECT_NEAR(Correction("NOAZI", 47.5, 10.0, 2), -10.5 * kMm, kTolerance);
}

// A calibration with offsets alone still answers with success and exactly 0.0 in every direction
// tried, so a caller can add the correction without asking whether a grid exists.
TEST_F(PhaseCorrections, TableWithoutGridOrWithoutL2) {
    for (double elevation : {-30.0, 0.0, 45.0, 90.0})
        for (double azimuth : {0.0, 123.0, 359.0}) {
            EXPECT_EQ(Correction("OFFSONLY", elevation, azimuth, 1), 0.0);
            EXPECT_EQ(Correction("OFFSONLY", elevation, azimuth, 2), 0.0);
        }
}

TEST_F(PhaseCorrections, GridWithoutL2GivesZeroForL2) {
    // An ANTEX calibration of L1 alone, lowered by a RINEX method 50 mm up:
    // the L2 up offset carries the reduction, yet L2 requests give 0.0.
    AntPhaseTable table{};
    // Reads the record directly, because the -50 in its L2 offset cannot be seen through the
    // offset calls, which give zero when hasL2 is 0.
    ASSERT_EQ(ant_ReadPhaseTable("L1ONLY", &table), 0);
    EXPECT_EQ(table.hasL2, 0);
    EXPECT_EQ(table.l2Grid, nullptr);
    EXPECT_FLOAT_EQ(table.l2NominalOffset[2], -50.0f);

    double neu[3] = {9, 9, 9};
    ASSERT_EQ(ant_GetPhaseNominalNEUOffsetByName(neu, "L1ONLY", 2), 0);
    for (double v : neu) EXPECT_EQ(v, 0.0);
    // L1 of the same table keeps its reduced offset, 62.30 - 50.0 = 12.30 mm up, so the zeros
    // above come from the missing L2 and not from a failed load.
    ASSERT_EQ(ant_GetPhaseNominalNEUOffsetByCode(neu, "l1", 1), 0);
    EXPECT_NEAR(neu[0], 1.00 * kMm, 1e-7);
    EXPECT_NEAR(neu[2], (62.30 - 50.0) * kMm, 1e-7);

    // The file's row of azimuth a holds 0.00, -1.20, -2.00 plus a / 100 for
    // zenith 0, 5, 10 (the 360-degree row repeats azimuth 0).
    struct Case {
        double elevation, azimuth, millimetres;
    } cases[] = {
        {80.0, 5.0, -1.95},
        {90.0, 355.0, 3.55},
        {90.0, 357.5, (3.55 + 0.00) / 2},
        {85.0, 0.0, -1.20},
    };
    // Elevation 80 is zenith 10, so azimuth 5 gives -2.00 + 0.05 = -1.95 mm. At 357.5 the
    // neighbours are 3.55 and the repeated 0.00, which gives 1.775 mm. Each direction is then
    // asked for on L2, where the result must be exactly zero.
    for (const Case &c : cases) {
        EXPECT_NEAR(Correction("L1ONLY", c.elevation, c.azimuth, 1), c.millimetres * kMm,
                    kTolerance)
            << c.elevation << " " << c.azimuth;
        EXPECT_EQ(Correction("L1ONLY", c.elevation, c.azimuth, 2), 0.0)
            << c.elevation << " " << c.azimuth;
    }
}

// The direction lies between grid points both ways, so the full interpolation runs. The three ways
// of naming the antenna must still agree bit for bit.
TEST_F(PhaseCorrections, ByTypeAndCode) {
    double byType = 0, byCode = 0;
    ASSERT_EQ(ant_GetPhaseCorrectionByType(&byType, 42.5, 2.5, 102, 1), 0);
    ASSERT_EQ(ant_GetPhaseCorrectionByCode(&byCode, 42.5, 2.5, "Ao", 1), 0);
    EXPECT_EQ(byType, Correction("AOADMT", 42.5, 2.5));
    EXPECT_EQ(byCode, byType);
}

// Follows the offset failures for the correction calls and adds directions that are not finite.
// The value is set back to 9 where its zeroing is to be shown for another cause.
TEST_F(PhaseCorrections, CorrectionFailures) {
    double value = 9;
    EXPECT_EQ(ant_GetPhaseCorrectionByName(&value, 45, 0, "AOADMT", 0), ANT_E_ARGUMENT);
    EXPECT_EQ(ant_GetPhaseCorrectionByName(&value, 45, 0, "AOADMT", 3), ANT_E_ARGUMENT);
    EXPECT_EQ(ant_GetPhaseCorrectionByName(&value, 45, 0, "NOFILE", 1), ANT_E_ABSENT);
    EXPECT_EQ(value, 0.0);
    value = 9;
    EXPECT_EQ(ant_GetPhaseCorrectionByName(&value, 45, 0, "ANNMB", 1), ANT_E_CALIBRATION);
    EXPECT_EQ(value, 0.0);
    EXPECT_EQ(ant_GetPhaseCorrectionByName(&value, 45, 0, "NO_SUCH_ANTENNA", 1), ANT_E_NO_ANTENNA);
    EXPECT_EQ(ant_GetPhaseCorrectionByType(&value, 45, 0, 999, 1), ANT_E_NO_ANTENNA);
    EXPECT_EQ(ant_GetPhaseCorrectionByCode(&value, 45, 0, "ZZ", 1), ANT_E_NO_ANTENNA);
    EXPECT_EQ(ant_GetPhaseCorrectionByName(nullptr, 45, 0, "AOADMT", 1), ANT_E_ARGUMENT);
    EXPECT_EQ(ant_GetPhaseCorrectionByName(&value, 45, 0, nullptr, 1), ANT_E_ARGUMENT);
    EXPECT_EQ(ant_GetPhaseCorrectionByType(nullptr, 45, 0, 102, 1), ANT_E_ARGUMENT);
    EXPECT_EQ(ant_GetPhaseCorrectionByCode(&value, 45, 0, nullptr, 1), ANT_E_ARGUMENT);
    // A direction that is not a number.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // An infinite angle cannot be reduced to a circle, as fmod of infinity is NaN, so it is
    // refused just as NaN is, before a row or column could be chosen from it.
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(ant_GetPhaseCorrectionByName(&value, nan, 0, "AOADMT", 1), ANT_E_ARGUMENT);
    EXPECT_EQ(ant_GetPhaseCorrectionByName(&value, 45, inf, "AOADMT", 1), ANT_E_ARGUMENT);
    EXPECT_EQ(value, 0.0);
    // Kept at the end for the same reason as in the offset test: the calls above need the
    // initialised library.
    ant_Uninitialize();
    EXPECT_EQ(ant_GetPhaseCorrectionByName(&value, 45, 0, "AOADMT", 1), ANT_E_STATE);
    EXPECT_EQ(ant_GetPhaseCorrectionByType(&value, 45, 0, 102, 1), ANT_E_STATE);
    EXPECT_EQ(ant_GetPhaseCorrectionByCode(&value, 45, 0, "AO", 1), ANT_E_STATE);
}

}  // namespace
