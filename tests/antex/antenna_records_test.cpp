// Antenna description records in both directions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "antex/antex.h"
#include "line_builder.h"

using antex_test::Labelled;
using antex_test::Read;
using antex_test::Written;

namespace {

// These two records carry no data, so the line is the label alone, and the objects that were read
// can be written back for comparison.
TEST(AntennaMarks, BothDirections) {
    tAtxRecSOA start;
    tAtxRecEOA end;
    EXPECT_TRUE(Read(start, Labelled("", "START OF ANTENNA")));
    EXPECT_TRUE(Read(end, Labelled("", "END OF ANTENNA")));
    EXPECT_EQ(Written(start), Labelled("", "START OF ANTENNA"));
    EXPECT_EQ(Written(end), Labelled("", "END OF ANTENNA"));
}

// The type takes columns 1 to 20 and the serial number columns 21 to 40. The satellite line goes
// on with two more fields, which must not leak into the serial number.
TEST(AntennaRecord, Reads) {
    tAtxRecAntenna satellite;
    EXPECT_TRUE(
        Read(satellite, Labelled("BLOCK IIA           G01                 G032      1992-079A",
                                 "TYPE / SERIAL NO")));
    EXPECT_STREQ(satellite.GetAntennaType(), "BLOCK IIA");
    EXPECT_STREQ(satellite.GetSerialNo(), "G01");

    tAtxRecAntenna receiver;
    // This type fills its 20 columns exactly: 8 characters, 8 blanks and 4 characters. A missing
    // serial number reads as an empty text and is no error.
    EXPECT_TRUE(Read(receiver, Labelled("AOAD/M_B        NONE", "TYPE / SERIAL NO")));
    EXPECT_STREQ(receiver.GetAntennaType(), "AOAD/M_B        NONE");  // inner blanks stay
    EXPECT_STREQ(receiver.GetSerialNo(), "");
    EXPECT_EQ(receiver.GetError(), atxNoError);
}

// Reading takes left-aligned fields, but writing pads on the left: "BLOCK IIA" gets 11 blanks and
// "G01" gets 17 to fill 20 columns each.
TEST(AntennaRecord, WritesRightAligned) {
    tAtxRecAntenna antenna;
    antenna.SetAntennaType("AOAD/M_B        NONE");
    EXPECT_EQ(Written(antenna), Labelled("AOAD/M_B        NONE", "TYPE / SERIAL NO"));

    tAtxRecAntenna satellite;
    satellite.SetAntennaType("BLOCK IIA");
    satellite.SetSerialNo("G01");
    EXPECT_EQ(Written(satellite),
              Labelled("           BLOCK IIA                 G01", "TYPE / SERIAL NO"));
    EXPECT_EQ(satellite.GetError(), atxNoError);

    // The false result reports the cut, yet the first 20 of the 26 letters are stored and replace
    // the earlier type.
    EXPECT_FALSE(satellite.SetAntennaType("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    EXPECT_STREQ(satellite.GetAntennaType(), "ABCDEFGHIJKLMNOPQRST");
}

TEST(CalInfoRecord, Reads) {
    tAtxRecCalInfo robot;
    // The method and the agency have 20 columns each, the count ends in column 46, and the date
    // starts in column 51 after four blanks.
    EXPECT_TRUE(Read(robot, Labelled("ROBOT               Geo++ GmbH               5    21-OCT-17",
                                     "METH / BY / # / DATE")));
    EXPECT_EQ(robot.GetMethod(), tAtxRecCalInfo::kRobot);
    EXPECT_STREQ(robot.GetAgency(), "Geo++ GmbH");
    EXPECT_EQ(robot.GetNumAntennas(), 5u);
    EXPECT_STREQ(robot.GetDate(), "21-OCT-17");

    // An unknown method is no error: the line still reads, with method 0. The keyword must agree
    // in case and length, as "converted" and "ROBOTIC" show, while blanks before it are skipped.
    struct {
        const char *keyword;
        int method;
    } keywords[] = {{"CHAMBER", 1},   {"FIELD", 2},     {"ROBOT", 3},
                    {"COPIED", 4},    {"CONVERTED", 5}, {"   CONVERTED", 5},
                    {"converted", 0}, {"", 0},          {"ROBOTIC", 0}};
    for (const auto &k : keywords) {
        tAtxRecCalInfo info;
        std::string data = std::string(k.keyword) + std::string(20, ' ');
        // Adding 20 blanks and cutting to 20 pads each keyword to the full method field, so the
        // agency starts in column 21 whatever the keyword's length.
        data = data.substr(0, 20) + "TUM                      0    27-JAN-03";
        EXPECT_TRUE(Read(info, Labelled(data, "METH / BY / # / DATE"))) << k.keyword;
        EXPECT_EQ(info.GetMethod(), k.method) << k.keyword;
        EXPECT_STREQ(info.GetAgency(), "TUM");
    }

    // One bad field empties the whole record: method, agency and date come back blank although
    // their own columns are good.
    tAtxRecCalInfo negative;
    EXPECT_FALSE(
        Read(negative, Labelled("ROBOT               Geo++ GmbH              -1    21-OCT-17",
                                "METH / BY / # / DATE")));
    EXPECT_EQ(negative.GetError(), atxBadField);
    EXPECT_EQ(negative.GetMethod(), 0);
    EXPECT_STREQ(negative.GetAgency(), "");
    EXPECT_STREQ(negative.GetDate(), "");
}

TEST(CalInfoRecord, Writes) {
    // A new record can be written as it is: FIELD as the method, a blank agency, a count of 0 and
    // no date.
    tAtxRecCalInfo fresh;
    EXPECT_EQ(Written(fresh),
              Labelled(std::string(15, ' ') + "FIELD" + std::string(20, ' ') + "     0",
                       "METH / BY / # / DATE"));
    EXPECT_EQ(fresh.GetError(), atxNoError);

    tAtxRecCalInfo info;
    info.SetMethod(tAtxRecCalInfo::kRobot);
    info.SetAgency("Geo++ GmbH");
    info.SetNumAntennas(5);
    EXPECT_TRUE(info.SetDate("21-OCT-17"));
    EXPECT_EQ(Written(info),
              Labelled("               ROBOT          Geo++ GmbH     5     21-OCT-17",
                       "METH / BY / # / DATE"));

    // Method 0 can be read but has no keyword to write. Format reports the bad value and puts
    // FIELD in its place, so the line stays complete.
    tAtxRecCalInfo noMethod;
    noMethod.SetMethod(0);
    EXPECT_FALSE(noMethod.Format());
    EXPECT_EQ(noMethod.GetError(), atxBadValue);
    EXPECT_EQ(std::string(noMethod.GetLine()).substr(0, 20), "               FIELD");

    // A count wider than its six columns is written as 0.
    tAtxRecCalInfo many;
    many.SetNumAntennas(1000000);
    EXPECT_FALSE(many.Format());
    EXPECT_EQ(std::string(many.GetLine()).substr(40, 6), "     0");
    // The substitute keeps the column layout, so the line still has its full 80 characters.
    EXPECT_EQ(many.GetLineLength(), 80u);

    // The date has the ten columns it is read from.
    EXPECT_FALSE(info.SetDate("2017-10-21 12:00"));
    EXPECT_STREQ(info.GetDate(), "2017-10-21");
}

// One DAZI field with the expected result of reading it; a rejected field leaves the value at 0.0.
struct DaziCase {
    std::string field;  // columns 1-8
    bool ok;
    double dazi;
};

TEST(AzInfoRecord, Reads) {
    // Apart from 0.0, the accepted increments are positive, have one digit after the point and
    // divide the circle evenly. In tenths of a degree, 7.5 gives 3600 / 75 = 48 steps, while 3600
    // is no multiple of 70, 13 or 7200. "5.00" fails for its second decimal, not for its value.
    const DaziCase cases[] = {
        {"     0.0", true, 0.0},
        {"     5.0", true, 5.0},
        {"     7.5", true, 7.5},
        {"     7.0", false, 0.0},
        {"    -5.0", false, 0.0},
        {"   360.0", true, 360.0},
        {"   720.0", false, 0.0},
        {"     0.1", true, 0.1f},
        {"    0.05", false, 0.0},
        {"    5.00", false, 0.0},
        {"        ", false, 0.0},
        {"     abc", false, 0.0},
        // Read in single precision, 3.6 is a little below 3.6 and 0.7 a little
        // below 0.7: the tenths are those of the decimal value in the line.
        {"     3.6", true, 3.6f},
        {"     0.9", true, 0.9f},
        {"     1.8", true, 1.8f},
        {"     7.2", true, 7.2f},
        {"    14.4", true, 14.4f},
        {"     0.7", false, 0.0},
        {"     1.3", false, 0.0},
    };
    for (const DaziCase &c : cases) {
        tAtxRecAzInfo info;
        EXPECT_EQ(Read(info, Labelled(c.field, "DAZI")), c.ok) << c.field;
        // The values marked f are compared after widening to double. 3.6f and 3.6 lie about 1e-7
        // apart, which this check tells apart, so the suffix in the table matters.
        EXPECT_DOUBLE_EQ(info.GetDazi(), c.dazi) << c.field;
    }
}

TEST(AzInfoRecord, Writes) {
    // Both 3.6 and its single-precision form must be taken as 36 tenths. 4.96 would print as 5.0
    // with one decimal, but it is no whole number of tenths and so is replaced by 0.0 instead of
    // being rounded.
    const struct {
        double dazi;
        const char *field;
        bool ok;
    } cases[] = {{0.0, "     0.0", true},
                 {5.0, "     5.0", true},
                 {7.5, "     7.5", true},
                 {7.0, "     0.0", false},
                 {-5.0, "     0.0", false},
                 {std::numeric_limits<double>::quiet_NaN(), "     0.0", false},
                 {3.6, "     3.6", true},
                 {static_cast<double>(3.6f), "     3.6", true},
                 {static_cast<double>(0.7f), "     0.0", false},
                 {4.96, "     0.0", false}};
    for (const auto &c : cases) {
        tAtxRecAzInfo info;
        info.SetDazi(c.dazi);
        EXPECT_EQ(info.Format(), c.ok) << c.dazi;
        // The line is compared for failing cases too, because a failed Format still leaves a
        // complete line with the substitute in it.
        EXPECT_EQ(std::string(info.GetLine()), Labelled(c.field, "DAZI")) << c.dazi;
    }
}

// The three grid values share 20 columns: 8 for the first and 6 for each of the others. After a
// failed read all three are 0, including those that were good by themselves.
struct ZenithCase {
    std::string data;  // columns 1-20
    bool ok;
    double zen1, zen2, dzen;
};

TEST(ElInfoRecord, Reads) {
    // The span from zen1 to zen2 must be a whole number of increments, counted in tenths: -10 to
    // 90 by 5 gives 1000 / 50 = 20, and 0 to 80.1 by 0.3 gives 801 / 3 = 267. Equal ends are a
    // valid grid with a span of zero.
    const ZenithCase cases[] = {
        {"     0.0  90.0   5.0", true, 0.0, 90.0, 5.0},
        {"     0.0  14.0   1.0", true, 0.0, 14.0, 1.0},
        {"     0.0  90.0   0.0", false, 0, 0, 0},  // no increment
        {"     0.0  87.0   5.0", false, 0, 0, 0},  // 870 is no multiple of 50
        {"    10.0   5.0   5.0", false, 0, 0, 0},  // zen2 below zen1
        {"     5.0   5.0   5.0", true, 5.0, 5.0, 5.0},
        {"     0.0  90.0  -5.0", false, 0, 0, 0},
        {"     0.0  90.0  0.05", false, 0, 0, 0},  // two digits after the point
        {"     0.0  90.0      ", false, 0, 0, 0},
        {"   -10.0  90.0   5.0", true, -10.0, 90.0, 5.0},
        // Tenths of the decimal values, not of their single-precision forms.
        {"     0.0  80.1   0.3", true, 0.0, 80.1f, 0.3f},
        {"     0.0  90.0   0.9", true, 0.0, 90.0, 0.9f},
        {"     0.0  90.0   0.7", false, 0, 0, 0},  // 900 is no multiple of 7
    };
    for (const ZenithCase &c : cases) {
        tAtxRecElInfo info;
        EXPECT_EQ(Read(info, Labelled(c.data, "ZEN1 / ZEN2 / DZEN")), c.ok) << c.data;
        EXPECT_DOUBLE_EQ(info.GetZen1(), c.zen1) << c.data;
        EXPECT_DOUBLE_EQ(info.GetZen2(), c.zen2) << c.data;
        EXPECT_DOUBLE_EQ(info.GetDzen(), c.dzen) << c.data;
    }
}

TEST(ElInfoRecord, Writes) {
    tAtxRecElInfo grid;
    grid.SetZenith(0.0, 90.0, 5.0);
    EXPECT_EQ(Written(grid), Labelled("     0.0  90.0   5.0", "ZEN1 / ZEN2 / DZEN"));
    EXPECT_EQ(grid.GetError(), atxNoError);

    tAtxRecElInfo fresh;  // a zero increment
    EXPECT_FALSE(fresh.Format());
    EXPECT_EQ(std::string(fresh.GetLine()), Labelled("     0.0   0.0   0.0", "ZEN1 / ZEN2 / DZEN"));

    tAtxRecElInfo uneven;
    // Each value fits its columns, but together they form no even grid, so all three are replaced
    // by 0.0.
    uneven.SetZenith(0.0, 87.0, 5.0);
    EXPECT_FALSE(uneven.Format());
    EXPECT_EQ(std::string(uneven.GetLine()),
              Labelled("     0.0   0.0   0.0", "ZEN1 / ZEN2 / DZEN"));

    tAtxRecElInfo fine;
    // Neither 80.1 nor 0.3 is exact in binary, so the division has to work on rounded tenths for
    // this grid to pass.
    fine.SetZenith(0.0, 80.1, 0.3);
    EXPECT_EQ(Written(fine), Labelled("     0.0  80.1   0.3", "ZEN1 / ZEN2 / DZEN"));
    EXPECT_EQ(fine.GetError(), atxNoError);

    // A grid value wider than its six columns is written as 0.0.
    tAtxRecElInfo wide;
    // 1234560 tenths are a multiple of 10, so the grid itself is even and the width alone fails:
    // "123456.0" needs eight columns. The increment therefore keeps its 1.0.
    wide.SetZenith(0.0, 123456.0, 1.0);
    EXPECT_FALSE(wide.Format());
    EXPECT_EQ(std::string(wide.GetLine()), Labelled("     0.0   0.0   1.0", "ZEN1 / ZEN2 / DZEN"));
}

TEST(FreqInfoRecord, BothDirections) {
    tAtxRecFreqInfo info;
    EXPECT_TRUE(Read(info, Labelled("     4", "# OF FREQUENCIES")));
    EXPECT_EQ(info.GetNumFrequencies(), 4u);
    EXPECT_EQ(Written(info), Labelled("     4", "# OF FREQUENCIES"));

    // A negative number, a blank field, letters and a fraction are each refused, and the count
    // stays 0.
    for (const char *bad : {"    -1", "      ", "   abc", "  1.25"}) {
        tAtxRecFreqInfo count;
        EXPECT_FALSE(Read(count, Labelled(bad, "# OF FREQUENCIES"))) << bad;
        EXPECT_EQ(count.GetNumFrequencies(), 0u) << bad;
    }

    tAtxRecFreqInfo wide;
    // Seven digits do not fit the six columns; a 0 is written instead of a cut number that would
    // look valid.
    wide.SetNumFrequencies(1234567);
    EXPECT_FALSE(wide.Format());
    EXPECT_EQ(wide.GetError(), atxBadValue);
    EXPECT_EQ(std::string(wide.GetLine()), Labelled("     0", "# OF FREQUENCIES"));
}

TEST(ValidityRecords, Read) {
    tAtxRecValidFrom from;
    // Year, month, day, hour and minute take six columns each, and the second takes 13 with seven
    // decimals.
    EXPECT_TRUE(Read(from, Labelled("  1992    11    22     0     0    0.0000000", "VALID FROM")));
    EXPECT_EQ(from.GetEpoch().year, 1992u);
    EXPECT_EQ(from.GetEpoch().month, 11u);
    EXPECT_EQ(from.GetEpoch().day, 22u);
    EXPECT_EQ(from.GetEpoch().hour, 0u);
    EXPECT_EQ(from.GetEpoch().minute, 0u);
    EXPECT_DOUBLE_EQ(from.GetEpoch().second, 0.0);

    // The last instant of a day, as the files give it, stays below 60.
    tAtxRecValidUntil until;
    EXPECT_TRUE(
        Read(until, Labelled("  2008    10    16    23    59   59.9999999", "VALID UNTIL")));
    EXPECT_EQ(until.GetEpoch().hour, 23u);
    EXPECT_EQ(until.GetEpoch().minute, 59u);
    // The tolerance is far below the last digit written, 1e-7. Held in single precision the second
    // would round to 60, which is out of range.
    EXPECT_NEAR(until.GetEpoch().second, 59.9999999, 1e-9);

    // The first six lines each break one field, named beside it; the last one ends before the
    // second.
    const char *bad[] = {
        "  2008    13    16    23    59   59.0000000",  // month
        "  2008    10     0    23    59   59.0000000",  // day
        "  2008    10    16    24    59   59.0000000",  // hour
        "  2008    10    16    23    60   59.0000000",  // minute
        "  2008    10    16    23    59   60.0000000",  // second
        "  1989    10    16    23    59   59.0000000",  // year
        "  2008    10    16    23    59",
    };
    for (const char *data : bad) {
        tAtxRecValidFrom epoch;
        EXPECT_FALSE(Read(epoch, Labelled(data, "VALID FROM"))) << data;
        EXPECT_EQ(epoch.GetError(), atxBadField);
        // A single bad field clears the epoch as a whole, so the valid year of most of these lines
        // is 0 as well.
        EXPECT_EQ(epoch.GetEpoch().year, 0u) << data;
        EXPECT_EQ(epoch.GetEpoch().month, 0u) << data;
        EXPECT_EQ(epoch.GetEpoch().minute, 0u) << data;
        EXPECT_DOUBLE_EQ(epoch.GetEpoch().second, 0.0) << data;
    }

    // The upper limit of the second has no counterpart at zero: a negative second is accepted and
    // kept.
    tAtxRecValidFrom negativeSecond;
    EXPECT_TRUE(Read(negativeSecond,
                     Labelled("  2008    10    16    23    59   -1.0000000", "VALID FROM")));
    EXPECT_DOUBLE_EQ(negativeSecond.GetEpoch().second, -1.0);
}

TEST(ValidityRecords, Write) {
    tAtxRecValidUntil until;
    // The members are given in the order of the line, from year to second. Seven decimals are just
    // enough to keep this second from being printed as 60.
    until.SetEpoch({2008, 10, 16, 23, 59, 59.9999999});
    EXPECT_EQ(Written(until),
              Labelled("  2008    10    16    23    59   59.9999999", "VALID UNTIL"));
    EXPECT_EQ(until.GetError(), atxNoError);

    // Each offending value is replaced by its own substitute.
    tAtxRecValidFrom from;
    // All six values are out of range at once, which shows every substitute: 1990 for the year, 1
    // for month and day, and 0 for hour, minute and second.
    from.SetEpoch({1980, 13, 32, 24, 60, 60.0});
    EXPECT_FALSE(from.Format());
    EXPECT_EQ(from.GetError(), atxBadValue);
    EXPECT_EQ(std::string(from.GetLine()),
              Labelled("  1990     1     1     0     0    0.0000000", "VALID FROM"));

    tAtxRecValidFrom onlyMonth;
    // Month 0 becomes 1 while the other five values are written as set, unlike reading, where one
    // bad field clears them all.
    onlyMonth.SetEpoch({2004, 0, 12, 23, 59, 30.5});
    EXPECT_FALSE(onlyMonth.Format());
    EXPECT_EQ(std::string(onlyMonth.GetLine()),
              Labelled("  2004     1    12    23    59   30.5000000", "VALID FROM"));

    // A second too negative for its 13 columns.
    tAtxRecValidFrom wide;
    // With seven decimals this number needs 15 characters. The value is a legal second by its
    // sign, so it is the width that makes it 0.
    wide.SetEpoch({2004, 1, 12, 23, 59, -123456.0});
    EXPECT_FALSE(wide.Format());
    EXPECT_EQ(std::string(wide.GetLine()),
              Labelled("  2004     1    12    23    59    0.0000000", "VALID FROM"));
}

TEST(SinexCodeRecord, BothDirections) {
    tAtxRecSinexCode code;
    // This code fills all ten columns, so the line read and the line written agree whatever the
    // alignment.
    EXPECT_TRUE(Read(code, Labelled("IGS05_1627", "SINEX CODE")));
    EXPECT_STREQ(code.GetCode(), "IGS05_1627");
    EXPECT_EQ(Written(code), Labelled("IGS05_1627", "SINEX CODE"));

    // A blank code is valid and reads as an empty text.
    tAtxRecSinexCode blank;
    EXPECT_TRUE(Read(blank, Labelled("", "SINEX CODE")));
    EXPECT_STREQ(blank.GetCode(), "");

    // A code of five characters shows the alignment: five blanks go before it to fill the ten
    // columns.
    tAtxRecSinexCode shortCode;
    shortCode.SetCode("IGS14");
    EXPECT_EQ(Written(shortCode), Labelled("     IGS14", "SINEX CODE"));
}

}  // namespace
