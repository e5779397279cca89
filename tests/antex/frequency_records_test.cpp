// Block marks, offsets and rows of the frequency and RMS blocks.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "antex/antex.h"
#include "line_builder.h"

using antex_test::Labelled;
using antex_test::Read;
using antex_test::Written;

namespace {

std::vector<double> ValuesOf(const tAtxValueList &list) { return {list.begin(), list.end()}; }

// Values as read: single precision, stored as double.
std::vector<double> AsRead(std::initializer_list<float> values) {
    return {values.begin(), values.end()};
}

template <class Mark>
void CheckBlockMark(const char *label) {
    SCOPED_TRACE(label);
    const struct {
        const char *data;
        bool ok;
        int system;
        unsigned freqNo;
    } cases[] = {
        {"   G01", true, 1, 1},  {"    01", true, 1, 1},  {"   R02", true, 2, 2},
        {"   E05", true, 3, 5},  {"   C01", true, 4, 1},  {"   J02", true, 5, 2},
        {"   S01", true, 6, 1},  {"   I05", true, 7, 5},  {"   G 1", true, 1, 1},
        {"   G  ", false, 0, 0}, {"   G-1", false, 0, 0}, {"   g01", false, 0, 1},
        {"   M01", false, 0, 1}, {"   c01", false, 0, 1}, {"   X09", false, 0, 9},
    };
    for (const auto &c : cases) {
        Mark mark;
        EXPECT_EQ(Read(mark, Labelled(c.data, label)), c.ok) << c.data;
        EXPECT_EQ(mark.GetSystem(), c.system) << c.data;
        EXPECT_EQ(mark.GetFreqNo(), c.freqNo) << c.data;
    }

    Mark fresh;  // G01
    EXPECT_EQ(Written(fresh), Labelled("   G 1", label));
    Mark glonass;
    glonass.SetSystem(kAtxSystemGlonass);
    glonass.SetFreqNo(12);
    EXPECT_EQ(Written(glonass), Labelled("   R12", label));
    EXPECT_EQ(glonass.GetError(), atxNoError);

    // Every system letter is written back as it was read (the number
    // right-aligned: 01 comes back as " 1").
    for (const char *data :
         {"   G01", "   R02", "   E05", "   C07", "   J02", "   S01", "   I09"}) {
        Mark read;
        ASSERT_TRUE(Read(read, Labelled(data, label))) << data;
        Mark again;
        again.SetSystem(read.GetSystem());
        again.SetFreqNo(read.GetFreqNo());
        const std::string expected = std::string(data).replace(4, 1, " ");
        EXPECT_EQ(Written(again), Labelled(expected.c_str(), label)) << data;
        EXPECT_EQ(again.GetError(), atxNoError) << data;
    }

    for (int system : {0, 8, -1}) {
        Mark badSystem;
        badSystem.SetSystem(system);
        EXPECT_FALSE(badSystem.Format()) << system;
        EXPECT_EQ(std::string(badSystem.GetLine()), Labelled("     1", label)) << system;
    }

    Mark wide;  // a frequency number above 99 does not fit
    wide.SetFreqNo(100);
    EXPECT_FALSE(wide.Format());
    EXPECT_EQ(wide.GetError(), atxBadValue);
    EXPECT_EQ(std::string(wide.GetLine()), Labelled("   G 0", label));
}

TEST(BlockMarks, BothDirections) {
    CheckBlockMark<tAtxRecSOF>("START OF FREQUENCY");
    CheckBlockMark<tAtxRecEOF>("END OF FREQUENCY");
    CheckBlockMark<tAtxRecSOR>("START OF FREQ RMS");
    CheckBlockMark<tAtxRecEOR>("END OF FREQ RMS");
}

template <class Offsets>
void CheckOffsets() {
    Offsets offsets;
    EXPECT_TRUE(Read(offsets, Labelled("      1.50     -0.32     61.04", "NORTH / EAST / UP")));
    EXPECT_EQ(offsets.GetNorth(), static_cast<double>(1.5f));
    EXPECT_EQ(offsets.GetEast(), static_cast<double>(-0.32f));
    EXPECT_EQ(offsets.GetUp(), static_cast<double>(61.04f));
    EXPECT_EQ(Written(offsets), Labelled("      1.50     -0.32     61.04", "NORTH / EAST / UP"));

    Offsets plus;
    EXPECT_TRUE(Read(plus, Labelled("     -0.03     +0.00   +210.06", "NORTH / EAST / UP")));
    EXPECT_EQ(plus.GetUp(), static_cast<double>(210.06f));
    EXPECT_EQ(Written(plus), Labelled("     -0.03      0.00    210.06", "NORTH / EAST / UP"));

    for (const char *bad :
         {"      1.50     -0.32    61.045", "      1.50     -0.32", "   1.5e+01"}) {
        Offsets offsetsBad;
        EXPECT_FALSE(Read(offsetsBad, Labelled(bad, "NORTH / EAST / UP"))) << bad;
        EXPECT_EQ(offsetsBad.GetNorth(), 0.0) << bad;
        EXPECT_EQ(offsetsBad.GetUp(), 0.0) << bad;
    }

    Offsets wide;
    wide.SetOffsets(1.0, 123456789.0, -2.5);
    EXPECT_FALSE(wide.Format());
    EXPECT_EQ(std::string(wide.GetLine()),
              Labelled("      1.00      0.00     -2.50", "NORTH / EAST / UP"));
}

TEST(Offsets, BothDirections) {
    CheckOffsets<tAtxRecNominalNEU>();
    CheckOffsets<tAtxRecNominalRMS>();
}

const std::string kNineteen =
    "    0.00   -0.24   -0.92   -1.97   -3.28   -4.69   -6.05   -7.19   -7.97   -8.30"
    "   -8.14   -7.47   -6.25   -4.49   -2.25    0.37    3.15    5.72    7.60";

template <class Row>
void CheckNoAziRow() {
    Row row;
    const std::string line = "   NOAZI" + kNineteen;
    EXPECT_TRUE(Read(row, line));
    EXPECT_EQ(row.GetValues().Size(), 19u);
    double value = 99.0;
    EXPECT_TRUE(row.GetValues().Get(1, value));
    EXPECT_EQ(value, static_cast<double>(-0.24f));
    EXPECT_TRUE(row.GetValues().Get(18, value));
    EXPECT_EQ(value, static_cast<double>(7.60f));
    EXPECT_FALSE(row.GetValues().Get(19, value));  // refused
    EXPECT_EQ(value, static_cast<double>(7.60f));
    EXPECT_EQ(Written(row), line);  // 8 + 19 * 8 columns, no label

    Row padded;  // blanks to 200 columns end the row all the same
    EXPECT_TRUE(Read(padded, line + std::string(200 - line.size(), ' ')));
    EXPECT_EQ(padded.GetValues().Size(), 19u);

    // The row ends at the first field that is not an F8.2 number, without error.
    Row garbled;
    EXPECT_TRUE(Read(garbled, "   NOAZI    0.00   -0.24   -0.92   -1.97   -3.28  -4.695   -6.05"));
    EXPECT_EQ(ValuesOf(garbled.GetValues()), AsRead({0.00f, -0.24f, -0.92f, -1.97f, -3.28f}));

    Row signs;
    EXPECT_TRUE(Read(signs, "   NOAZI   +0.00   +0.01   -0.32"));
    EXPECT_EQ(ValuesOf(signs.GetValues()), AsRead({0.0f, 0.01f, -0.32f}));

    Row empty;
    EXPECT_TRUE(Read(empty, "   NOAZI"));
    EXPECT_TRUE(empty.GetValues().Empty());

    Row three;
    const double values[] = {0.0, -0.12, -0.45};
    three.SetValues(values, 3);
    EXPECT_EQ(Written(three), "   NOAZI    0.00   -0.12   -0.45");
    EXPECT_EQ(three.GetLineLength(), 32u);
    EXPECT_EQ(three.GetError(), atxNoError);

    Row wide;
    const double wideValues[] = {1.0, 123456.78, -2.0};
    wide.SetValues(wideValues, 3);
    EXPECT_FALSE(wide.Format());
    EXPECT_EQ(std::string(wide.GetLine()), "   NOAZI    1.00    0.00   -2.00");

    // Read back what was written.
    Row again;
    EXPECT_TRUE(again.SetLineFrom(three));
    EXPECT_EQ(ValuesOf(again.GetValues()), AsRead({0.0f, -0.12f, -0.45f}));
}

TEST(NoAziRows, BothDirections) {
    CheckNoAziRow<tAtxRecIndElvCorr>();
    CheckNoAziRow<tAtxRecIndElvCorrRMS>();
}

template <class Row>
void CheckAzimuthRow() {
    Row row;
    const std::string line = "   355.0" + kNineteen;
    EXPECT_TRUE(Read(row, line));
    EXPECT_EQ(row.GetAzimuth(), 355.0);
    EXPECT_EQ(row.GetValues().Size(), 19u);
    EXPECT_EQ(Written(row), line);

    Row plus;
    EXPECT_TRUE(Read(plus, "     0.0   +0.00   -0.02   -0.02   +0.06"));
    EXPECT_EQ(plus.GetAzimuth(), 0.0);
    EXPECT_EQ(ValuesOf(plus.GetValues()), AsRead({0.0f, -0.02f, -0.02f, 0.06f}));
    EXPECT_EQ(Written(plus), "     0.0    0.00   -0.02   -0.02    0.06");

    // No range test on the azimuth.
    Row negative;
    EXPECT_TRUE(Read(negative, "   -10.0    1.00"));
    EXPECT_EQ(negative.GetAzimuth(), -10.0);

    Row written;
    written.SetAzimuth(5.0);
    const double values[] = {0.0, -0.28};
    written.SetValues(values, 2);
    EXPECT_EQ(Written(written), "     5.0    0.00   -0.28");

    Row wide;
    wide.SetAzimuth(12345678.0);
    EXPECT_FALSE(wide.Format());
    EXPECT_EQ(std::string(wide.GetLine()), "     0.0");

    // A NOAZI line is not an azimuth row.
    Row other;
    EXPECT_THROW(Read(other, "   NOAZI    0.00"), tAtxError);
}

TEST(AzimuthRows, BothDirections) {
    CheckAzimuthRow<tAtxRecAzElvCorr>();
    CheckAzimuthRow<tAtxRecAzElvCorrRMS>();
}

// A blank field followed by more data passes the number check; its value is
// the next number on the line.
TEST(Rows, BlankFieldBeforeMoreData) {
    tAtxRecIndElvCorr row;
    EXPECT_TRUE(Read(row, "   NOAZI    1.00            2.00"));
    EXPECT_EQ(ValuesOf(row.GetValues()), AsRead({1.0f, 2.0f, 2.0f}));
}

}  // namespace

namespace {

// A small generator of the random rows below.
struct Lcg {
    unsigned seed;
    unsigned operator()() {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    }
};

// Rows of random fields read as the C library's scanf reads them: each
// 8-column field from column 9 on that passes the F8.2 check is scanned
// with "%8f" from its first column, up to the first field that does not.
TEST(RowValues, AsScanfReadsThem) {
    Lcg next{12345};
    const char alphabet[] = "     -.0123456789";
    for (int line = 0; line < 4000; ++line) {
        std::string row = "   120.0";
        const int fields = 1 + static_cast<int>(next() % 22);
        for (int k = 0; k < fields; ++k) {
            char field[16];
            if (next() % 3 != 0) {
                // A value as files print it, at times wider than its field.
                const double value =
                    (static_cast<int>(next() % 200001) - 100000) / (next() % 2 != 0 ? 100.0 : 10.0);
                std::snprintf(field, sizeof field, next() % 2 != 0 ? "%8.2f" : "%8.1f", value);
            } else {
                for (int c = 0; c < 8; ++c) field[c] = alphabet[next() % (sizeof alphabet - 1)];
                field[8] = '\0';
            }
            row += std::string(field).substr(0, 8);
        }
        std::vector<double> expected;
        const std::string padded = row + std::string(row.size() < 80 ? 80 - row.size() : 0, ' ');
        for (size_t offset = 8; offset < padded.size(); offset += 8) {
            const char *text = padded.c_str() + offset;
            if (!MatchesNumberFormat(text, "%8.2f")) break;
            float value = 0.0f;
            if (std::sscanf(text, "%8f", &value) != 1) break;
            expected.push_back(value);
        }
        tAtxRecAzElvCorr record;
        Read(record, row);
        const std::vector<double> read = ValuesOf(record.GetValues());
        ASSERT_EQ(read.size(), expected.size()) << row;
        for (size_t k = 0; k < read.size(); ++k)
            ASSERT_EQ(std::memcmp(&read[k], &expected[k], sizeof(double)), 0)
                << row << " field " << k;
    }
}

}  // namespace

namespace {

// The readings of the common field shapes that rows take first give what the
// number check and the scan of every field alone give, value for value and
// bit for bit, whatever the fields hold: numbers as files print them, at
// times wider than their field, and fields of random characters.
TEST(RowValues, TheCommonShapesReadAsTheFormatReadsThem) {
    Lcg next{2024};
    const char alphabet[] = "    --+..0123456789eEx";
    int plainRows = 0;
    for (int line = 0; line < 20000; ++line) {
        std::string row = "   NOAZI";
        const int fields = 1 + static_cast<int>(next() % 20);
        for (int k = 0; k < fields; ++k) {
            char field[32];
            // Fields that carry a number of the field before them on.
            static const char *const kFollowers[] = {"e1      ", "E+2  1.0", "5       ",
                                                     "12345678", "e-3     ", ".5      "};
            const unsigned kind = next() % 5;
            if (kind == 4) {
                std::snprintf(field, sizeof field, "%s", kFollowers[next() % 6]);
            } else if (kind < 2) {
                // From one digit to more than the field holds.
                int magnitude = 1;
                for (unsigned digits = next() % 8; digits > 0; --digits) magnitude *= 10;
                const double value = (static_cast<int>(next() % (2 * magnitude + 1)) - magnitude) /
                                     (kind == 0 ? 100.0 : 10.0 * (1 + next() % 3));
                std::snprintf(field, sizeof field, next() % 2 != 0 ? "%8.2f" : "%8.1f", value);
            } else {
                for (int c = 0; c < 8; ++c) field[c] = alphabet[next() % (sizeof alphabet - 1)];
                field[8] = '\0';
            }
            row += std::string(field).substr(0, 8);
        }
        const std::string padded = row + std::string(row.size() < 80 ? 80 - row.size() : 0, ' ');
        float fast[128], general[128];
        size_t fastCount = 0, generalCount = 0;
        const bool fastRead =
            atxrow::ReadValues(padded.c_str(), padded.size(), fast, 128, fastCount);
        const bool generalRead =
            atxrow::ReadValuesByFormat(padded.c_str(), padded.size(), general, 128, generalCount);
        ASSERT_EQ(fastRead, generalRead) << row;
        ASSERT_EQ(fastCount, generalCount) << row;
        for (size_t k = 0; k < fastCount && k < 128; ++k)
            ASSERT_EQ(std::memcmp(&fast[k], &general[k], sizeof(float)), 0)
                << row << " field " << k;
        // A row of plain fields read straight from the line, unpadded: what
        // the reading of the padded line gives.
        float plain[128];
        size_t plainCount = 0;
        if (atxrow::ReadPlainValues(row.c_str(), row.size(), plain, 128, plainCount)) {
            ++plainRows;
            ASSERT_TRUE(generalRead) << row;
            ASSERT_EQ(plainCount, generalCount) << row;
            ASSERT_EQ(std::memcmp(plain, general, plainCount * sizeof(float)), 0) << row;
        }
    }
    EXPECT_GT(plainRows, 100);
}

}  // namespace
