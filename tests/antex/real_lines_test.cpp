// Every line of two real calibration files (excerpts): identified, read into
// the record class of its kind without error, and written back.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "antex/antex.h"

namespace {

// Turns the lines of two calibration excerpts into typed records and checks their counts, chosen
// field values and the text they write back. ReadFile identifies each line with one shared probe,
// resolves ids that depend on the block, and stores text, id and record side by side in a
// ReadLine. The tests then pick records by class through All and count them through CountKinds.
// CheckWrittenBack formats fresh copies, so the stored records keep what was read from the file.
// The id and the class of the record must agree, because the downcasts are chosen by the id alone.
struct ReadLine {
    std::string text;
    int type;  // record type id, block context resolved
    std::unique_ptr<tAntexRecord> record;
};

// The environment variable wins when it is set and not empty; otherwise the folder compiled in
// under the same name is used. With the folder /d and the name x.atx the result is /d/antex/x.atx.
std::string DataPath(const char *name) {
    const char *dir = std::getenv("GNSSANT_TEST_DATA");
    return std::string(dir && *dir ? dir : GNSSANT_TEST_DATA) + "/antex/" + name;
}

// Reads a file the way a loader does: one identification record for the whole
// file, and a record of the matching class for each line.
std::vector<ReadLine> ReadFile(const char *name) {
    // Binary mode hands the bytes over unchanged, so a carriage return in the file would reach
    // SetLine on every platform.
    std::ifstream in(DataPath(name), std::ios::binary);
    // EXPECT and not ASSERT, because ASSERT needs a function returning void. If the file does not
    // open, the loop reads nothing and the size check in the calling test stops it.
    EXPECT_TRUE(in) << name;
    std::vector<ReadLine> lines;
    tAntexRecord probe;
    bool inRms = false;
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        EXPECT_TRUE(probe.SetLine(text.data(), static_cast<unsigned>(text.size())));
        const int id = probe.GetType();
        EXPECT_NE(id, atxIdNone) << name << ":" << number << ": " << text;
        // The flag is switched before the id is resolved, and it stays set for all lines between
        // the two RMS labels. Inside such a block a NORTH / EAST / UP line becomes
        // atxIdNominalRMS, outside it atxIdNominalNEU.
        if (id == atxIdStartOfRms) inRms = true;
        if (id == atxIdEndOfRms) inRms = false;
        ReadLine line{text, ResolveAntexRecordId(id, inRms), nullptr};
        line.record = NewAntexRecord(line.type);
        // A line whose id has no record class is left out of the result, so it also shows up as a
        // wrong line count in the test.
        if (!line.record) continue;
        // The probe still holds the current line here; its next SetLine would replace it, so the
        // record has to take the line over within the same pass.
        EXPECT_TRUE(line.record->SetLineFrom(probe)) << name << ":" << number << ": " << text;
        EXPECT_EQ(line.record->GetError(), atxNoError) << name << ":" << number;
        // ReadLine owns its record through a unique_ptr and can only be moved. The record itself
        // stays where it is on the heap when the vector grows.
        lines.push_back(std::move(line));
    }
    return lines;
}

// Picks the records of one class in file order, so at(3) is the fourth of its kind and not the
// fourth line. The cast is unchecked and relies on the record having been created from the same
// id. The pointers belong to `lines` and are valid only as long as it lives.
template <class Record>
std::vector<const Record *> All(const std::vector<ReadLine> &lines) {
    std::vector<const Record *> found;
    for (const ReadLine &line : lines)
        if (line.type == Record::kTypeId)
            found.push_back(static_cast<const Record *>(line.record.get()));
    return found;
}

// The map is returned by value and the tests look kinds up with [], so a kind that does not occur
// reads as 0 and fails its count check instead of throwing.
std::map<int, int> CountKinds(const std::vector<ReadLine> &lines) {
    std::map<int, int> kinds;
    for (const ReadLine &line : lines) ++kinds[line.type];
    return kinds;
}

// Texts and frequency numbers are written right-aligned in their columns, so
// the antenna, calibration and block lines of a file (left-aligned texts,
// zero-padded frequency numbers) come back in another layout; these are
// compared by their fields instead.
bool WrittenInFileLayout(const ReadLine &line) {
    switch (line.type) {
    case atxIdCalInfo:
    case atxIdStartOfFrequency:
    case atxIdEndOfFrequency:
    case atxIdStartOfRms:
    case atxIdEndOfRms:
        return false;
    case atxIdAntenna: {
        const auto *antenna = static_cast<const tAtxRecAntenna *>(line.record.get());
        // A type of exactly 20 characters fills its columns, so left and right alignment look the
        // same, as for "AOAD/M_B        NONE". "BLOCK IIA" has only 9 characters and a serial
        // number, so it is compared by fields.
        return std::string(antenna->GetAntennaType()).size() == 20 &&
               antenna->GetSerialNo()[0] == '\0';
    }
    default:
        return true;
    }
}

// Compares the record read from the file with the one read from the written line. `type` must be
// the id both were created from, since it selects the cast.
void CheckSameFields(int type, const tAntexRecord &read, const tAntexRecord &again) {
    if (type == atxIdAntenna) {
        const auto &a = static_cast<const tAtxRecAntenna &>(read);
        const auto &b = static_cast<const tAtxRecAntenna &>(again);
        EXPECT_STREQ(a.GetAntennaType(), b.GetAntennaType());
        EXPECT_STREQ(a.GetSerialNo(), b.GetSerialNo());
    } else if (type == atxIdCalInfo) {
        const auto &a = static_cast<const tAtxRecCalInfo &>(read);
        const auto &b = static_cast<const tAtxRecCalInfo &>(again);
        // A blank keyword (no method) is written as FIELD.
        EXPECT_EQ(b.GetMethod(), a.GetMethod() == 0 ? tAtxRecCalInfo::kField : a.GetMethod());
        EXPECT_STREQ(a.GetAgency(), b.GetAgency());
        EXPECT_EQ(a.GetNumAntennas(), b.GetNumAntennas());
        EXPECT_STREQ(a.GetDate(), b.GetDate());
    } else if (type == atxIdStartOfFrequency) {
        const auto &a = static_cast<const tAtxRecSOF &>(read);
        const auto &b = static_cast<const tAtxRecSOF &>(again);
        EXPECT_EQ(a.GetSystem(), b.GetSystem());
        EXPECT_EQ(a.GetFreqNo(), b.GetFreqNo());
    } else if (type == atxIdEndOfFrequency) {
        const auto &a = static_cast<const tAtxRecEOF &>(read);
        const auto &b = static_cast<const tAtxRecEOF &>(again);
        EXPECT_EQ(a.GetSystem(), b.GetSystem());
        EXPECT_EQ(a.GetFreqNo(), b.GetFreqNo());
    }
}

// Formats a fresh copy of each line. Kinds written in the file's layout must match the source text
// exactly; the others must keep the label and give the same fields when read again. Pass
// `plusSigns` as true when the file writes positive numbers with an explicit sign.
void CheckWrittenBack(const std::vector<ReadLine> &lines, bool plusSigns) {
    for (const ReadLine &line : lines) {
        SCOPED_TRACE(line.text);
        // Format changes the record's line, so a second record is written.
        std::unique_ptr<tAntexRecord> copy = NewAntexRecord(line.type);
        // A failure here leaves this function, so the remaining lines go unchecked, but the test
        // that called it carries on.
        ASSERT_TRUE(copy->SetLine(line.text.data(), static_cast<unsigned>(line.text.size())));
        // A calibration line with a blank keyword makes Format return false, yet the line is still
        // written and is checked below like the others.
        const bool noMethod = line.type == atxIdCalInfo &&
                              static_cast<const tAtxRecCalInfo &>(*copy).GetMethod() == 0;
        EXPECT_EQ(copy->Format(), !noMethod);
        const std::string written(copy->GetLine(), copy->GetLineLength());
        if (WrittenInFileLayout(line)) {
            // Swapping the sign for a blank keeps the columns in place: "+0.00" becomes " 0.00".
            // Comment lines are spared because their text is written as it was read.
            std::string expected = line.text;
            // An explicit + sign is written as a blank.
            if (plusSigns && line.type != atxIdComment)
                std::replace(expected.begin(), expected.end(), '+', ' ');
            EXPECT_EQ(written, expected);
        } else {
            // 60 data columns and the 20-column label; substr(60) compares everything from the
            // label on.
            EXPECT_EQ(written.size(), 80u);
            EXPECT_EQ(written.substr(60), line.text.substr(60));  // the label
            std::unique_ptr<tAntexRecord> again = NewAntexRecord(line.type);
            ASSERT_TRUE(again->SetLine(written.data(), static_cast<unsigned>(written.size())));
            CheckSameFields(line.type, *line.record, *again);
        }
    }
}

TEST(RealLines, Igs05) {
    const std::vector<ReadLine> lines = ReadFile("igs05_excerpt.atx");
    // Stops the test on a wrong count, because the indexes used below assume the complete excerpt.
    ASSERT_EQ(lines.size(), 223u);

    std::map<int, int> kinds = CountKinds(lines);
    EXPECT_EQ(kinds[atxIdVersion], 1);
    EXPECT_EQ(kinds[atxIdRefAnt], 1);
    EXPECT_EQ(kinds[atxIdComment], 5);  // four in the header, one inside an antenna
    EXPECT_EQ(kinds[atxIdEndOfHeader], 1);
    EXPECT_EQ(kinds[atxIdStartOfAntenna], 4);
    EXPECT_EQ(kinds[atxIdValidFrom], 3);
    EXPECT_EQ(kinds[atxIdValidUntil], 2);
    EXPECT_EQ(kinds[atxIdStartOfFrequency], 8);
    EXPECT_EQ(kinds[atxIdNominalNEU], 8);
    EXPECT_EQ(kinds[atxIdIndElvCorr], 8);
    // Azimuths from 0 to 360 in steps of 5 give 360 / 5 + 1 = 73 rows for each of the receiver
    // antenna's two frequency blocks.
    EXPECT_EQ(kinds[atxIdAzElvCorr], 2 * 73);
    EXPECT_EQ(kinds[atxIdEndOfAntenna], 4);

    const auto *version = All<tAtxRecSOH>(lines).at(0);
    EXPECT_EQ(version->GetVersionMajor(), 1u);
    EXPECT_EQ(version->GetVersionMinor(), 4u);
    EXPECT_EQ(version->GetSystem(), 4);
    EXPECT_EQ(All<tAtxRecRefAnt>(lines).at(0)->GetPcvType(), tAtxRecRefAnt::kPcvAbsolute);
    // Four comments stand in the header, so index 4 is the one inside an antenna. The text comes
    // back with its trailing blanks, at the full 60 columns.
    EXPECT_STREQ(All<tAtxRecComment>(lines).at(4)->GetText(),
                 "ATTENTION! PRELIMINARY VALUES!                              ");

    // The first satellite antenna.
    const auto *satellite = All<tAtxRecAntenna>(lines).at(0);
    EXPECT_STREQ(satellite->GetAntennaType(), "BLOCK IIA");
    EXPECT_STREQ(satellite->GetSerialNo(), "G01");
    const auto *calibration = All<tAtxRecCalInfo>(lines).at(0);
    EXPECT_EQ(calibration->GetMethod(), tAtxRecCalInfo::kNoMethod);  // blank keyword
    EXPECT_STREQ(calibration->GetAgency(), "GFZ/TUM");
    EXPECT_STREQ(calibration->GetDate(), "20-APR-05");
    EXPECT_EQ(All<tAtxRecAzInfo>(lines).at(0)->GetDazi(), 0.0);
    const auto *zenith = All<tAtxRecElInfo>(lines).at(0);
    EXPECT_EQ(zenith->GetZen1(), 0.0);
    EXPECT_EQ(zenith->GetZen2(), 14.0);
    EXPECT_EQ(zenith->GetDzen(), 1.0);
    EXPECT_EQ(All<tAtxRecFreqInfo>(lines).at(0)->GetNumFrequencies(), 2u);
    const tAtxEpoch &until = All<tAtxRecValidUntil>(lines).at(0)->GetEpoch();
    EXPECT_EQ(until.year, 2008u);
    EXPECT_EQ(until.month, 10u);
    EXPECT_EQ(until.day, 16u);
    EXPECT_NEAR(until.second, 59.9999999, 1e-9);
    EXPECT_STREQ(All<tAtxRecSinexCode>(lines).at(0)->GetCode(), "IGS05_1627");
    const auto *offsets = All<tAtxRecNominalNEU>(lines).at(0);
    EXPECT_EQ(offsets->GetNorth(), static_cast<double>(279.0f));
    EXPECT_EQ(offsets->GetUp(), static_cast<double>(2201.0f));
    const auto *noazi = All<tAtxRecIndElvCorr>(lines).at(0);
    EXPECT_EQ(noazi->GetValues().Size(), 15u);  // ZEN 0.0 to 14.0 by 1.0

    // GLONASS blocks of a GLONASS satellite.
    std::vector<const tAtxRecSOF *> starts = All<tAtxRecSOF>(lines);
    EXPECT_EQ(starts.at(4)->GetSystem(), kAtxSystemGlonass);
    EXPECT_EQ(starts.at(5)->GetFreqNo(), 2u);

    // The receiver antenna with azimuth-dependent rows.
    const auto *receiver = All<tAtxRecAntenna>(lines).at(3);
    EXPECT_STREQ(receiver->GetAntennaType(), "AOAD/M_B        NONE");
    EXPECT_EQ(All<tAtxRecCalInfo>(lines).at(3)->GetMethod(), tAtxRecCalInfo::kConverted);
    EXPECT_EQ(All<tAtxRecAzInfo>(lines).at(3)->GetDazi(), 5.0);
    EXPECT_EQ(All<tAtxRecElInfo>(lines).at(3)->GetZen2(), 90.0);
    // Six satellite blocks come first, so index 6 is the first of the receiver antenna's two
    // blocks.
    const auto *receiverOffsets = All<tAtxRecNominalNEU>(lines).at(6);
    // The expected value goes through float like the stored one. 0.60f widened to double differs
    // from the double 0.60, so a plain literal would not compare equal.
    EXPECT_EQ(receiverOffsets->GetNorth(), static_cast<double>(0.60f));
    EXPECT_EQ(receiverOffsets->GetEast(), static_cast<double>(-0.46f));
    EXPECT_EQ(receiverOffsets->GetUp(), static_cast<double>(59.24f));
    std::vector<const tAtxRecAzElvCorr *> rows = All<tAtxRecAzElvCorr>(lines);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // i % 73 starts again with the second block: row 72 is azimuth 360 and row 73 is azimuth
        // 0.
        EXPECT_EQ(rows[i]->GetAzimuth(), 5.0 * static_cast<double>(i % 73)) << i;
        EXPECT_EQ(rows[i]->GetValues().Size(), 19u) << i;
    }
    double value = 0;
    // Get reports success through its result and hands the value out through the second argument,
    // so the value is compared only after it succeeded.
    ASSERT_TRUE(rows.at(0)->GetValues().Get(1, value));
    EXPECT_EQ(value, static_cast<double>(-0.28f));

    CheckWrittenBack(lines, false);
}

TEST(RealLines, ExplicitSignsAndCommentsInsideAnAntenna) {
    const std::vector<ReadLine> lines = ReadFile("extra_rcv_excerpt.atx");
    ASSERT_EQ(lines.size(), 329u);

    std::map<int, int> kinds = CountKinds(lines);
    EXPECT_EQ(kinds[atxIdComment], 10);  // three in the header, seven inside the antenna
    EXPECT_EQ(kinds[atxIdStartOfFrequency], 4);
    EXPECT_EQ(kinds[atxIdIndElvCorr], 4);
    // Four frequency blocks with 73 azimuth rows each, 292 rows in all.
    EXPECT_EQ(kinds[atxIdAzElvCorr], 4 * 73);

    EXPECT_STREQ(All<tAtxRecAntenna>(lines).at(0)->GetAntennaType(), "HXCCGX601A      HXCS");
    const auto *calibration = All<tAtxRecCalInfo>(lines).at(0);
    EXPECT_EQ(calibration->GetMethod(), tAtxRecCalInfo::kRobot);
    EXPECT_STREQ(calibration->GetAgency(), "Geo++ GmbH");
    EXPECT_EQ(calibration->GetNumAntennas(), 5u);
    EXPECT_STREQ(calibration->GetDate(), "21-OCT-17");
    EXPECT_EQ(All<tAtxRecFreqInfo>(lines).at(0)->GetNumFrequencies(), 4u);
    // Index 3 is the first comment inside the antenna, after the three of the header.
    EXPECT_STREQ(All<tAtxRecComment>(lines).at(3)->GetText(),
                 "# Number of Calibrated Antennas GPS:      005               ");

    const auto *offsets = All<tAtxRecNominalNEU>(lines).at(0);
    EXPECT_EQ(offsets->GetNorth(), static_cast<double>(-0.03f));
    // Zero is the same in float and double, so it needs no cast, unlike its neighbours.
    EXPECT_EQ(offsets->GetEast(), 0.0);
    EXPECT_EQ(offsets->GetUp(), static_cast<double>(210.06f));

    std::vector<const tAtxRecSOF *> starts = All<tAtxRecSOF>(lines);
    EXPECT_EQ(starts.at(2)->GetSystem(), kAtxSystemGlonass);
    EXPECT_EQ(starts.at(2)->GetFreqNo(), 1u);

    const auto *noazi = All<tAtxRecIndElvCorr>(lines).at(0);
    ASSERT_EQ(noazi->GetValues().Size(), 19u);
    double last = 0;
    ASSERT_TRUE(noazi->GetValues().Get(18, last));
    EXPECT_EQ(last, static_cast<double>(0.87f));
    for (const tAtxRecAzElvCorr *row : All<tAtxRecAzElvCorr>(lines))
        EXPECT_EQ(row->GetValues().Size(), 19u);

    // This file writes explicit plus signs, which Format gives back as blanks.
    CheckWrittenBack(lines, true);
}

}  // namespace
