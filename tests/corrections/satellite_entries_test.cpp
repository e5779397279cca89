// The satellite entries of an ANTEX file: which entry a satellite code or SVN
// answers at an epoch (a code reused by newer satellites, an entry without
// VALID UNTIL, the gaps between entries), the index against a scan from the
// start, and what an entry's blocks read to, on an excerpt of igs05.atx and
// on small files written here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "corrections/antex_text.h"
#include "corrections/calibration_stream.h"
#include "corrections/satellite_entries.h"
#include "gnssant.h"
#include "support/test_data.h"

using antex_text::Header;
using antex_text::Line;

namespace {

// Binary mode keeps each byte, line ends included, so positions in the string are positions in the
// file.
std::string Excerpt() {
    std::ifstream in(TestData("antex/igs05_satellites.atx"), std::ios::binary);
    std::stringstream whole;
    whole << in.rdbuf();
    return whole.str();
}

// Built without the bytes, the index keeps the text of its entries. It therefore stays usable
// after `text` and the local stream are gone, as with IndexOf(Excerpt()), whose argument ends with
// the statement.
std::unique_ptr<CorrSatelliteIndex> IndexOf(const std::string &text) {
    CalibrationStream stream(text.data(), text.size(), 0);
    return corr_IndexSatellites(stream);
}

// The time of day defaults to midnight, so a date alone gives a whole number of days.
double Mjd(int y, int mo, int d, int h = 0, int mi = 0, double s = 0.0) {
    return corr_ModifiedJulianDate(y, mo, d, h, mi, s);
}

// The day count starts at 17 November 1858, and half a day is exact in binary, so equality can be
// tested. 2024 has a 29 February; 1900 has none, since a century year needs to be divisible by
// 400.
TEST(SatelliteEpochs, ModifiedJulianDatesOfKnownDays) {
    EXPECT_EQ(Mjd(1858, 11, 17), 0.0);
    EXPECT_EQ(Mjd(2000, 1, 1, 12), 51544.5);
    EXPECT_EQ(Mjd(2009, 6, 18, 12), 55000.5);
    EXPECT_EQ(Mjd(1980, 1, 6), 44244.0);  // the start of GPS time
    EXPECT_EQ(Mjd(2024, 2, 29), Mjd(2024, 3, 1) - 1.0);
    EXPECT_EQ(Mjd(1900, 3, 1), Mjd(1900, 2, 28) + 1.0);  // no 29 February in 1900
}

// What a look-up answers: the entry's SVN, or the status.
struct Case {
    // Either a satellite code such as G01 or an SVN such as G032; a look-up takes both.
    const char *satellite;
    double epoch;
    // Identifies the expected entry, since one code is shared by several satellites.
    const char *svn;  // null: `status`
    int status;
};

// Epochs are chosen at the edges of the intervals. Near 55000 neighbouring doubles lie about
// 7.3e-12 days apart, while the 1e-7 s between an end at 23:59:59.9999999 and midnight is only
// 1.2e-12 days. The end thus rounds to midnight itself, two adjoining entries both contain that
// instant, and the look-up has to prefer the newer.
std::vector<Case> Cases() {
    // Dates count in days, so one second is 1/86400.
    const double secondBefore = 1.0 / 86400.0;
    return {
        {"G01", Mjd(1992, 11, 22) - secondBefore, nullptr, ANT_E_NOT_VALID},  // before the first
        {"G01", Mjd(1992, 11, 22), "G032", ANT_OK},                           // VALID FROM included
        {"G01", Mjd(2008, 10, 16, 23, 59, 59.9999999), "G032", ANT_OK},   // VALID UNTIL included
        {"G01", Mjd(2008, 10, 17, 0, 0, 1.0), nullptr, ANT_E_NOT_VALID},  // between two satellites
        {"G01", Mjd(2008, 10, 23), "G037", ANT_OK},
        {"G01", Mjd(2009, 2, 1), nullptr, ANT_E_NOT_VALID},
        {"G01", Mjd(2009, 3, 24), "G049", ANT_OK},
        {"G01", Mjd(2200, 1, 1), "G049", ANT_OK},  // no VALID UNTIL
        {"G01", 1e12, "G049", ANT_OK},
        {"g01", Mjd(2000, 1, 1), "G032", ANT_OK},  // any case, blanks around
        {" G05 ", Mjd(2009, 6, 8, 12), "G035", ANT_OK},
        {"G05", Mjd(2009, 8, 17), "G050", ANT_OK},
        // At the midnight that ends one entry and starts the next (the end at
        // 23:59:59.9999999 and the start are one date in double precision),
        // the newer one.
        {"R01", Mjd(2009, 12, 14), "R730", ANT_OK},
        {"R01", Mjd(2009, 12, 13, 23, 59, 59.0), "R796", ANT_OK},
        // An SVN flown under two codes answers by its own intervals.
        {"G037", Mjd(2000, 1, 1), "G037", ANT_OK},
        {"G037", Mjd(2008, 6, 1), nullptr, ANT_E_NOT_VALID},
        {"G037", Mjd(2008, 12, 1), "G037", ANT_OK},
        {"G050", Mjd(2009, 8, 1), nullptr, ANT_E_NOT_VALID},
        {"G09", Mjd(2009, 8, 1), nullptr, ANT_E_NO_ANTENNA},  // not in the file
        {"G999", Mjd(2009, 8, 1), nullptr, ANT_E_NO_ANTENNA},
        {"3S-02-TSADM", Mjd(2009, 8, 1), nullptr, ANT_E_NO_ANTENNA},  // a receiver antenna
    };
}

TEST(SatelliteIndex, KeepsOnlyTheSatelliteEntriesByCodeAndBySvn) {
    auto index = IndexOf(Excerpt());
    ASSERT_EQ(index->entries.size(), 9u);
    EXPECT_EQ(corr_SatelliteEntryCount(*index, "G01"), 3u);
    // Case and trailing blanks do not matter, but the next line shows that the rest must match in
    // full: G0 is no prefix search for G01 or G05.
    EXPECT_EQ(corr_SatelliteEntryCount(*index, "g037 "), 2u);
    EXPECT_EQ(corr_SatelliteEntryCount(*index, "G0"), 0u);
    // The last argument counts from 0 among the satellite's own entries, and the result is a
    // position in the whole index. G037 has two entries, so 1 is its last and 2 gives -1.
    EXPECT_EQ(corr_SatelliteEntryNumber(*index, "G037", 1), 5);
    EXPECT_EQ(corr_SatelliteEntryNumber(*index, "G037", 2), -1);
    const CorrSatelliteEntry &first = index->entries[0];
    EXPECT_STREQ(first.type, "BLOCK IIA");
    EXPECT_STREQ(first.code, "G01");
    EXPECT_STREQ(first.svn, "G032");
    EXPECT_STREQ(first.cospar, "1992-079A");
    EXPECT_EQ(first.validFrom, Mjd(1992, 11, 22));
    EXPECT_EQ(first.validUntil, Mjd(2008, 10, 16, 23, 59, 59.9999999));
    char text[CORR_EPOCH_TEXT_SIZE];
    corr_EpochText(first.until, text);
    EXPECT_STREQ(text, "2008-10-16T23:59:59.9999999");
    // An entry without VALID UNTIL ends at infinity, so the comparison with the epoch needs no
    // special case.
    EXPECT_EQ(index->entries[2].validUntil, HUGE_VAL);
    // Indexing takes only the heading and the validity; a look-up that needs the entry reads its
    // blocks then.
    EXPECT_EQ(first.read, 0) << "blocks are read at the first look-up";
}

TEST(SatelliteIndex, EachSatelliteAnswersInItsOwnIntervalAsTheScanFromTheStartDoes) {
    const std::string text = Excerpt();
    // Entries that keep their text, and entries read from the file's bytes.
    CalibrationStream whole(text.data(), text.size(), 0);
    std::unique_ptr<CorrSatelliteIndex> indexes[2] = {
        IndexOf(text), corr_IndexSatellites(whole, text.data(), text.size())};
    // Each case runs against both kinds of index and against a plain scan. The scan uses no index,
    // so an error in building one shows up as a difference.
    for (const Case &c : Cases())
        for (auto &index : indexes) {
            SCOPED_TRACE(std::string(c.satellite) + " at " + std::to_string(c.epoch) +
                         (index->bytes != nullptr ? " from the bytes" : " from the texts"));
            const CorrSatelliteEntry *entry = nullptr;
            const int status = corr_FindSatellite(*index, c.satellite, c.epoch, &entry);
            // A new stream for each case, because the scan reads on from where the stream stands
            // and has to begin at the start of the file.
            CalibrationStream stream(text.data(), text.size(), 0);
            CorrSatelliteEntry scanned;
            // The statuses are compared for failures too: not valid at the epoch and not in the
            // file must stay apart on both paths.
            EXPECT_EQ(corr_ScanForSatellite(stream, c.satellite, c.epoch, &scanned), status);
            if (c.svn == nullptr) {
                EXPECT_EQ(status, c.status);
                EXPECT_EQ(entry, nullptr);
                continue;
            }
            // Stops here on a failure, since `entry` would be null in the lines below.
            ASSERT_EQ(status, ANT_OK);
            EXPECT_STREQ(entry->svn, c.svn);
            // An SVN may have several entries, so the position in the file is what proves that
            // both found the same one.
            EXPECT_EQ(entry->offset, scanned.offset);
            EXPECT_STREQ(entry->svn, scanned.svn);
            // Equal sizes are needed before the loop indexes both vectors with one counter.
            ASSERT_EQ(entry->blocks.size(), scanned.blocks.size());
            for (size_t k = 0; k < entry->blocks.size(); ++k) {
                EXPECT_STREQ(entry->blocks[k].code, scanned.blocks[k].code);
                EXPECT_EQ(entry->blocks[k].noazi, scanned.blocks[k].noazi);
            }
        }
}

TEST(SatelliteEntry, ReadsTheFilesOffsetsAndNadirRows) {
    auto index = IndexOf(Excerpt());
    const CorrSatelliteEntry *entry = nullptr;
    ASSERT_EQ(corr_FindSatellite(*index, "G01", Mjd(2000, 1, 1), &entry), ANT_OK);
    EXPECT_EQ(entry->nadirMin, 0.0);
    EXPECT_EQ(entry->nadirMax, 14.0);
    EXPECT_EQ(entry->nadirStep, 1.0);
    // Nadir 0 to 14 by 1 has both ends as nodes: 14 / 1 + 1 = 15 rows, and as many values in each
    // NOAZI line.
    EXPECT_EQ(entry->rows, 15);
    EXPECT_EQ(entry->azimuthStep, 0.0);
    ASSERT_EQ(entry->blocks.size(), 2u);
    EXPECT_STREQ(entry->blocks[0].code, "G01");
    EXPECT_STREQ(entry->blocks[1].code, "G02");
    // The three offsets keep the order of the NORTH / EAST / UP line.
    EXPECT_EQ(entry->blocks[0].offset[0], 279.0);
    EXPECT_EQ(entry->blocks[0].offset[1], 0.0);
    EXPECT_EQ(entry->blocks[0].offset[2], 2201.0);
    const std::vector<double> row = {-0.80, -0.90, -0.90, -0.80, -0.40, 0.20,  0.80, 1.30,
                                     1.40,  1.20,  0.70,  0.00,  -0.40, -0.70, -0.90};
    ASSERT_EQ(entry->blocks[0].noazi.size(), row.size());
    // Exact equality holds because the values are kept as the file gives them, with no change of
    // unit or sign.
    for (size_t k = 0; k < row.size(); ++k) EXPECT_EQ(entry->blocks[0].noazi[k], row[k]);
}

TEST(SatelliteEntry, VariationIsTheNodeValueLinearBetweenAndClampedBeyond) {
    auto index = IndexOf(Excerpt());
    const CorrSatelliteEntry *entry = nullptr;
    ASSERT_EQ(corr_FindSatellite(*index, "G05", Mjd(2010, 1, 1), &entry), ANT_OK);
    const CorrSatelliteBlock &block = entry->blocks[0];
    // The azimuth of 123 is arbitrary: this entry has no azimuth rows, so it must not affect the
    // result.
    auto at = [&](double nadir) { return corr_SatelliteVariation(*entry, block, nadir, 123.0); };
    for (int node = 0; node < entry->rows; ++node)
        EXPECT_EQ(at(node), block.noazi[static_cast<size_t>(node)]) << node;
    // 2.25 lies a quarter of the way from node 2 to node 3; 13.5 on the next line is the mean of
    // the last two nodes.
    EXPECT_DOUBLE_EQ(at(2.25), block.noazi[2] + 0.25 * (block.noazi[3] - block.noazi[2]));
    EXPECT_DOUBLE_EQ(at(13.5), (block.noazi[13] + block.noazi[14]) / 2.0);
    EXPECT_EQ(at(-3.0), block.noazi[0]);
    // Even a rounding error beyond the last node must give that node's value and not read past the
    // end of the row.
    EXPECT_EQ(at(14.0 + 1e-9), block.noazi[14]);
    EXPECT_EQ(at(90.0), block.noazi[14]);
    EXPECT_EQ(corr_SatelliteVariation(*entry, block, 2.5, 0.0), at(2.5)) << "no azimuth rows";
}

// A satellite entry of nadir 0 to 10 by 5, DAZI `dazi`, with the blocks given.
std::string SatelliteEntry(const std::string &blocks, const char *dazi = "     0.0",
                           const char *zenith = "     0.0  10.0   5.0") {
    // The entry is valid from 28 May 2010 with no end, so the tests can ask for any later date.
    // Nadir 0 to 10 by 5 makes three values a full row. The frequency count says 2 whatever blocks
    // are passed in, and entries with a single block still read.
    return Line("", "START OF ANTENNA") +
           Line("BLOCK IIF           G25                 G062      2010-022A", "TYPE / SERIAL NO") +
           Line(dazi, "DAZI") + Line(zenith, "ZEN1 / ZEN2 / DZEN") +
           Line("     2", "# OF FREQUENCIES") +
           Line("  2010     5    28     0     0    0.0000000", "VALID FROM") + blocks +
           Line("", "END OF ANTENNA");
}

// The rows are added as given, without a label, so a test can pass one of the wrong length. The
// offsets are the same for each block.
std::string Block(const char *code, const std::vector<std::string> &rows) {
    std::string block = Line(std::string("   ") + code, "START OF FREQUENCY") +
                        Line("    394.00      0.00   1561.00", "NORTH / EAST / UP");
    for (const std::string &row : rows) block += row + "\n";
    return block + Line(std::string("   ") + code, "END OF FREQUENCY");
}

TEST(SatelliteEntry, AzimuthRowsGiveABilinearVariation) {
    const std::string text =
        Header() +
        SatelliteEntry(
            Block("G01", {"   NOAZI    1.00    2.00    3.00", "     0.0    1.00    2.00    3.00",
                          "   180.0    5.00    6.00    7.00", "   360.0    1.00    2.00    3.00"}),
            "   180.0");
    auto index = IndexOf(text);
    const CorrSatelliteEntry *entry = nullptr;
    ASSERT_EQ(corr_FindSatellite(*index, "G25", Mjd(2011, 1, 1), &entry), ANT_OK);
    // A DAZI of 180 gives 360 / 180 + 1 = 3 columns: 0, 180 and 360.
    ASSERT_EQ(entry->columns, 3);
    const CorrSatelliteBlock &block = entry->blocks[0];
    // The node itself: the row of azimuth 180 has 6.00 at nadir 5.
    EXPECT_EQ(corr_SatelliteVariation(*entry, block, 5.0, 180.0), 6.0);
    // Halfway between azimuth 0 and 180 at nadir 5: (2 + 6) / 2 = 4.
    EXPECT_DOUBLE_EQ(corr_SatelliteVariation(*entry, block, 5.0, 90.0), 4.0);
    // At nadir 2.5 the row of 180 gives 5.5 and that of 360 gives 1.5; azimuth 270 lies midway,
    // hence 3.5.
    EXPECT_DOUBLE_EQ(corr_SatelliteVariation(*entry, block, 2.5, 270.0), 3.5);
    EXPECT_DOUBLE_EQ(corr_SatelliteVariation(*entry, block, 2.5, -90.0), 3.5);  // modulo 360
    // Both rules at once: nadir 20 is clamped to 10 and azimuth 540 wraps to 180, which gives 7.
    EXPECT_DOUBLE_EQ(corr_SatelliteVariation(*entry, block, 20.0, 540.0), 7.0);
}

TEST(SatelliteEntry, BlocksThatDoNotReadAreLeftOutAndAnEntryWithoutOneDoesNotRead) {
    // The grid of 0 to 10 by 5 needs three values in a row, so two are too few. By step 4 the
    // range is 2.5 steps, and a step of 0 gives no grid at all; both make the whole entry
    // unreadable. The second grid, 0 to 20 by 5, would need rows of five, which could not share
    // one entry with rows of three.
    struct {
        const char *why;
        std::string blocks;
        const char *zenith;
        int status;
        size_t blocksRead;
    } cases[] = {
        {"a short row leaves its block out",
         Block("G01", {"   NOAZI    1.00    2.00"}) +
             Block("G02", {"   NOAZI    1.00    2.00    3.00"}),
         "     0.0  10.0   5.0", ANT_OK, 1},
        {"an RMS block is passed over",
         Block("G01", {"   NOAZI    1.00    2.00    3.00"}) + Line("   G01", "START OF FREQ RMS") +
             Line("      0.10", "NORTH / EAST / UP") + "   NOAZI    0.10\n" +
             Line("   G01", "END OF FREQ RMS"),
         "     0.0  10.0   5.0", ANT_OK, 1},
        {"a second block of a code is left out",
         Block("G01", {"   NOAZI    1.00    2.00    3.00"}) +
             Block("G01", {"   NOAZI    4.00    5.00    6.00"}),
         "     0.0  10.0   5.0", ANT_OK, 1},
        {"a second grid after a block ends the reading: the blocks keep their shape",
         Block("G01", {"   NOAZI    1.00    2.00    3.00"}) + Line("   180.0", "DAZI") +
             Line("     0.0  20.0   5.0", "ZEN1 / ZEN2 / DZEN") +
             Block("G02", {"   NOAZI    1.00    2.00    3.00    4.00    5.00"}),
         "     0.0  10.0   5.0", ANT_OK, 1},
        {"no block reads", Block("G01", {"   NOAZI    1.00"}), "     0.0  10.0   5.0",
         ANT_E_CALIBRATION, 0},
        {"no nadir step", Block("G01", {"   NOAZI    1.00    2.00    3.00"}),
         "     0.0  10.0   0.0", ANT_E_CALIBRATION, 0},
        {"a grid not of whole steps", Block("G01", {"   NOAZI    1.00    2.00    3.00"}),
         "     0.0  10.0   4.0", ANT_E_CALIBRATION, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        auto index = IndexOf(Header() + SatelliteEntry(c.blocks, "     0.0", c.zenith));
        const CorrSatelliteEntry *entry = nullptr;
        // Asks by SVN, and the first look-up is what reads the blocks, so it has to come before
        // the counts below.
        EXPECT_EQ(corr_FindSatellite(*index, "G062", Mjd(2011, 1, 1), &entry), c.status);
        // An entry that does not read stays in the index with no blocks; only the look-up reports
        // it.
        ASSERT_EQ(index->entries.size(), 1u);
        EXPECT_EQ(index->entries[0].blocks.size(), c.blocksRead);
        if (c.status == ANT_OK) {
            // Also tells which block was kept: of two blocks with one code the first has 3.0 here
            // and the second 6.0.
            EXPECT_EQ(index->entries[0].blocks[0].noazi[2], 3.0);
        }
    }
}

TEST(SatelliteIndex, AnEntryWhoseValidityDoesNotReadIsLeftOut) {
    std::string entry = SatelliteEntry(Block("G01", {"   NOAZI    1.00    2.00    3.00"}));
    // Built with the same helper and the same text as in SatelliteEntry, since the search below
    // needs an exact match.
    const std::string from = Line("  2010     5    28     0     0    0.0000000", "VALID FROM");
    // Month 13 makes the date unreadable. Such an entry is dropped while the index is built,
    // unlike one with unreadable blocks, because without a start it cannot be placed in time.
    entry.replace(entry.find(from), from.size(), Line("  2010    13    28", "VALID FROM"));
    auto index = IndexOf(Header() + entry);
    EXPECT_TRUE(index->entries.empty());
}

}  // namespace
