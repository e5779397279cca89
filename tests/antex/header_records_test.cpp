// Comment, version, PCV type and end-of-header records in both directions.
#include <gtest/gtest.h>

#include <string>

#include "antex/antex.h"
#include "line_builder.h"

using antex_test::Labelled;
using antex_test::Read;
using antex_test::Written;

namespace {

// Reading hands back all 60 data columns, the two leading blanks and the padding included, so a
// comment that is read and written again gives the same line.
TEST(CommentRecord, KeepsTheTextAsItStands) {
    tAtxRecComment comment;
    const std::string text = "  - mean of GFZ and TUM results    ";
    const std::string line = Labelled(text, "COMMENT");
    EXPECT_TRUE(Read(comment, line));
    EXPECT_EQ(std::string(comment.GetText()), line.substr(0, 60));  // blanks included
    EXPECT_EQ(Written(comment), line);

    tAtxRecComment fresh;
    EXPECT_TRUE(fresh.SetText("hello"));
    EXPECT_EQ(Written(fresh), Labelled("hello", "COMMENT"));
    // The setter reports the overflow but still stores the first 60 characters. The record stays
    // usable: Format succeeds below and the line is 80 columns long, 60 of text and 20 for the
    // label.
    EXPECT_FALSE(fresh.SetText(std::string(70, 'x').c_str()));
    EXPECT_EQ(std::string(fresh.GetText()), std::string(60, 'x'));
    EXPECT_TRUE(fresh.Format());
    EXPECT_EQ(fresh.GetLineLength(), 80u);
}

// One line to read and the state expected afterwards. The numbers are checked for refused lines
// too, so they also fix what a failed read leaves behind.
struct VersionCase {
    const char *what;
    std::string data;
    bool ok;
    unsigned major, minor;
    int system;
};

// GoogleTest finds this overload by argument type and prints the case's name when a test fails;
// without it the parameter would be shown as raw bytes.
void PrintTo(const VersionCase &c, std::ostream *os) { *os << c.what; }

class VersionRead : public ::testing::TestWithParam<VersionCase> {};

TEST_P(VersionRead, Fields) {
    const VersionCase &c = GetParam();
    tAtxRecSOH soh;
    EXPECT_EQ(Read(soh, Labelled(c.data, "ANTEX VERSION / SYST")), c.ok);
    EXPECT_EQ(soh.GetError(), c.ok ? atxNoError : atxBadField);
    EXPECT_EQ(soh.GetVersionMajor(), c.major);
    EXPECT_EQ(soh.GetVersionMinor(), c.minor);
    EXPECT_EQ(soh.GetSystem(), c.system);
}

// The version fills columns 1 to 8 with one digit after the point, and the system letter stands in
// column 21. A bad version leaves all three numbers at 0 even when the letter is good, while a bad
// letter costs only the system. A blank letter counts as GPS. System 4 means mixed here, whereas
// the frequency block marks use 4 for the letter C.
const VersionCase kVersionCases[] = {
    {"GPS", "     1.4            G", true, 1, 4, 1},
    {"blank system", "     1.4             ", true, 1, 4, 1},
    {"GLONASS", "     1.4            R", true, 1, 4, 2},
    {"Galileo", "     1.4            E", true, 1, 4, 3},
    {"mixed", "     1.4            M", true, 1, 4, 4},
    {"unknown system keeps the version", "     1.4            S", false, 1, 4, 0},
    {"lower-case system", "     1.4            g", false, 1, 4, 0},
    {"two digits after the point", "    1.40            G", false, 0, 0, 0},
    {"no point", "       1            G", false, 0, 0, 0},
    {"blank version", "                    G", false, 0, 0, 0},
    {"two-digit major", "    13.0            G", true, 13, 0, 1},
};

INSTANTIATE_TEST_SUITE_P(Lines, VersionRead, ::testing::ValuesIn(kVersionCases));

TEST(VersionRecord, Writes) {
    tAtxRecSOH soh;
    soh.SetVersion(1, 4);
    soh.SetSystem(3);
    EXPECT_TRUE(soh.Format());
    EXPECT_EQ(std::string(soh.GetLine()),
              Labelled("     1.4            E", "ANTEX VERSION / SYST"));

    tAtxRecSOH fresh;  // version 0.0, GPS
    EXPECT_EQ(Written(fresh), Labelled("     0.0            G", "ANTEX VERSION / SYST"));

    // System 5 has no letter, so its column stays blank and Format fails, but the version is still
    // written.
    tAtxRecSOH badSystem;
    badSystem.SetVersion(1, 4);
    badSystem.SetSystem(5);
    EXPECT_FALSE(badSystem.Format());
    EXPECT_EQ(badSystem.GetError(), atxBadValue);
    EXPECT_EQ(std::string(badSystem.GetLine()), Labelled("     1.4", "ANTEX VERSION / SYST"));

    // Versions wider than their columns are written as 0.
    tAtxRecSOH wide;
    // Seven digits do not fit the six columns before the point, nor two digits the single one
    // after it.
    wide.SetVersion(1234567, 12);
    EXPECT_FALSE(wide.Format());
    EXPECT_EQ(wide.GetError(), atxBadValue);
    EXPECT_EQ(std::string(wide.GetLine()),
              Labelled("     0.0            G", "ANTEX VERSION / SYST"));
}

TEST(RefAntRecord, Reads) {
    tAtxRecRefAnt absolute;
    EXPECT_TRUE(Read(absolute, Labelled("A", "PCV TYPE / REFANT")));
    EXPECT_EQ(absolute.GetPcvType(), tAtxRecRefAnt::kPcvAbsolute);
    EXPECT_STREQ(absolute.GetRefAntType(), "");  // the constructor's default is gone
    EXPECT_STREQ(absolute.GetRefAntSerial(), "");

    tAtxRecRefAnt relative;
    // The type starts in column 21 and the serial in column 41; the blanks that fill up the type's
    // 20 columns are not part of the text read.
    EXPECT_TRUE(Read(
        relative, Labelled("R                   AOAD/M_T            12345", "PCV TYPE / REFANT")));
    EXPECT_EQ(relative.GetPcvType(), tAtxRecRefAnt::kPcvRelative);
    EXPECT_STREQ(relative.GetRefAntType(), "AOAD/M_T");
    EXPECT_STREQ(relative.GetRefAntSerial(), "12345");

    // A blank (or any other letter) reads as relative with an error; the texts stay.
    tAtxRecRefAnt blank;
    EXPECT_FALSE(Read(blank, Labelled("                    AOAD/M_T", "PCV TYPE / REFANT")));
    EXPECT_EQ(blank.GetError(), atxBadField);
    EXPECT_EQ(blank.GetPcvType(), tAtxRecRefAnt::kPcvRelative);
    EXPECT_STREQ(blank.GetRefAntType(), "AOAD/M_T");
}

TEST(RefAntRecord, Writes) {
    tAtxRecRefAnt fresh;  // relative to AOAD/M_T
    // Texts are right-aligned in their columns.
    EXPECT_EQ(Written(fresh),
              Labelled("R" + std::string(19, ' ') + "            AOAD/M_T", "PCV TYPE / REFANT"));
    EXPECT_EQ(fresh.GetError(), atxNoError);

    tAtxRecRefAnt absolute;
    absolute.SetPcvType(tAtxRecRefAnt::kPcvAbsolute);
    // Clears the type set by the constructor, so that its columns come out blank.
    absolute.SetRefAntType("");
    EXPECT_EQ(Written(absolute), Labelled("A", "PCV TYPE / REFANT"));

    tAtxRecRefAnt other;
    // An unknown type is written as R and reported as an error, matching how an unknown letter is
    // read.
    other.SetPcvType(3);
    EXPECT_FALSE(other.Format());
    EXPECT_EQ(other.GetError(), atxBadValue);
    EXPECT_EQ(other.GetLine()[0], 'R');

    // A text longer than its 20 columns is cut when it is set.
    tAtxRecRefAnt longText;
    // Only the setter reports the cut: the first 20 of 24 characters are kept, and Format then
    // succeeds.
    EXPECT_FALSE(longText.SetRefAntSerial("123456789012345678901234"));
    EXPECT_STREQ(longText.GetRefAntSerial(), "12345678901234567890");
    EXPECT_TRUE(longText.Format());
}

TEST(EndOfHeaderRecord, BothDirections) {
    tAtxRecEOH end;
    const std::string line = Labelled("", "END OF HEADER");
    // A line break after the label is accepted.
    EXPECT_TRUE(Read(end, line + "\n"));
    // The data columns are ignored on reading, and none of their text shows up in the line written
    // next.
    EXPECT_TRUE(Read(end, Labelled("anything at all", "END OF HEADER")));
    EXPECT_EQ(Written(end), line);
}

}  // namespace
