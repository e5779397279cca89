// The functions of every calibrated frequency: frequency selectors, the
// line-of-sight correction against its formula, the ionosphere-free
// combination against its formula, the array forms against the single ones,
// and what each gives on failure.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "corrections/calibration_fixture.h"
#include "gnssant.h"

namespace {

const double kPi = 3.14159265358979323846;

// Each helper wraps one call of the interface, checks that it returned ANT_OK and hands back the
// value, so a test can use it inside a formula. The checks are EXPECT and not ASSERT, because a
// fatal assertion returns without a value and so cannot stand in a function that returns one. A
// failed call is therefore reported, and the test goes on with whatever the call left.
class Frequencies : public CalibrationDatabase {
protected:
    static std::vector<double> Offset(const char *antenna, const char *frequency) {
        // The result starts at 99, far from a real offset in metres, so a call that reported
        // success without writing would show up in the comparison that follows.
        std::vector<double> neu(3, 99.0);
        EXPECT_EQ(ant_GetFrequencyOffsetByName(neu.data(), antenna, frequency), ANT_OK)
            << frequency;
        return neu;
    }
    static double Variation(const char *antenna, const char *frequency, double e, double a) {
        double value = 99.0;
        EXPECT_EQ(ant_GetFrequencyVariationByName(&value, e, a, antenna, frequency), ANT_OK)
            << frequency;
        return value;
    }
    static double LineOfSight(const char *antenna, const char *frequency, double e, double a) {
        double value = 99.0;
        EXPECT_EQ(ant_GetLineOfSightCorrectionByName(&value, e, a, antenna, frequency), ANT_OK)
            << frequency;
        return value;
    }
    static double Carrier(const char *code) {
        double hertz = 0.0;
        EXPECT_EQ(ant_GetCarrierFrequency(code, &hertz), ANT_OK) << code;
        return hertz;
    }
};

// The direction towards the satellite in north, east, up, written out.
void Towards(double elevation, double azimuth, double unit[3]) {
    // The interface takes degrees, std::cos and std::sin take radians.
    const double e = elevation * kPi / 180.0, a = azimuth * kPi / 180.0;
    // Azimuth is counted from north towards east: at elevation 0 and azimuth 90 the vector is (0,
    // 1, 0). At elevation 30 and azimuth 45 it is about (0.612, 0.612, 0.5).
    unit[0] = std::cos(e) * std::cos(a);
    unit[1] = std::cos(e) * std::sin(a);
    unit[2] = std::sin(e);
}

TEST_F(Frequencies, TheLineOfSightCorrectionIsMinusTheOffsetAlongTheLineOfSightPlusTheVariation) {
    // The directions take in the zenith, the horizon and all four quadrants, so a swapped sine and
    // cosine or a wrong sign of north or east cannot cancel out in every row.
    struct Direction {
        const char *where;
        double elevation, azimuth;
    } directions[] = {
        {"zenith", 90.0, 0.0},       {"horizon north", 0.0, 0.0},
        {"horizon east", 0.0, 90.0}, {"north-east", 30.0, 45.0},
        {"south-east", 45.0, 135.0}, {"south-west", 60.0, 225.0},
        {"north-west", 15.0, 315.0}, {"just off the zenith", 89.5, 200.0},
        {"low south", 5.0, 180.0},
    };
    for (const char *code : {"G01", "G02", "E05", "C07", "R04"}) {
        // The offset does not depend on the direction, so it is fetched once for each code. The
        // variation is asked for again in each direction.
        const std::vector<double> pco = Offset("TRM57971", code);
        for (const Direction &d : directions) {
            SCOPED_TRACE(std::string(code) + " " + d.where);
            double e[3];
            Towards(d.elevation, d.azimuth, e);
            // The offset is projected on the unit vector to the satellite and subtracted, while
            // the variation is added with its own sign. With an up offset of 0.064 m alone,
            // elevation 30 would give -0.064 * 0.5 = -0.032 m.
            const double expected = -(pco[0] * e[0] + pco[1] * e[1] + pco[2] * e[2]) +
                                    Variation("TRM57971", code, d.elevation, d.azimuth);
            EXPECT_NEAR(LineOfSight("TRM57971", code, d.elevation, d.azimuth), expected, 1e-12);
        }
    }
    // At the zenith the up offset lowers the range: 64.24 mm on G01, whose
    // variation there is 0.
    EXPECT_NEAR(LineOfSight("TRM57971", "G01", 90.0, 0.0), -0.06424, 1e-8);
}

TEST_F(Frequencies, TheIonosphereFreeCombinationOfTheCarriers) {
    // Both codes of a pair belong to one satellite system but have different carriers, so the
    // divisor of the combination is not zero.
    struct Pair {
        const char *first, *second;
    } pairs[] = {{"G01", "G02"}, {"E01", "E05"}, {"G01", "G05"}, {"C02", "C06"}, {"R01", "R02"}};
    for (const Pair &pair : pairs) {
        const std::string selector = std::string("IF:") + pair.first + "+" + pair.second;
        SCOPED_TRACE(selector);
        // The carriers come from the library and not from constants here. The test thus ties the
        // combination to the frequencies that the interface itself reports, which
        // CarrierFrequencies checks against numbers.
        const double f1 = Carrier(pair.first), f2 = Carrier(pair.second);
        auto combined = [&](double x1, double x2) {
            // The weights differ by exactly 1. For G01 and G02 the carriers are as 77 to 60, so
            // the weights are 5929/2329 = 2.546 and 3600/2329 = 1.546, and a value common to both
            // signals comes out unchanged.
            return (f1 * f1 * x1 - f2 * f2 * x2) / (f1 * f1 - f2 * f2);
        };
        const std::vector<double> a = Offset("TRM57971", pair.first);
        const std::vector<double> b = Offset("TRM57971", pair.second);
        const std::vector<double> neu = Offset("TRM57971", selector.c_str());
        // The combination is applied to north, east and up separately, with the same weights.
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(neu[k], combined(a[k], b[k]), 1e-12);
        for (double elevation : {7.5, 44.0, 81.2}) {
            EXPECT_NEAR(Variation("TRM57971", selector.c_str(), elevation, 123.4),
                        combined(Variation("TRM57971", pair.first, elevation, 123.4),
                                 Variation("TRM57971", pair.second, elevation, 123.4)),
                        1e-12);
            // The correction is linear in the offset and the variation, so combining two finished
            // corrections must equal the correction made from the combined offset and variation.
            EXPECT_NEAR(LineOfSight("TRM57971", selector.c_str(), elevation, 321.0),
                        combined(LineOfSight("TRM57971", pair.first, elevation, 321.0),
                                 LineOfSight("TRM57971", pair.second, elevation, 321.0)),
                        1e-12);
        }
    }
    // L1 and L2 of the interface are G01 and G02 here; blanks and case do not matter.
    EXPECT_EQ(Offset("TRM57971", "IF:L1+L2"), Offset("TRM57971", "IF:G01+G02"));
    // Compared exactly, since another spelling of the same selector must lead to the same
    // calculation.
    EXPECT_EQ(Offset("TRM57971", " if: g01 + g02 "), Offset("TRM57971", "IF:G01+G02"));
}

TEST_F(Frequencies, CarrierFrequencies) {
    // This local type hides the fixture's function of the same name inside the test, which is why
    // the calls below are written with this->.
    struct Carrier {
        const char *code;
        double megahertz;
    } carriers[] = {{"G01", 1575.42}, {"G02", 1227.60},  {"G05", 1176.45}, {"R01", 1602.0},
                    {"R02", 1246.0},  {"R04", 1600.995}, {"R06", 1248.06}, {"E01", 1575.42},
                    {"E05", 1176.45}, {"E06", 1278.75},  {"E07", 1207.14}, {"E08", 1191.795},
                    {"C01", 1575.42}, {"C02", 1561.098}, {"C05", 1176.45}, {"C06", 1268.52},
                    {"C07", 1207.14}, {"C08", 1191.795}, {"J01", 1575.42}, {"J02", 1227.60},
                    {"J05", 1176.45}, {"J06", 1278.75},  {"S01", 1575.42}, {"S05", 1176.45},
                    {"I05", 1176.45}, {"I09", 2492.028}};
    // The table is in megahertz and the interface answers in hertz. The tolerance of a thousandth
    // of a hertz leaves room only for the rounding of the product.
    for (const Carrier &c : carriers) EXPECT_NEAR(this->Carrier(c.code), c.megahertz * 1e6, 1e-3);
    EXPECT_EQ(this->Carrier("e05"), this->Carrier("E05"));
    ant_Uninitialize();  // works uninitialised
    // L1 and IF:G01+G02 are good selectors for an offset or a variation but are refused here,
    // where only a single code is taken. G1 and G011 have one character too few and one too many.
    for (const char *other : {"G03", "L1", "IF:G01+G02", "G1", "G011", "", "X01"}) {
        double hertz = 5.0;
        EXPECT_EQ(ant_GetCarrierFrequency(other, &hertz), ANT_E_ARGUMENT) << other;
        // A refused code also clears the result: the 5.0 set before the call must not survive.
        EXPECT_EQ(hertz, 0.0);
    }
    double hertz = 0.0;
    // A good code still succeeds after the refusals, with the library uninitialised.
    EXPECT_EQ(ant_GetCarrierFrequency("G01", &hertz), ANT_OK);
}

TEST_F(Frequencies, TheArrayFormsGiveWhatTheSingleFormsGive) {
    std::vector<double> elevations, azimuths;
    for (int k = 0; k < 2000; ++k) {
        // 7919 shares no factor with 1300, so the remainders run through all 1300 values in
        // scattered order before they repeat. The elevations cover -20.0 to 109.9 in steps of 0.1;
        // k = 1 gives 119 / 10 - 20 = -8.1.
        elevations.push_back(-20.0 + (k * 7919 % 1300) / 10.0);  // beyond both ends too
        // Azimuths fall between -400.0 and 799.9, so more than a full turn is exceeded on both
        // sides; k = 1 gives 8729 / 10 - 400 = 472.9. The products stay below 2^31 for k under
        // 2000.
        azimuths.push_back(-400.0 + (k * 104729 % 12000) / 10.0);
    }
    const int32_t count = static_cast<int32_t>(elevations.size());
    for (const char *frequency : {"G01", "E05", "L2", "IF:G01+G02"}) {
        SCOPED_TRACE(frequency);
        std::vector<double> variations(elevations.size(), 9.0), corrections(elevations.size(), 9.0);
        ASSERT_EQ(ant_GetFrequencyVariationsByName(variations.data(), elevations.data(),
                                                   azimuths.data(), count, "TRM57971", frequency),
                  ANT_OK);
        // The code tm and the type 401 used below name the same antenna as TRM57971, so this test
        // also compares the three ways to name an antenna in the array calls.
        ASSERT_EQ(ant_GetLineOfSightCorrectionsByCode(corrections.data(), elevations.data(),
                                                      azimuths.data(), count, "tm", frequency),
                  ANT_OK);
        std::vector<double> byType(elevations.size(), 9.0);
        ASSERT_EQ(ant_GetFrequencyVariationsByType(byType.data(), elevations.data(),
                                                   azimuths.data(), count, 401, frequency),
                  ANT_OK);
        EXPECT_EQ(byType, variations);
        for (size_t k = 0; k < elevations.size(); ++k) {
            // Exact equality: the array form may not differ from the single form even by rounding.
            // ASSERT stops at the first differing direction, where EXPECT could print thousands of
            // lines.
            ASSERT_EQ(variations[k], Variation("TRM57971", frequency, elevations[k], azimuths[k]))
                << k;
            ASSERT_EQ(corrections[k],
                      LineOfSight("TRM57971", frequency, elevations[k], azimuths[k]))
                << k;
        }
    }
    // The L1 and L2 of the interface, whole grids of directions.
    for (int frequency : {1, 2}) {
        std::vector<double> values(elevations.size());
        ASSERT_EQ(
            ant_GetFrequencyVariationsByName(values.data(), elevations.data(), azimuths.data(),
                                             count, "AOADMT", frequency == 1 ? "L1" : "L2"),
            ANT_OK);
        for (size_t k = 0; k < elevations.size(); ++k) {
            double old = 0.0;
            // The call that takes the frequency as the number 1 or 2 must give the same bits as
            // the selectors L1 and L2, also for directions beyond the usual ranges.
            ASSERT_EQ(ant_GetPhaseCorrectionByName(&old, elevations[k], azimuths[k], "AOADMT",
                                                   static_cast<int8_t>(frequency)),
                      ANT_OK);
            ASSERT_EQ(values[k], old) << k;
        }
    }
    // No direction at all.
    double none = 0.0;
    // A count of zero is a success, while the -1 in WhatEachFailureGivesAndLeaves is an argument
    // error.
    EXPECT_EQ(ant_GetFrequencyVariationsByName(&none, &none, &none, 0, "TRM57971", "G01"), ANT_OK);
}

TEST_F(Frequencies, TheSameByNameTypeAndCode) {
    double byName[3], byType[3], byCode[3];
    ASSERT_EQ(ant_GetFrequencyOffsetByName(byName, "GALILEO", "E05"), ANT_OK);
    ASSERT_EQ(ant_GetFrequencyOffsetByType(byType, 402, "E05"), ANT_OK);
    // The code is given in small letters here and in capitals below; both must find the antenna.
    ASSERT_EQ(ant_GetFrequencyOffsetByCode(byCode, "ga", "E05"), ANT_OK);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(byType[k], byName[k]);
        EXPECT_EQ(byCode[k], byName[k]);
    }
    double name = 0, type = 0, code = 0;
    ASSERT_EQ(ant_GetLineOfSightCorrectionByName(&name, 33.0, 66.0, "GALILEO", "E01"), ANT_OK);
    ASSERT_EQ(ant_GetLineOfSightCorrectionByType(&type, 33.0, 66.0, 402, "E01"), ANT_OK);
    ASSERT_EQ(ant_GetLineOfSightCorrectionByCode(&code, 33.0, 66.0, "GA", "E01"), ANT_OK);
    EXPECT_EQ(type, name);
    EXPECT_EQ(code, name);
    // type and code are used again for the variation, so their comparison with the line-of-sight
    // value has to come before this call.
    ASSERT_EQ(ant_GetFrequencyVariationByType(&type, 33.0, 66.0, 402, "E01"), ANT_OK);
    ASSERT_EQ(ant_GetFrequencyVariationByCode(&code, 33.0, 66.0, "GA", "E01"), ANT_OK);
    EXPECT_EQ(type, Variation("GALILEO", "E01", 33.0, 66.0));
    EXPECT_EQ(code, type);
}

TEST_F(Frequencies, TheCodesOfEachKindOfCalibration) {
    struct Case {
        const char *antenna;
        const char *codes;
        int count;
    } cases[] = {
        {"GALILEO", "E01 E05", 2}, {"HXCGX", "G01 G02 R01 R02", 4},  // GPS and GLONASS blocks
        {"ASH699L1", "G01", 1},                                      // single-frequency
        {"GRID90", "G01 G02", 2},                                    // a phase table file with L2
        {"OFFSONLY", "G01", 1},                                      // offsets only, without L2
    };
    for (const Case &c : cases) {
        // The caller provides the buffer, and ANT_FREQUENCY_LIST_SIZE is the size to give it. The
        // count starts at -1, which no list can have, so an unwritten count is noticed.
        char codes[ANT_FREQUENCY_LIST_SIZE];
        int32_t count = -1;
        ASSERT_EQ(ant_GetCalibratedFrequencies(c.antenna, codes, &count), ANT_OK) << c.antenna;
        // The list is in the order shown, with single blanks between the codes and none at the
        // end.
        EXPECT_STREQ(codes, c.codes);
        EXPECT_EQ(count, c.count);
    }
    // A phase table file's L1 and L2 serve as G01 and G02.
    AntPhaseTable table{};
    ASSERT_EQ(ant_ReadPhaseTable("GRID90", &table), ANT_OK);
    const std::vector<double> g02 = Offset("GRID90", "G02");
    // The phase table keeps offsets in millimetres and the frequency functions answer in metres,
    // hence the division. Index 2 is the up component.
    EXPECT_NEAR(g02[2], table.l2NominalOffset[2] / 1000.0, 1e-12);
    double old = 0;
    ASSERT_EQ(ant_GetPhaseCorrectionByName(&old, 15.0, 315.0, "GRID90", 2), ANT_OK);
    // G02 must read the same L2 values as the older call with frequency 2, so the two are compared
    // exactly.
    EXPECT_EQ(Variation("GRID90", "G02", 15.0, 315.0), old);
    // Offsets only: no variation anywhere.
    EXPECT_EQ(Variation("OFFSONLY", "G01", 45.0, 45.0), 0.0);
}

TEST_F(Frequencies, WhatEachFailureGivesAndLeaves) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each row has one reason to fail. A combination needs two different carriers: G01 and E01 are
    // both at 1575.42 MHz, so the divisor f1 * f1 - f2 * f2 would be 0. A well-formed selector
    // that the antenna has no block for is ANT_E_ABSENT, not an argument error.
    struct Case {
        const char *why;
        const char *antenna;
        const char *frequency;
        double elevation;
        int status;
    } cases[] = {
        {"no such code", "TRM57971", "G03", 45, ANT_E_ARGUMENT},
        {"not a selector", "TRM57971", "L5", 45, ANT_E_ARGUMENT},
        {"empty", "TRM57971", "", 45, ANT_E_ARGUMENT},
        {"a signal with itself", "TRM57971", "IF:G01+g01", 45, ANT_E_ARGUMENT},
        {"one carrier", "TRM57971", "IF:G01+E01", 45, ANT_E_ARGUMENT},
        {"L1 and G01 are one block", "TRM57971", "IF:L1+G01", 45, ANT_E_ARGUMENT},
        {"half a combination", "TRM57971", "IF:G01", 45, ANT_E_ARGUMENT},
        {"trailing text", "TRM57971", "G01 G02", 45, ANT_E_ARGUMENT},
        {"a code the antenna lacks", "GALILEO", "G01", 45, ANT_E_ABSENT},
        {"no L2", "ASH699L1", "L2", 45, ANT_E_ABSENT},
        {"not a number", "TRM57971", "G01", nan, ANT_E_ARGUMENT},
        {"no such antenna", "NO_SUCH_ANTENNA", "G01", 45, ANT_E_NO_ANTENNA},
        {"no calibration file", "NOFILE", "G01", 45, ANT_E_ABSENT},
        {"a file that does not load", "ANNMB", "G01", 45, ANT_E_CALIBRATION},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // The 9.0 is set again before each call, so that every zero found afterwards was written
        // by the call just made.
        double value = 9.0;
        EXPECT_EQ(ant_GetFrequencyVariationByName(&value, c.elevation, 0.0, c.antenna, c.frequency),
                  c.status);
        EXPECT_EQ(value, 0.0);
        value = 9.0;
        EXPECT_EQ(
            ant_GetLineOfSightCorrectionByName(&value, c.elevation, 0.0, c.antenna, c.frequency),
            c.status);
        EXPECT_EQ(value, 0.0);
        std::vector<double> values(3, 9.0);
        // Only the middle direction takes the value of the row. With NaN there, the good
        // directions 10 and 30 must come back as 0 too: one bad element fails the whole array.
        const double elevations[3] = {10.0, c.elevation, 30.0}, azimuths[3] = {0, 0, 0};
        EXPECT_EQ(ant_GetFrequencyVariationsByName(values.data(), elevations, azimuths, 3,
                                                   c.antenna, c.frequency),
                  c.status);
        EXPECT_EQ(values, std::vector<double>(3, 0.0));
        // The offset takes no direction, so the row whose only fault is its elevation would
        // succeed in the call below.
        if (std::isnan(c.elevation)) continue;
        double neu[3] = {9, 9, 9};
        EXPECT_EQ(ant_GetFrequencyOffsetByName(neu, c.antenna, c.frequency), c.status);
        for (double v : neu) EXPECT_EQ(v, 0.0);
    }
    double value = 9.0;
    double neu[3] = {9, 9, 9};
    EXPECT_EQ(ant_GetFrequencyOffsetByType(neu, 999, "G01"), ANT_E_NO_ANTENNA);
    // One variable serves as result, elevation and azimuth, which is enough for a count of 1.
    EXPECT_EQ(ant_GetFrequencyVariationsByCode(&value, &value, &value, 1, "ZZ", "G01"),
              ANT_E_NO_ANTENNA);
    // A negative count, checked with the selector before the state.
    EXPECT_EQ(ant_GetFrequencyVariationsByName(&value, &value, &value, -1, "TRM57971", "G01"),
              ANT_E_ARGUMENT);
    // The buffer and the count start with old content to show that a failure leaves an empty list
    // and a count of 0.
    char codes[ANT_FREQUENCY_LIST_SIZE] = "junk";
    int32_t count = 7;
    EXPECT_EQ(ant_GetCalibratedFrequencies("NOFILE", codes, &count), ANT_E_ABSENT);
    EXPECT_STREQ(codes, "");
    EXPECT_EQ(count, 0);
    ant_Uninitialize();
    // These checks stay last because the session is gone after ant_Uninitialize. A good selector
    // now gives ANT_E_STATE, while the unknown G03 still gives ANT_E_ARGUMENT, so the selector is
    // judged before the state.
    EXPECT_EQ(ant_GetFrequencyVariationByName(&value, 45.0, 0.0, "TRM57971", "G01"), ANT_E_STATE);
    EXPECT_EQ(ant_GetFrequencyVariationByName(&value, 45.0, 0.0, "TRM57971", "G03"),
              ANT_E_ARGUMENT);
}

}  // namespace
