// Every frequency of an ANTEX entry, against the file itself: the real IGS20
// calibration of TRM57971.00 NONE (25 blocks) read here with a reader of this
// test's own, and generated entries of few frequencies.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "corrections/antex_calibration.h"
#include "corrections/antex_text.h"
#include "corrections/calibration_fixture.h"
#include "corrections/calibration_set.h"
#include "corrections/phase_table.h"
#include "corrections/phase_table_record.h"
#include "support/temp_folder.h"

namespace {

// One frequency block as the file writes it: offsets in millimetres and the
// azimuth rows, each by zenith angle from ZEN1 to ZEN2.
struct FileBlock {
    double north = 0, east = 0, up = 0;
    // Row r holds the values at azimuth r * DAZI, because the NOAZI row is never stored here; the
    // last row repeats the first when the grid closes at 360 degrees.
    std::vector<std::vector<double>> rows;  // [azimuth row][zenith]
};

// The list keeps the order of the file, which the map loses by sorting its keys. A code gets its
// map entry only when its first offset or azimuth line is read.
struct FileEntry {
    std::vector<std::string> codes;  // in file order
    std::map<std::string, FileBlock> blocks;
    double dazi = 0, zen1 = 0, zen2 = 0, dzen = 0;
};

// Cuts a line into fixed columns instead of splitting at blanks, so numbers that touch each other
// still come apart. A last piece shorter than the width is dropped: from 8 with width 8, a line of
// 30 characters gives the two values at 8 and 16.
std::vector<double> Fields(const std::string &line, size_t from, size_t width) {
    std::vector<double> values;
    for (size_t at = from; at + width <= line.size(); at += width)
        values.push_back(std::strtod(line.substr(at, width).c_str(), nullptr));
    return values;
}

// A plain reader of the one entry of a file, RMS blocks left out.
FileEntry ReadEntry(const std::string &path) {
    FileEntry entry;
    std::ifstream in(path);
    std::string line, code;
    bool rms = false;
    while (std::getline(in, line)) {
        // ANTEX labels start at column 61. A long azimuth row also has text there, but the tests
        // below compare the start of the label, so its digits match none of them.
        const std::string label = line.size() > 60 ? line.substr(60) : "";
        if (label.rfind("DAZI", 0) == 0) entry.dazi = std::strtod(line.c_str(), nullptr);
        if (label.rfind("ZEN1 / ZEN2 / DZEN", 0) == 0) {
            std::istringstream(line) >> entry.zen1 >> entry.zen2 >> entry.dzen;
        } else if (label.rfind("START OF FREQ RMS", 0) == 0) {
            // RMS blocks have the same row layout as the real ones, so without this flag their
            // rows would be appended to a calibration. The end label is tested before the flag,
            // otherwise the flag could never be cleared.
            rms = true;
        } else if (label.rfind("END OF FREQ RMS", 0) == 0) {
            rms = false;
        } else if (rms) {
            continue;
        } else if (label.rfind("START OF FREQUENCY", 0) == 0) {
            // The code stands in columns 4 to 6, so "   G02" gives "G02". Offsets and rows that
            // follow are filed under it until the block ends.
            code = line.substr(3, 3);
            entry.codes.push_back(code);
        } else if (label.rfind("NORTH / EAST / UP", 0) == 0) {
            std::istringstream(line) >> entry.blocks[code].north >> entry.blocks[code].east >>
                entry.blocks[code].up;
        } else if (label.rfind("END OF FREQUENCY", 0) == 0) {
            // An empty code marks the space between blocks, where the last branch must not take a
            // line for an azimuth row.
            code.clear();
        } else if (!code.empty() && line.rfind("   NOAZI", 0) != 0 && line.size() > 8) {
            // The first 8 columns are the azimuth itself and are skipped. It is not checked; the
            // place of the row in the list stands for it.
            entry.blocks[code].rows.push_back(Fields(line, 8, 8));
        }
    }
    return entry;
}

// Millimetres of the file to the metres the interface returns.
const double kMm = 1e-3;

class AntexFrequencies : public CalibrationDatabase {
protected:
    std::vector<std::string> Codes(const char *antenna) {
        // The codes come back as one text separated by blanks. The count starts at -1 so that a
        // call which does not write it cannot agree with the number of words.
        char codes[ANT_FREQUENCY_LIST_SIZE];
        int32_t count = -1;
        EXPECT_EQ(ant_GetCalibratedFrequencies(antenna, codes, &count), ANT_OK);
        std::vector<std::string> list;
        std::istringstream words(codes);
        for (std::string word; words >> word;) list.push_back(word);
        EXPECT_EQ(static_cast<size_t>(count), list.size());
        return list;
    }
    double Variation(const char *antenna, const std::string &code, double elevation,
                     double azimuth) {
        // A start value unlike the corrections expected here, so an output left unwritten shows up
        // in the comparison as well.
        double value = 99;
        EXPECT_EQ(
            ant_GetFrequencyVariationByName(&value, elevation, azimuth, antenna, code.c_str()),
            ANT_OK)
            << code;
        return value;
    }
};

TEST_F(AntexFrequencies, EveryFrequencyOfTheIgs20FileAsTheFileHasIt) {
    const FileEntry file = ReadEntry(CalibrationData("ngs20_TRM57971.00_NONE.atx"));
    ASSERT_EQ(file.codes.size(), 25u);
    EXPECT_EQ(Codes("TRM57971"), file.codes);
    // Both ends of the zenith range are nodes, hence the one added: 0 to 90 in steps of 5 gives
    // 19.
    const int zeniths = static_cast<int>((file.zen2 - file.zen1) / file.dzen) + 1;
    for (const std::string &code : file.codes) {
        SCOPED_TRACE(code);
        const FileBlock &block = file.blocks.at(code);
        double neu[3];
        ASSERT_EQ(ant_GetFrequencyOffsetByName(neu, "TRM57971", code.c_str()), ANT_OK);
        // The expected value is rounded to float in millimetres first and divided in double
        // afterwards. Exact equality depends on that order, since most decimal offsets differ in
        // their last digits between float and double.
        EXPECT_EQ(neu[0], static_cast<float>(block.north) / 1000.0);
        EXPECT_EQ(neu[1], static_cast<float>(block.east) / 1000.0);
        EXPECT_EQ(neu[2], static_cast<float>(block.up) / 1000.0);
        // 0 to 360 degrees in steps of 5, both ends included.
        ASSERT_EQ(block.rows.size(), 73u);
        // At the nodes the file's values exactly, in metres.
        for (size_t row = 0; row < block.rows.size(); ++row) {
            ASSERT_EQ(block.rows[row].size(), static_cast<size_t>(zeniths));
            for (int z = 0; z < zeniths; ++z) {
                const double azimuth = static_cast<double>(row) * file.dazi,
                             elevation = 90.0 - z * file.dzen;
                // An assertion, so that one wrong grid stops the test at its first node instead of
                // reporting thousands.
                ASSERT_EQ(Variation("TRM57971", code, elevation, azimuth),
                          static_cast<float>(block.rows[row][static_cast<size_t>(z)]) / 1000.0)
                    << elevation << " " << azimuth;
            }
        }
        // Between the nodes the bilinear value of the four around.
        for (double elevation : {2.5, 31.7, 47.5, 88.9}) {
            // With steps of 5 degrees, azimuth 357.5 falls in row 71 with weight 0.5, so it needs
            // the closing row 72 as its upper neighbour.
            for (double azimuth : {1.25, 92.5, 181.0, 357.5}) {
                const double zenith = 90.0 - elevation;
                // The cast truncates, which is the lower node because both angles are positive.
                // Elevation 88.9 with DZEN 5 is zenith 1.1: node 0 and weight 0.22.
                const int z0 = static_cast<int>(zenith / file.dzen),
                          r0 = static_cast<int>(azimuth / file.dazi);
                const double wz = zenith / file.dzen - z0, wa = azimuth / file.dazi - r0;
                auto at = [&](int r, int z) {
                    return block.rows[static_cast<size_t>(r)][static_cast<size_t>(z)];
                };
                const double expected =
                    ((1 - wa) * ((1 - wz) * at(r0, z0) + wz * at(r0, z0 + 1)) +
                     wa * ((1 - wz) * at(r0 + 1, z0) + wz * at(r0 + 1, z0 + 1))) *
                    kMm;
                // Not exact as at the nodes: the expected value is worked out from the doubles of
                // the file, not from values rounded to float.
                EXPECT_NEAR(Variation("TRM57971", code, elevation, azimuth), expected, 1e-9)
                    << elevation << " " << azimuth;
            }
        }
    }
}

TEST_F(AntexFrequencies, TheL1AndL2OfTheInterfaceAreG01AndG02) {
    for (int frequency : {1, 2}) {
        const char *code = frequency == 1 ? "G01" : "G02";
        double neu[3], block[3];
        ASSERT_EQ(
            ant_GetPhaseNominalNEUOffsetByName(neu, "TRM57971", static_cast<int8_t>(frequency)),
            ANT_OK);
        ASSERT_EQ(ant_GetFrequencyOffsetByName(block, "TRM57971", code), ANT_OK);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(neu[k], block[k]) << code;
        // Both loops run past the ends of the grid on purpose, to elevation -5 and 94.9 and to
        // azimuth -10 and 369.9. No fixed value is expected there; the two interfaces only have to
        // succeed and give the same number.
        for (double elevation = -5.0; elevation <= 95.0; elevation += 2.7) {
            for (double azimuth = -10.0; azimuth < 370.0; azimuth += 13.1) {
                double old = 0;
                ASSERT_EQ(ant_GetPhaseCorrectionByName(&old, elevation, azimuth, "TRM57971",
                                                       static_cast<int8_t>(frequency)),
                          ANT_OK);
                ASSERT_EQ(old, Variation("TRM57971", code, elevation, azimuth))
                    << code << " " << elevation << " " << azimuth;
            }
        }
    }
    AntPhaseTable table{};
    ASSERT_EQ(ant_ReadPhaseTable("TRM57971", &table), ANT_OK);
    EXPECT_EQ(table.hasL2, 1);
    EXPECT_EQ(table.azimuthStep, 5);
    EXPECT_EQ(table.elevationMin, 0);
    EXPECT_FLOAT_EQ(table.l1NominalOffset[2], 64.24f);
}

TEST_F(AntexFrequencies, AnEntryOfE01AndE05Only) {
    // The interface takes E01 as L1 and has no L2; the extensions answer both.
    AntPhaseTable table{};
    ASSERT_EQ(ant_ReadPhaseTable("GALILEO", &table), ANT_OK);
    EXPECT_EQ(table.hasL2, 0);
    EXPECT_EQ(table.l2Grid, nullptr);
    EXPECT_EQ(Codes("GALILEO"), (std::vector<std::string>{"E01", "E05"}));
    // Every block is lowered by the RINEX method's 50 mm.
    double neu[3];
    ASSERT_EQ(ant_GetPhaseNominalNEUOffsetByName(neu, "GALILEO", 1), ANT_OK);
    EXPECT_NEAR(neu[2], (55.0 - 50.0) * kMm, 1e-9);
    // The code is accepted in lower case too.
    ASSERT_EQ(ant_GetFrequencyOffsetByName(neu, "GALILEO", "e05"), ANT_OK);
    // The reduction touches the up component only, so north stays as the file has it.
    EXPECT_NEAR(neu[0], -0.5 * kMm, 1e-9);
    EXPECT_NEAR(neu[2], (62.0 - 50.0) * kMm, 1e-9);
    // The file's values: E01 is azimuth / 10 - zenith / 10, E05 twice that plus 1.
    EXPECT_NEAR(Variation("GALILEO", "E01", 30.0, 90.0), (9.0 - 6.0) * kMm, 1e-12);
    // Elevation 45 is zenith 45, so E01 is 13.5 - 4.5 = 9 mm and E05 is 2 * 9 + 1 = 19 mm.
    EXPECT_NEAR(Variation("GALILEO", "E05", 45.0, 135.0), (2 * (13.5 - 4.5) + 1) * kMm, 1e-12);
    // The name L1 follows the block the interface chose, which is E01 in this entry.
    EXPECT_EQ(Variation("GALILEO", "L1", 45.0, 135.0), Variation("GALILEO", "E01", 45.0, 135.0));
    // L2 of the interface reads 0.0; the extensions say there is none.
    double value = 9;
    ASSERT_EQ(ant_GetPhaseCorrectionByName(&value, 45.0, 135.0, "GALILEO", 2), ANT_OK);
    EXPECT_EQ(value, 0.0);
    // G01 is absent although the entry has an L1: a system code is not replaced by another
    // system's block. The last name fails because of its L2 part alone.
    for (const char *missing : {"L2", "G01", "E06", "IF:E01+L2"}) {
        // Reset for each name, so the 0.0 checked below must have been written by the failing
        // call.
        value = 9;
        EXPECT_EQ(ant_GetFrequencyVariationByName(&value, 45.0, 135.0, "GALILEO", missing),
                  ANT_E_ABSENT)
            << missing;
        EXPECT_EQ(value, 0.0);
    }
}

// Generated entries: which blocks the set keeps and which the interface takes.
class GeneratedEntries : public CalibrationDatabase, public PhaseTableRecord {
protected:
    void TearDown() override {
        // The set can be null here, after a failed scan or in a test that never asks for one, so
        // the release has to accept that.
        corr_ReleaseCalibration(blocks);
        corr_ReleasePhaseTableGrids(&table);
        CalibrationDatabase::TearDown();
    }

    int Scan(const std::vector<std::string> &parts, int frequencies) {
        corr_ReleaseCalibration(blocks);
        // Cleared before the scan, so that a set seen afterwards comes from this scan and not from
        // the one before.
        blocks = nullptr;
        corr_ReleasePhaseTableGrids(&table);
        // The temporary stream is closed at the end of this statement, so the text is complete on
        // disk before the file is opened for reading.
        std::ofstream(path_) << antex_text::Header()
                             << antex_text::Entry("TESTANT A       NONE", parts, frequencies);
        FILE *file = plat_OpenText(path_.c_str(), "r");
        EXPECT_NE(file, nullptr);
        if (file == nullptr) return -100;
        // The last argument asks for the whole set of blocks; without it the scan fills only the
        // table.
        const int result = corr_ScanAntexCalibration(file, &table, "SCAN_A", true, &blocks);
        std::fclose(file);
        return result;
    }

    // The codes of the set in its order, and which of them L1 and L2 are.
    std::string Layout() const {
        // A missing L2 has a negative index, which no i equals, so it leaves no mark. Example:
        // "G01=L1 R01".
        std::string text;
        for (int i = 0; blocks != nullptr && i < blocks->count; ++i) {
            text += (i ? " " : "") + std::string(blocks->blocks[i].code);
            if (i == blocks->l1) text += "=L1";
            if (i == blocks->l2) text += "=L2";
        }
        return text;
    }

    CorrCalibration *blocks = nullptr;
    TempFolder folder_;
    std::string path_ = folder_ / "generated.atx";
};

// The value of a block is its place counted from 1, so a code listed twice has different values
// and a test can tell which of the two was kept.
std::vector<std::string> Blocks(const std::vector<std::string> &names, bool rms) {
    std::vector<std::string> parts;
    for (size_t k = 0; k < names.size(); ++k) {
        parts.push_back(antex_text::Block(names[k], static_cast<double>(k + 1)));
        if (rms) parts.push_back(antex_text::RmsBlock(names[k]));
    }
    return parts;
}

TEST_F(GeneratedEntries, TheSetKeepsEveryBlockInFileOrder) {
    struct Case {
        std::vector<std::string> names;
        int frequencies;
        bool rms;
        const char *layout;
    } cases[] = {
        {{"G01"}, 1, false, "G01=L1"},
        {{"G01"}, 2, true, "G01=L1"},
        {{"G01", "R01"}, 2, false, "G01=L1 R01"},
        {{"G01", "C02", "G02"}, 3, true, "G01=L1 C02 G02=L2"},
        {{"R01", "R02", "G01", "G02"}, 4, false, "R01 R02 G01=L1 G02=L2"},
        {{"E01", "E05"}, 2, true, "E01=L1 E05"},
        {{"C02", "G01"}, 2, false, "C02=L2 G01=L1"},
        // A block of a code read before is passed over.
        {{"G01", "G02", "G01"}, 3, false, "G01=L1 G02=L2"},
        // Without a frequency count L2 is still read.
        {{"G01", "G02", "E05"}, 0, false, "G01=L1 G02=L2 E05"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.layout);
        ASSERT_EQ(Scan(Blocks(c.names, c.rms), c.frequencies), ANTEX_SCAN_LOADED);
        EXPECT_EQ(Layout(), c.layout);
        EXPECT_EQ(table.hasL2, blocks->l2 >= 0 ? 1 : 0);
        // The table's grids are those of its blocks, and so are its offsets.
        EXPECT_EQ(table.l1Grid, blocks->blocks[blocks->l1].grid);
        EXPECT_EQ(table.l1NominalOffset[0], blocks->blocks[blocks->l1].offset[0]);
        if (blocks->l2 >= 0) {
            EXPECT_EQ(table.l2Grid, blocks->blocks[blocks->l2].grid);
        }
        // Each block has its own values (north = its place in the list).
        for (int i = 0; i < blocks->count; ++i) {
            const std::string code = blocks->blocks[i].code;
            // Finds the first place of the code. For G01, G02, G01 that is place 0, so G01 must
            // carry 1 and not the 3 of its repetition. The search has no end check and relies on
            // the set holding only listed codes.
            size_t place = 0;
            while (c.names[place] != code) ++place;
            EXPECT_EQ(blocks->blocks[i].offset[0], static_cast<float>(place + 1)) << code;
            ASSERT_NE(blocks->blocks[i].grid, nullptr);
            // Entry 2 is the zenith node of the first column, where the generated grid has the
            // plain value of the block.
            EXPECT_FLOAT_EQ(blocks->blocks[i].grid[2], static_cast<float>(place + 1)) << code;
        }
    }
}

TEST_F(GeneratedEntries, ABlockThatDoesNotReadIsLeftOutUnlessTheInterfaceNeedsIt) {
    // Unreadable in two ways: its offset line has no number, and its NOAZI row has a single value.
    const std::string broken = antex_text::Line("   E05", "START OF FREQUENCY") +
                               antex_text::Line("      bad", "NORTH / EAST / UP") +
                               "   NOAZI    1.00\n" +
                               antex_text::Line("   E05", "END OF FREQUENCY");
    std::vector<std::string> parts = Blocks({"G01", "G02"}, false);
    // Placed between G01 and G02, so the scan has to get past it to find L2.
    parts.insert(parts.begin() + 1, broken);
    ASSERT_EQ(Scan(parts, 3), ANTEX_SCAN_LOADED);
    EXPECT_EQ(Layout(), "G01=L1 G02=L2");
    // The same block in place of G02 ends the load, as it did.
    parts = Blocks({"G01"}, false);
    std::string second = broken;
    // Renames the start and the end label alike, so the block still closes under its own code and
    // fails for its contents only. The loop ends because the replacement contains no E05.
    for (size_t at; (at = second.find("E05")) != std::string::npos;) second.replace(at, 3, "G02");
    parts.push_back(second);
    EXPECT_EQ(Scan(parts, 2), ANTEX_SCAN_FAILED);
    ExpectCleared();
    // A failed scan hands out no set, not even one with the G01 it had already read.
    EXPECT_EQ(blocks, nullptr);
}

TEST_F(GeneratedEntries, WithoutTheSetTheTableKeepsItsGrids) {
    // The scan of the L1/L2 interface alone: the other blocks are released
    // and the table's grids stay valid.
    std::ofstream(path_) << antex_text::Header()
                         << antex_text::Entry("TESTANT A       NONE",
                                              Blocks({"R01", "G01", "E05", "G02"}, true), 4);
    FILE *file = plat_OpenText(path_.c_str(), "r");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(corr_ScanAntexCalibration(file, &table, "SCAN_A", true), ANTEX_SCAN_LOADED);
    std::fclose(file);
    // G01 is second and G02 fourth in the list, hence 2 and 4. The grid is read after the scan has
    // returned, when the blocks of R01 and E05 are already gone.
    EXPECT_FLOAT_EQ(table.l1NominalOffset[0], 2.0f);
    EXPECT_FLOAT_EQ(table.l2Grid[2], 4.0f);
}

}  // namespace
