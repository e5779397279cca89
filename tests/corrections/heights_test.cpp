// Reading measurement methods and the reduction of measured antenna heights.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "corrections/heights.h"
#include "database/catalogue_fixture.h"
#include "database/methods.h"
#include "gnssant.h"
#include "support/method_record.h"

namespace {

class Heights : public ::testing::Test {
protected:
    CatalogueSession session{CatalogueData("heights")};
};

TEST_F(Heights, ReadsMethodsWithTheirDescriptions) {
    ASSERT_EQ(session.status(), 0);
    AntMethod method;
    ASSERT_EQ(ant_GetAntennaMethod("HGT", 1, &method), 0);
    EXPECT_EQ(method.radius, 0.25);
    EXPECT_EQ(method.verticalOffset, 0.125);
    EXPECT_EQ(method.slantOffset, 0.0);
    EXPECT_STREQ(method.description, "Slant, q is zero at 0.25");

    ASSERT_EQ(ant_GetAntennaMethod("hgt", 7, &method), 0);  // sections ignore case
    EXPECT_STREQ(method.description, "  padded and quoted  ");

    ASSERT_EQ(ant_GetAntennaMethod("HGT", 6, &method), 0);  // quotes that do not pair
    EXPECT_STREQ(method.description, "'mixed quotes\"");

    ASSERT_EQ(ant_GetAntennaMethod("HGT", 9, &method), 0);  // atof of each field
    EXPECT_EQ(method.radius, 0.0);
    EXPECT_EQ(method.verticalOffset, 0.5);
    EXPECT_EQ(method.slantOffset, -0.25);
    EXPECT_STREQ(method.description, "plain");
}

TEST_F(Heights, LongDescriptionIsCutToEightyCharacters) {
    AntMethod method;
    ASSERT_EQ(ant_GetAntennaMethod("HGT", 8, &method), 0);
    EXPECT_EQ(std::strlen(method.description), 80u);
    EXPECT_EQ(std::string(method.description),
              std::string("This description is far longer than the eighty characters that "
                          "a method record can hold")
                  .substr(0, 80));
}

TEST_F(Heights, MalformedAndUndefinedMethods) {
    AntMethod method;
    // Three numbers and a third comma with nothing after it: the lengths stay stored.
    EXPECT_EQ(ant_GetAntennaMethod("HGT", 3, &method), ANT_E_METHOD);
    EXPECT_EQ(method.radius, 0.1);
    EXPECT_EQ(method.verticalOffset, 0.2);
    EXPECT_EQ(method.slantOffset, 0.3);
    EXPECT_STREQ(method.description, "");
    // A missing third comma: the lengths before it are stored.
    EXPECT_EQ(ant_GetAntennaMethod("HGT", 4, &method), ANT_E_METHOD);
    EXPECT_EQ(method.radius, 0.1);
    EXPECT_EQ(method.verticalOffset, 0.0);
    EXPECT_EQ(ant_GetAntennaMethod("HGT", 5, &method), ANT_E_METHOD);   // "none"
    EXPECT_EQ(ant_GetAntennaMethod("HGT", 10, &method), ANT_E_METHOD);  // missing
    EXPECT_EQ(ant_GetAntennaMethod("NOPE", 0, &method), ANT_E_NO_ANTENNA);
    // Method -1: the cleared record, for an existing antenna only.
    method.radius = 9.0;
    EXPECT_EQ(ant_GetAntennaMethod("HGT", -1, &method), 0);
    EXPECT_EQ(method.radius, 0.0);
    EXPECT_EQ(ant_GetAntennaMethod("NOPE", -1, &method), ANT_E_NO_ANTENNA);
}

TEST_F(Heights, ReductionByName) {
    struct Case {
        double measured;
        int16_t method;
        int status;
        double result;
    } cases[] = {
        {1.5, 0, 0, 1.625},        // vertical, v = 0.125
        {-1.0, 0, 0, -0.875},      // vertical: the sign is not tested
        {0.25, 1, 0, 0.125},       // r = 0.25: q = 0 is accepted
        {0.125, 1, -7, 0.125},     // q < 0
        {-1.0, 2, -7, -1.0},       // negative measured height
        {1.0, 2, 0, 0.8 + 0.125},  // r = 0.6: sqrt(1 - 0.36)
        {-2.0, -1, 0, -2.0},       // no method
        {2.0, 7, 0, std::sqrt(2.05 * 2.05 - 0.01) + 0.02},
        {1e200, 2, -7, 1e200},  // the square overflows
    };
    for (const Case &c : cases) {
        double result = 99.0;
        EXPECT_EQ(ant_CorrectAntHeightByName(c.measured, &result, "HGT", c.method), c.status)
            << c.measured << " method " << c.method;
        EXPECT_NEAR(result, c.result, 1e-12) << c.measured << " method " << c.method;
    }
}

TEST_F(Heights, FailedMethodReadLeavesTheResultAsTheCallerHadIt) {
    double result = 99.0;
    EXPECT_EQ(ant_CorrectAntHeightByName(1.0, &result, "HGT", 3), ANT_E_METHOD);
    EXPECT_EQ(ant_CorrectAntHeightByName(1.0, &result, "NOPE", 0), ANT_E_NO_ANTENNA);
    EXPECT_EQ(ant_CorrectAntHeightByType(1.0, &result, 1, 5), ANT_E_METHOD);
    EXPECT_EQ(ant_CorrectAntHeightByCode(1.0, &result, "hg", 10), ANT_E_METHOD);
    EXPECT_EQ(result, 99.0);
}

TEST_F(Heights, ReductionByTypeAndCode) {
    double result = 0.0;
    EXPECT_EQ(ant_CorrectAntHeightByType(1.5, &result, 1, 0), 0);
    EXPECT_DOUBLE_EQ(result, 1.625);
    EXPECT_EQ(ant_CorrectAntHeightByCode(0.25, &result, "hG", 1), 0);  // codes ignore case
    EXPECT_DOUBLE_EQ(result, 0.125);
    // Unknown type or code: the measured height comes back with -5.
    EXPECT_EQ(ant_CorrectAntHeightByType(1.5, &result, 2, 0), ANT_E_NO_ANTENNA);
    EXPECT_EQ(result, 1.5);
    EXPECT_EQ(ant_CorrectAntHeightByCode(2.5, &result, "XX", 0), ANT_E_NO_ANTENNA);
    EXPECT_EQ(result, 2.5);
}

// ant_Correct reduces a negative height as long as its inverse gives it back:
// with the slant offset added it must not be below zero (-1.0 with r = 0.6
// would reduce to 0.925, which ant_Uncorrect turns into 1.0).
TEST(HostMethod, CorrectRefusesWhatItsInverseCannotGiveBack) {
    const AntMethod wide = Method(0.6, 0.125, 0.0);
    double result = 0.0;
    EXPECT_EQ(ant_Correct(-1.0, &result, &wide), ANT_E_HEIGHT);
    EXPECT_EQ(result, -1.0);
    EXPECT_EQ(ant_Correct(0.5, &result, &wide), ANT_E_HEIGHT);  // slant shorter than the radius
    EXPECT_EQ(result, 0.5);
    const AntMethod offset = Method(0.1, 0.02, 0.5);  // a negative height, a positive sum
    ASSERT_EQ(ant_Correct(-0.2, &result, &offset), 0);
    double back = 0.0;
    ASSERT_EQ(ant_Uncorrect(result, &back, &offset), 0);
    EXPECT_NEAR(back, -0.2, 1e-12);
    const AntMethod vertical = Method(0.0, 0.125, 0.0);
    EXPECT_EQ(ant_Correct(-1.0, &result, &vertical), 0);
    EXPECT_EQ(result, -0.875);
}

// A result that is not a finite number is no height, in either direction and
// by name too: the input comes back with ANT_E_HEIGHT.
TEST(HostMethod, NonFiniteResultsAreRefused) {
    const double nan = std::nan(""), inf = HUGE_VAL;
    struct Case {
        const char *what;
        AntMethod method;
        double height;
        int forward, inverse;  // the statuses of ant_Correct and ant_Uncorrect
    } cases[] = {
        {"slant overflow", Method(0.6, 0.125, 0.0), 1e200, ANT_E_HEIGHT, ANT_E_HEIGHT},
        {"vertical overflow", Method(0.0, 1e308, 0.0), 1e308, ANT_E_HEIGHT, 0},
        {"vertical overflow below", Method(0.0, 1e308, 0.0), -1e308, 0, ANT_E_HEIGHT},
        {"infinite height", Method(0.6, 0.125, 0.0), inf, ANT_E_HEIGHT, ANT_E_HEIGHT},
        {"NaN height", Method(0.0, 0.125, 0.0), nan, ANT_E_HEIGHT, ANT_E_HEIGHT},
        {"NaN radius", Method(nan, 0.125, 0.0), 1.0, ANT_E_HEIGHT, ANT_E_HEIGHT},
        {"infinite offset", Method(0.0, -inf, 0.0), 1.0, ANT_E_HEIGHT, ANT_E_HEIGHT},
    };
    auto unchanged = [](double result, double height) {
        return result == height || (std::isnan(result) && std::isnan(height));
    };
    for (const Case &c : cases) {
        double result = 42.0;
        EXPECT_EQ(ant_Correct(c.height, &result, &c.method), c.forward) << c.what;
        EXPECT_TRUE(c.forward == 0 || unchanged(result, c.height)) << c.what;
        result = 42.0;
        EXPECT_EQ(ant_Uncorrect(c.height, &result, &c.method), c.inverse) << c.what;
        EXPECT_TRUE(c.inverse == 0 || unchanged(result, c.height)) << c.what;
    }
}

// The inverse of a slant method refuses a reduced height below the method's
// vertical offset: no measured slant reduces to it.
TEST(HostMethod, UncorrectRefusesHeightsNoSlantReducesTo) {
    const AntMethod slant = Method(0.25, 0.125, 0.0);
    double result = 0.0;
    EXPECT_EQ(ant_Uncorrect(0.1, &result, &slant), ANT_E_HEIGHT);
    EXPECT_EQ(result, 0.1);
    EXPECT_EQ(ant_Uncorrect(0.125, &result, &slant), 0);  // the slant that equals the radius
    EXPECT_NEAR(result, 0.25, 1e-12);
    const AntMethod vertical = Method(0.0, 0.125, 0.0);
    EXPECT_EQ(ant_Uncorrect(-5.0, &result, &vertical), 0);
    EXPECT_EQ(result, -5.125);
}

TEST(HostMethod, UncorrectInvertsCorrect) {
    const AntMethod methods[] = {Method(0.0, 0.125, 0.0), Method(0.25, 0.125, 0.0),
                                 Method(0.1, 0.02, 0.05), Method(0.6, -0.3, 0.2),
                                 Method(0.0, 0.0, 0.1)};
    const double heights[] = {0.25, 0.61, 1.0, 1.5, 2.0375, 10.0};
    for (const AntMethod &method : methods) {
        for (double h : heights) {
            double corrected = 0.0, back = 0.0;
            if (ant_Correct(h, &corrected, &method) != 0 || h + method.slantOffset < 0) continue;
            EXPECT_EQ(ant_Uncorrect(corrected, &back, &method), 0);
            EXPECT_NEAR(back, h, 1e-12) << "r " << method.radius << " h " << h;
        }
    }
}

TEST(HostMethod, WorksWithoutAnInitialisedLibrary) {
    ant_Uninitialize();
    const AntMethod slant = Method(0.3, 0.1, 0.0);
    double result = 0.0;
    EXPECT_EQ(ant_Correct(0.5, &result, &slant), 0);
    EXPECT_NEAR(result, 0.4 + 0.1, 1e-12);
    EXPECT_EQ(ant_Uncorrect(0.5, &result, &slant), 0);
    EXPECT_NEAR(result, 0.5, 1e-12);
    EXPECT_EQ(ant_CorrectAntHeightByName(0.5, &result, "HGT", 0), ANT_E_STATE);
}

}  // namespace
