// The record base: copying and identifying lines, the label map, the refusal of
// lines of another kind.
#include <gtest/gtest.h>

#include <string>

#include "antex/antex.h"
#include "line_builder.h"

using antex_test::IdentifyLine;
using antex_test::Labelled;
using antex_test::Read;

namespace {

// Exercises the base behaviour the ANTEX record classes share, one line at a time. The label map
// turns 20-column labels into ids and back; a plain tAntexRecord uses the ids to identify any
// line, while a derived record compares the id with those it accepts and throws before it reads a
// field. Labels shared by two classes, and rows without a label, first get a neutral id that
// ResolveAntexRecordId settles from the block. The remaining tests fix how a line is stored, how
// an error persists and what a record without a line does.
TEST(AntexRecordMap, LabelsAndIds) {
    const tAntexRecordMap &map = tAntexRecordMap::Instance();
    // One shared map: both calls must return the same object, not an equal copy.
    EXPECT_EQ(&map, &tAntexRecordMap::Instance());
    EXPECT_EQ(map.LabelToId("COMMENT             "), atxIdComment);
    EXPECT_EQ(map.LabelToId("END OF ANTENNA      "), atxIdEndOfAntenna);
    EXPECT_EQ(map.LabelToId("NORTH / EAST / UP   "), atxIdNorthEastUpLine);
    EXPECT_EQ(map.LabelToId("COMMENT"), atxIdNone);               // blanks count
    EXPECT_EQ(map.LabelToId("comment             "), atxIdNone);  // case counts
    EXPECT_EQ(map.LabelToId(""), atxIdNone);

    EXPECT_EQ(map.IdToLabel(atxIdVersion), "ANTEX VERSION / SYST");
    EXPECT_EQ(map.IdToLabel(atxIdNominalNEU), "NORTH / EAST / UP   ");
    EXPECT_EQ(map.IdToLabel(atxIdNominalRMS), "NORTH / EAST / UP   ");
    // These ids have no label of their own: correction rows are recognised by their content, the
    // line ids stand for a shared form, and 0, -1 and 28 lie outside the known ids. The lookup has
    // to answer with an empty string for each.
    for (int id : std::initializer_list<int>{atxIdIndElvCorr, atxIdAzElvCorr, atxIdIndElvCorrRMS,
                                             atxIdAzElvCorrRMS, atxIdNorthEastUpLine,
                                             atxIdNoAziLine, atxIdAzimuthLine, 0, -1, 28})
        EXPECT_EQ(map.IdToLabel(id), "") << id;

    // Every labelled record type maps back to itself, except the shared offsets label.
    for (int id = 1; id <= 24; ++id) {
        const std::string label = map.IdToLabel(id);
        // Passes over the correction row types, which have no label to look up.
        if (label.empty()) continue;
        EXPECT_EQ(label.size(), 20u) << id;
        // Both offsets types carry the same label, so the way back can only give the neutral line
        // id. Every other labelled type must return to its own id.
        const int expected =
            (id == atxIdNominalNEU || id == atxIdNominalRMS) ? atxIdNorthEastUpLine : id;
        EXPECT_EQ(map.LabelToId(label), expected) << id;
    }
}

// One line and the id a plain record must give it; `what` serves only to name the case in the test
// output.
struct IdentifyCase {
    const char *what;
    std::string line;
    int id;
};

// GoogleTest finds this overload by the argument type and prints the description instead of the
// bytes of the struct.
void PrintTo(const IdentifyCase &c, std::ostream *os) { *os << c.what; }

class IdentifyTest : public ::testing::TestWithParam<IdentifyCase> {};

TEST_P(IdentifyTest, GivesTheId) { EXPECT_EQ(IdentifyLine(GetParam().line), GetParam().id); }

// Has to stand above the table: both are initialised at run time, in the order in which they
// appear in this file.
const std::string kBlank60(60, ' ');

// The cases show the order of the tests: the label in columns 61 to 80 comes first, so "   NOAZI"
// with a COMMENT label is a comment; then NOAZI in columns 4 to 8; then an azimuth with one
// decimal in columns 1 to 8. With 59 blanks in front, column 61 already holds the O of COMMENT and
// the label no longer matches. A carriage return counts as a character, so it spoils a label it
// falls into but does no harm after column 80.
const IdentifyCase kIdentifyCases[] = {
    {"full comment line", Labelled("text", "COMMENT"), atxIdComment},
    {"short line padded", kBlank60 + "COMMENT", atxIdComment},
    {"label shifted right", kBlank60 + " COMMENT", atxIdNone},
    {"label shifted left", std::string(59, ' ') + "COMMENT             ", atxIdNone},
    {"lower-case label", kBlank60 + "comment", atxIdNone},
    {"other text in label", kBlank60 + "COMMENT  x", atxIdNone},
    {"text after column 80", Labelled("", "END OF HEADER") + "trailing", atxIdEndOfHeader},
    {"line feed dropped", Labelled("", "END OF HEADER") + "\n", atxIdEndOfHeader},
    {"several line feeds dropped", kBlank60 + "COMMENT\n\n", atxIdComment},
    {"carriage return beyond column 80", Labelled("", "END OF ANTENNA") + "\r\n",
     atxIdEndOfAntenna},
    {"carriage return inside the label", kBlank60 + "COMMENT\r\n", atxIdNone},
    {"offsets label", Labelled("      0.60", "NORTH / EAST / UP"), atxIdNorthEastUpLine},
    {"NOAZI row", "   NOAZI    0.00   -0.24", atxIdNoAziLine},
    {"NOAZI with a label", Labelled("   NOAZI", "COMMENT"), atxIdComment},
    {"NOAZI shifted", "  NOAZI    0.00   -0.24", atxIdNone},
    {"noazi in lower case", "   noazi    0.00", atxIdNone},
    {"azimuth row", "   355.0   +0.00   -0.06", atxIdAzimuthLine},
    {"azimuth 5.25", "    5.25    0.00   -0.28", atxIdNone},
    {"negative azimuth", "   -10.0    0.00", atxIdAzimuthLine},
    {"line feed only", "\n", atxIdNone},
    {"blank line", std::string(80, ' '), atxIdNone},
    // Blank columns 1-8 are no azimuth, though they pass the number check
    // when text follows later in the line.
    {"unknown label after blank columns", kBlank60 + "SOMETHING ELSE", atxIdNone},
    {"blank azimuth before values", "            0.00   -0.24", atxIdNone},
};

INSTANTIATE_TEST_SUITE_P(Lines, IdentifyTest, ::testing::ValuesIn(kIdentifyCases));

TEST(AntexRecord, CopiesAndPadsTheLine) {
    tAntexRecord record;
    EXPECT_EQ(record.GetType(), 0);
    EXPECT_STREQ(record.GetLine(), "");
    EXPECT_EQ(record.GetLineLength(), 0u);

    // The line feed is dropped and the carriage return stays, which makes 7 characters; 73 blanks
    // fill the line up to 80.
    const std::string text = "   G01\r\n";
    EXPECT_TRUE(Read(record, text));
    EXPECT_EQ(record.GetLineLength(), 80u);
    EXPECT_EQ(std::string(record.GetLine()), "   G01\r" + std::string(73, ' '));

    // Only as many characters as the length says are taken.
    EXPECT_TRUE(record.SetLine("COMMENT-and-more", 7));
    EXPECT_EQ(std::string(record.GetLine()), "COMMENT" + std::string(73, ' '));

    // 80 columns are the least a stored line has, not the most: a longer line is kept whole.
    const std::string wide(200, '7');
    EXPECT_TRUE(Read(record, wide));
    EXPECT_EQ(record.GetLineLength(), 200u);
    EXPECT_EQ(std::string(record.GetLine()), wide);
}

TEST(AntexRecord, KeepsTheLineWithoutText) {
    tAntexRecord record;
    const std::string line = Labelled("", "END OF HEADER");
    ASSERT_TRUE(Read(record, line));
    // A null text or a length of 0 changes neither the stored line nor the type, and counts as
    // success.
    EXPECT_TRUE(record.SetLine(nullptr, 10));
    EXPECT_TRUE(record.SetLine(line.data(), 0));
    EXPECT_EQ(std::string(record.GetLine()), line);
    EXPECT_EQ(record.GetType(), atxIdEndOfHeader);
}

TEST(AntexRecord, IdentificationRecordFollowsEveryLine) {
    tAntexRecord probe;
    EXPECT_TRUE(Read(probe, Labelled("", "START OF ANTENNA")));
    EXPECT_EQ(probe.GetType(), atxIdStartOfAntenna);
    // The base class accepts any line and gives up the previous type, so one probe can be used for
    // a whole file.
    EXPECT_TRUE(Read(probe, "garbage"));
    EXPECT_EQ(probe.GetType(), atxIdNone);
    EXPECT_TRUE(Read(probe, Labelled("", "END OF ANTENNA")));
    EXPECT_EQ(probe.GetType(), atxIdEndOfAntenna);
    EXPECT_EQ(probe.GetError(), atxNoError);
    EXPECT_TRUE(probe.Format());  // the base writes nothing
}

TEST(AntexRecord, SetLineFromPassesTheLineOn) {
    tAntexRecord probe;
    ASSERT_TRUE(Read(
        probe, "   G02                                                      START OF FREQUENCY  "));
    ASSERT_EQ(probe.GetType(), atxIdStartOfFrequency);
    tAtxRecSOF start;
    EXPECT_TRUE(start.SetLineFrom(probe));
    EXPECT_EQ(start.GetFreqNo(), 2u);
    EXPECT_EQ(start.GetType(), atxIdStartOfFrequency);
    // From itself: the line is read again.
    EXPECT_TRUE(start.SetLineFrom(start));
    EXPECT_EQ(start.GetFreqNo(), 2u);
    EXPECT_EQ(std::string(start.GetLine()), std::string(probe.GetLine()));
}

// A record of a derived class refuses a line of another kind before reading it.
TEST(AntexRecord, RefusesALineOfAnotherKind) {
    tAtxRecSOF start;
    // A value that differs from the 1 in the line, so that a field read by mistake would show.
    start.SetFreqNo(7);
    const std::string end = Labelled("   G01", "END OF FREQUENCY");
    // Caught by hand because the value of the error matters, not just its type. FAIL leaves the
    // test, so the checks below run only after a throw.
    try {
        Read(start, end);
        FAIL() << "no exception";
    } catch (tAtxError error) {
        EXPECT_EQ(error, atxWrongRecordType);
    }
    EXPECT_EQ(start.GetFreqNo(), 7u);  // no field was read
    EXPECT_EQ(start.GetError(), atxNoError);
    EXPECT_EQ(std::string(start.GetLine()), end);  // but the line was copied
    EXPECT_EQ(start.GetType(), atxIdStartOfFrequency);

    tAtxRecIndElvCorr noazi;
    // One blank short of the NOAZI columns, so the line has no id and even the matching class
    // refuses it.
    EXPECT_THROW(Read(noazi, "  NOAZI    0.00   -0.24"), tAtxError);
    tAtxRecAzElvCorr row;
    EXPECT_THROW(Read(row, "    5.25    0.00   -0.28"), tAtxError);
    tAtxRecComment comment;
    EXPECT_THROW(Read(comment, "\n"), tAtxError);  // an unidentified line
}

// Which identification ids each class accepts: its own, and for the classes
// whose lines share a label or have none, the shared id.
TEST(AntexRecord, AcceptedIds) {
    for (int type = 1; type <= 24; ++type) {
        std::unique_ptr<tAntexRecord> record = NewAntexRecord(type);
        ASSERT_NE(record, nullptr) << type;
        EXPECT_EQ(record->GetType(), type);
        EXPECT_EQ(record->GetError(), atxNoError);
        // -1 lies outside the ids tried below, so a type without a shared id accepts nothing but
        // its own.
        int shared = -1;
        switch (type) {
        case atxIdNominalNEU:
        case atxIdNominalRMS:
            shared = atxIdNorthEastUpLine;
            break;
        case atxIdIndElvCorr:
        case atxIdIndElvCorrRMS:
            shared = atxIdNoAziLine;
            break;
        case atxIdAzElvCorr:
        case atxIdAzElvCorrRMS:
            shared = atxIdAzimuthLine;
            break;
        }
        // Runs past the 24 record types to 27 so that the neutral line ids are tried on every
        // class too.
        for (int id = 0; id <= 27; ++id)
            EXPECT_EQ(record->IsRecordType(id), id == type || id == shared) << type << " " << id;
    }
    EXPECT_EQ(NewAntexRecord(0), nullptr);
    EXPECT_EQ(NewAntexRecord(25), nullptr);

    EXPECT_EQ(ResolveAntexRecordId(atxIdNorthEastUpLine, false), atxIdNominalNEU);
    EXPECT_EQ(ResolveAntexRecordId(atxIdNorthEastUpLine, true), atxIdNominalRMS);
    EXPECT_EQ(ResolveAntexRecordId(atxIdNoAziLine, true), atxIdIndElvCorrRMS);
    EXPECT_EQ(ResolveAntexRecordId(atxIdAzimuthLine, false), atxIdAzElvCorr);
    // An id that does not depend on the block passes through unchanged.
    EXPECT_EQ(ResolveAntexRecordId(atxIdComment, true), atxIdComment);
}

// The offsets label serves both offsets classes.
TEST(AntexRecord, OffsetsLabelServesBothBlocks) {
    const std::string line = Labelled("      1.50     -0.32     61.04", "NORTH / EAST / UP");
    tAtxRecNominalNEU neu;
    tAtxRecNominalRMS rms;
    EXPECT_TRUE(Read(neu, line));
    EXPECT_TRUE(Read(rms, line));
    // After reading, each record reports its own type and not the neutral id of the line.
    EXPECT_EQ(neu.GetType(), atxIdNominalNEU);
    EXPECT_EQ(rms.GetType(), atxIdNominalRMS);
    EXPECT_DOUBLE_EQ(rms.GetEast(), static_cast<double>(-0.32f));
}

// Directions other than read and write leave the record as it is; Column
// never points past the line.
TEST(AntexRecord, OtherDirectionsAndColumns) {
    tAtxRecSOF start;
    const std::string line = Labelled("   R02", "START OF FREQUENCY");
    ASSERT_TRUE(Read(start, line));
    // Differs from the 2 in the line, so both a fresh read and a rewrite of the line would be
    // noticed below.
    start.SetFreqNo(9);
    start.Transfer(2);
    start.Transfer(-1);
    EXPECT_EQ(start.GetFreqNo(), 9u);
    EXPECT_EQ(std::string(start.GetLine()), line);
    EXPECT_EQ(start.GetError(), atxNoError);

    EXPECT_EQ(std::string(start.Column(4)), line.substr(3));
    EXPECT_STREQ(start.Column(81), "");
    EXPECT_STREQ(start.Column(82), "");
    EXPECT_STREQ(start.Column(0), "");
    tAtxRecEOF fresh;
    EXPECT_STREQ(fresh.Column(1), "");
    EXPECT_STREQ(fresh.Column(5), "");
}

// A failed read stays failed: the error is never reset.
TEST(AntexRecord, ErrorStays) {
    tAtxRecFreqInfo count;
    // A minus sign is refused in an unsigned field.
    EXPECT_FALSE(Read(count, Labelled("    -1", "# OF FREQUENCIES")));
    EXPECT_EQ(count.GetError(), atxBadField);
    EXPECT_FALSE(Read(count, Labelled("     2", "# OF FREQUENCIES")));
    EXPECT_EQ(count.GetNumFrequencies(), 2u);  // read all the same
    // The old error makes Format report failure as well, so a record that failed once has to be
    // replaced by a new one.
    EXPECT_FALSE(count.Format());
    EXPECT_EQ(count.GetError(), atxBadField);
}

// A record that was never given a line reads an empty line without running
// past it.
TEST(AntexRecord, ReadsWithoutALine) {
    for (int type = 1; type <= 24; ++type) {
        std::unique_ptr<tAntexRecord> record = NewAntexRecord(type);
        // The result is not checked because it depends on the class: a record without fields
        // succeeds, while one that needs a number fails, as the two cases below show. No text also
        // means no identification, so nothing is thrown.
        record->SetLine(nullptr, 0);
        EXPECT_STREQ(record->GetLine(), "") << type;
    }
    tAtxRecEOH end;
    EXPECT_TRUE(end.SetLine(nullptr, 0));
    tAtxRecSOF start;
    EXPECT_FALSE(start.SetLine(nullptr, 0));
    EXPECT_EQ(start.GetError(), atxBadField);
}

}  // namespace
