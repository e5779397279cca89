// The satellite antenna functions: the entry valid at an epoch by code and by
// SVN, offsets and nadir variations against the file, the status of an epoch
// no entry holds, the array form against the single one, the file named by
// the active set or given by path, and the index kept with the file's
// identity.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "corrections/satellite_entries.h"
#include "database/catalogue_fixture.h"
#include "gnssant.h"
#include "support/change_reports.h"
#include "support/temp_folder.h"
#include "support/test_data.h"

namespace {

// Set1 is active, and its first name, IFE, is also the section that holds its SatelliteFile key.
// Set2 has no section of its own, so after a switch to REL there is no satellite file until one is
// written.
const char kIni[] =
    "[AntennaGroup]\nGroup1=G\n[G]\nAnt1=A\n"
    "[PhaseCorrTables]\nActive=Set1\nSet1=IFE,PCV_IFE\nSet2=REL,PCV_REL\n"
    "[IFE]\nSatelliteFile=igs05_satellites.atx\n"
    "[A]\nType=1\nCharCode=AA\n";

// Without an hour the epoch is midnight at the start of the day.
double Mjd(int y, int mo, int d, int h = 0) { return corr_ModifiedJulianDate(y, mo, d, h, 0, 0.0); }

class Satellites : public ::testing::Test {
protected:
    // Both files must be in the folder before the session is made, since the session starts the
    // library on that folder. The satellite file is a copy, so AChangedFileIsIndexedAgain can
    // rewrite it without touching the test data.
    Satellites() {
        WriteFile(folder / "antenna.ini", kIni);
        WriteFile(folder / "igs05_satellites.atx",
                  ReadFile(TestData("antex/igs05_satellites.atx")));
        path = folder / "igs05_satellites.atx";
        session = std::make_unique<CatalogueSession>(folder.path());
    }
    // The check stands here and not in the constructor, because a fatal assertion cannot be used
    // in a constructor. If it fails, the test body does not run.
    void SetUp() override { ASSERT_EQ(session->status(), ANT_OK); }

    static std::vector<double> Offset(const char *file, const char *satellite, double epoch,
                                      const char *frequency) {
        // The 99 is a mark: a call that returns ANT_OK without writing gives a value no test
        // expects.
        std::vector<double> xyz(3, 99.0);
        EXPECT_EQ(ant_GetSatelliteOffset(xyz.data(), file, satellite, epoch, frequency), ANT_OK);
        return xyz;
    }
    static double Variation(const char *file, const char *satellite, double epoch,
                            const char *frequency, double nadir) {
        double value = 99.0;
        EXPECT_EQ(ant_GetSatelliteVariation(&value, file, satellite, epoch, frequency, nadir, 0.0),
                  ANT_OK);
        return value;
    }

    // Members are destroyed in reverse order, so the session ends before the folder it works in is
    // removed. Keep folder declared ahead of session.
    TempFolder folder;
    std::string path;
    std::unique_ptr<CatalogueSession> session;
};

TEST_F(Satellites, TheEntryValidAtTheEpochByCodeAndBySvn) {
    AntSatelliteInfo info;
    // A null file name means the satellite file of the active set; a path can be given instead.
    ASSERT_EQ(ant_GetSatelliteAntenna(nullptr, "G05", Mjd(2010, 1, 1), &info), ANT_OK);
    EXPECT_STREQ(info.type, "BLOCK IIR-M");
    EXPECT_STREQ(info.code, "G05");
    EXPECT_STREQ(info.svn, "G050");
    EXPECT_STREQ(info.cospar, "2009-043A");
    EXPECT_EQ(info.validFrom, Mjd(2009, 8, 17));
    // An entry without an end is valid for ever: the number is HUGE_VAL and the text is empty.
    EXPECT_EQ(info.validUntil, HUGE_VAL);
    EXPECT_STREQ(info.validFromText, "2009-08-17T00:00:00.0000000");
    EXPECT_STREQ(info.validUntilText, "");
    EXPECT_STREQ(info.frequencies, "G01 G02");
    EXPECT_EQ(info.frequencyCount, 2);
    // The entry number counts from 0 among the entries of this satellite, in file order. The G05
    // of 2010 is the second one, the G05 of 2000 below is number 0.
    EXPECT_EQ(info.entry, 1);
    EXPECT_EQ(info.nadirMin, 0.0);
    EXPECT_EQ(info.nadirMax, 14.0);
    EXPECT_EQ(info.nadirStep, 1.0);
    // A step of 0 means that the entry has no rows by azimuth, only the one row by nadir angle.
    EXPECT_EQ(info.azimuthStep, 0.0);

    ASSERT_EQ(ant_GetSatelliteAntenna(nullptr, "G05", Mjd(2000, 1, 1), &info), ANT_OK);
    EXPECT_STREQ(info.svn, "G035");
    EXPECT_EQ(info.entry, 0);
    // The end keeps its fraction of a second, so the expected value is built from the same
    // 59.9999999 seconds that the text shows.
    EXPECT_EQ(info.validUntil, corr_ModifiedJulianDate(2009, 6, 8, 23, 59, 59.9999999));
    EXPECT_STREQ(info.validUntilText, "2009-06-08T23:59:59.9999999");
}

TEST_F(Satellites, LookUpBySvnEqualsLookUpByCode) {
    // A code passes from one satellite to another and an SVN can change its code: G037 is G01 in
    // December 2008 and G07 in 2000. The epoch is therefore needed with either name. The small g
    // in g050 shows that case does not matter.
    struct {
        const char *code, *svn;
        double epoch;
    } pairs[] = {{"G01", "G032", Mjd(2000, 1, 1)},
                 {"G01", "G037", Mjd(2008, 12, 1)},
                 {"G07", "G037", Mjd(2000, 1, 1)},
                 {"G05", "g050", Mjd(2012, 1, 1)},
                 {"R01", "R730", Mjd(2010, 1, 1)}};
    for (const auto &p : pairs) {
        SCOPED_TRACE(std::string(p.code) + " " + p.svn);
        AntSatelliteInfo byCode, bySvn;
        ASSERT_EQ(ant_GetSatelliteAntenna(nullptr, p.code, p.epoch, &byCode), ANT_OK);
        ASSERT_EQ(ant_GetSatelliteAntenna(nullptr, p.svn, p.epoch, &bySvn), ANT_OK);
        EXPECT_STREQ(byCode.svn, bySvn.svn);
        EXPECT_STREQ(byCode.code, bySvn.code);
        // The second frequency has to belong to the satellite's own system, as G02 is not a
        // frequency of an R entry.
        const char *frequency = p.code[0] == 'R' ? "R02" : "G02";
        EXPECT_EQ(Offset(nullptr, p.code, p.epoch, frequency),
                  Offset(nullptr, p.svn, p.epoch, frequency));
        // One angle at the first node, one between two nodes and one at the last node.
        for (double nadir : {0.0, 3.3, 14.0})
            EXPECT_EQ(Variation(nullptr, p.code, p.epoch, frequency, nadir),
                      Variation(nullptr, p.svn, p.epoch, frequency, nadir));
    }
}

TEST_F(Satellites, OffsetsAreTheFilesInMetresInTheBodyFrame) {
    // The file has 279.00 0.00 2201.00 in millimetres. Whole numbers divided by 1000 round to the
    // same double as the decimal constants, so exact comparison works here.
    EXPECT_EQ(Offset(nullptr, "G01", Mjd(2000, 1, 1), "G01"),
              (std::vector<double>{0.279, 0.0, 2.201}));
    EXPECT_EQ(Offset(nullptr, "R01", Mjd(2010, 1, 1), "R02"),
              (std::vector<double>{-0.545, 0.0, 2.3}));
    EXPECT_EQ(Offset(nullptr, "G01", Mjd(2000, 1, 1), "L2"),
              (std::vector<double>{0.279, 0.0, 2.201}));
}

TEST_F(Satellites, VariationsAreTheFilesAtTheNodesLinearBetweenAndClampedBeyond) {
    // G050: NOAZI 10.70 10.10 8.00 4.60 0.50 -3.80 ... 6.00 12.10 (mm), nadir 0 to 14.
    const double epoch = Mjd(2010, 1, 1);
    // The expected value is written as a division because 10.7 is itself rounded in binary, and
    // 10.7 / 1000.0 need not be the same double as 0.0107.
    EXPECT_EQ(Variation(nullptr, "G05", epoch, "G01", 0.0), 10.7 / 1000.0);
    EXPECT_EQ(Variation(nullptr, "G05", epoch, "G01", 3.0), 4.6 / 1000.0);
    EXPECT_EQ(Variation(nullptr, "G05", epoch, "G01", 14.0), 12.1 / 1000.0);
    // Halfway between the nodes 2 (8.00) and 3 (4.60), which gives 6.3 mm.
    EXPECT_NEAR(Variation(nullptr, "G05", epoch, "G01", 2.5), (8.0 + 4.6) / 2.0 / 1000.0, 1e-12);
    // A quarter of the way from node 13 (6.00) to node 14 (12.10): 6.00 + 0.25 * 6.10 = 7.525 mm.
    EXPECT_NEAR(Variation(nullptr, "G05", epoch, "G01", 13.25), (6.0 + 0.25 * 6.1) / 1000.0, 1e-12);
    // A negative angle takes the value of node 0 and is not mirrored, which would give the 10.10
    // of node 1. Angles above 14 keep the value of the last node.
    EXPECT_EQ(Variation(nullptr, "G05", epoch, "G01", -1.0), 10.7 / 1000.0);
    EXPECT_EQ(Variation(nullptr, "G05", epoch, "G01", 17.0), 12.1 / 1000.0);
    EXPECT_EQ(Variation(nullptr, "G05", epoch, "G01", 90.0), 12.1 / 1000.0);
}

TEST_F(Satellites, TheArrayFormGivesWhatTheSingleFormGives) {
    // The angles lie on nodes, between them and beyond both ends, and the azimuths go below 0 and
    // above 360.
    const std::vector<double> nadirs = {0.0, 0.5, 1.0, 7.25, 13.9, 14.0, 20.0, -2.0};
    const std::vector<double> azimuths = {0.0, 90.0, 180.0, 270.0, 359.0, -10.0, 400.0, 5.0};
    std::vector<double> values(nadirs.size(), 99.0), withoutAzimuths(nadirs.size(), 99.0);
    const int32_t count = static_cast<int32_t>(nadirs.size());
    const double epoch = Mjd(2010, 1, 1);
    ASSERT_EQ(ant_GetSatelliteVariations(values.data(), nadirs.data(), azimuths.data(), count,
                                         path.c_str(), "G050", epoch, "IF:G01+G02"),
              ANT_OK);
    // The azimuth array may be null, and the result must then be the same for this entry, which
    // has no azimuth rows.
    ASSERT_EQ(ant_GetSatelliteVariations(withoutAzimuths.data(), nadirs.data(), nullptr, count,
                                         path.c_str(), "G050", epoch, "IF:G01+G02"),
              ANT_OK);
    for (size_t k = 0; k < nadirs.size(); ++k) {
        double single = 99.0;
        ASSERT_EQ(ant_GetSatelliteVariation(&single, path.c_str(), "G050", epoch, "IF:G01+G02",
                                            nadirs[k], azimuths[k]),
                  ANT_OK);
        EXPECT_EQ(values[k], single) << k;
        EXPECT_EQ(withoutAzimuths[k], single) << "no azimuth rows: the azimuth is not used";
    }
    // G01 and G02 hold the same row: the combination gives it back.
    EXPECT_NEAR(values[0], 10.7 / 1000.0, 1e-12);
}

TEST_F(Satellites, NoEntryValidAtTheEpochHasAStatusOfItsOwn) {
    // The statuses tell the cases apart: a satellite with entries but none at the epoch is
    // ANT_E_NOT_VALID, one without any entry is ANT_E_NO_ANTENNA, and an entry without the
    // frequency is ANT_E_ABSENT. On 1 February 2009 G01 is between two of its entries.
    struct {
        const char *why;
        const char *satellite;
        double epoch;
        const char *frequency;
        int status;
    } cases[] = {
        {"before the first entry", "G01", Mjd(1990, 1, 1), "G01", ANT_E_NOT_VALID},
        {"between two entries", "G01", Mjd(2009, 2, 1), "G01", ANT_E_NOT_VALID},
        {"a satellite the file has not", "E11", Mjd(2009, 2, 1), "G01", ANT_E_NO_ANTENNA},
        {"a frequency the entry has not", "G01", Mjd(2000, 1, 1), "E05", ANT_E_ABSENT},
        {"a frequency selector that does not read", "G01", Mjd(2000, 1, 1), "X", ANT_E_ARGUMENT},
        {"an epoch that is no number", "G01", std::nan(""), "G01", ANT_E_ARGUMENT},
        {"an infinite epoch", "G01", HUGE_VAL, "G01", ANT_E_ARGUMENT},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        double xyz[3] = {9.0, 9.0, 9.0}, value = 9.0;
        EXPECT_EQ(ant_GetSatelliteOffset(xyz, nullptr, c.satellite, c.epoch, c.frequency),
                  c.status);
        EXPECT_EQ(xyz[0], 0.0);
        EXPECT_EQ(xyz[2], 0.0);
        EXPECT_EQ(
            ant_GetSatelliteVariation(&value, nullptr, c.satellite, c.epoch, c.frequency, 1.0, 0.0),
            c.status);
        EXPECT_EQ(value, 0.0);
        // The look-up below takes no frequency, so the rows that fail because of theirs would
        // succeed there.
        if (std::strcmp(c.frequency, "G01") != 0) continue;
        AntSatelliteInfo info;
        // Filled with a pattern first, so that the empty code and the zero date found afterwards
        // must have been written by the failing call.
        std::memset(&info, 0x55, sizeof info);
        EXPECT_EQ(ant_GetSatelliteAntenna(nullptr, c.satellite, c.epoch, &info), c.status);
        EXPECT_EQ(info.code[0], '\0');
        EXPECT_EQ(info.validFrom, 0.0);
    }
    double value = 9.0;
    // The nadir angle is checked as well: satellite, epoch and frequency are good here and only
    // the angle is not a number.
    EXPECT_EQ(ant_GetSatelliteVariation(&value, nullptr, "G01", Mjd(2000, 1, 1), "G01",
                                        std::nan(""), 0.0),
              ANT_E_ARGUMENT);
    EXPECT_STREQ(ant_StatusText(ANT_E_NOT_VALID), "no entry valid at that epoch");
}

TEST_F(Satellites, TheListOfASatellitesEntriesInFileOrder) {
    AntSatelliteInfo info;
    const char *svns[] = {"G032", "G037", "G049"};
    for (int32_t k = 0; k < 3; ++k) {
        ASSERT_EQ(ant_GetSatelliteEntry(nullptr, "G01", k, &info), ANT_OK);
        EXPECT_STREQ(info.svn, svns[k]);
        EXPECT_EQ(info.entry, k);
    }
    // One past the last entry gives ANT_END, so a caller can count up from 0 until it appears. An
    // unknown satellite gives ANT_E_NO_ANTENNA instead, and a negative number is an argument
    // error.
    EXPECT_EQ(ant_GetSatelliteEntry(nullptr, "G01", 3, &info), ANT_END);
    EXPECT_EQ(info.code[0], '\0');
    EXPECT_EQ(ant_GetSatelliteEntry(nullptr, "G01", -1, &info), ANT_E_ARGUMENT);
    EXPECT_EQ(ant_GetSatelliteEntry(nullptr, "G99", 0, &info), ANT_E_NO_ANTENNA);
    // With an SVN the number counts the entries of that SVN, whatever code they carry: number 1 of
    // G037 is the one under G07.
    ASSERT_EQ(ant_GetSatelliteEntry(nullptr, "G037", 1, &info), ANT_OK);
    EXPECT_STREQ(info.code, "G07");
}

TEST_F(Satellites, TheFileIsTheActiveSetsOrOneGivenByPath) {
    char name[260];
    ASSERT_EQ(ant_GetSatelliteFile(name), ANT_OK);
    // The name comes back as the key holds it, without the folder.
    EXPECT_STREQ(name, "igs05_satellites.atx");
    AntSatelliteInfo byKey, byPath;
    ASSERT_EQ(ant_GetSatelliteAntenna(nullptr, "G01", Mjd(2000, 1, 1), &byKey), ANT_OK);
    ASSERT_EQ(ant_GetSatelliteAntenna(path.c_str(), "G01", Mjd(2000, 1, 1), &byPath), ANT_OK);
    // The comparison covers whole structures, including unused bytes after the texts and any
    // padding. Neither structure is cleared here, so the call has to fill all of it.
    EXPECT_EQ(std::memcmp(&byKey, &byPath, sizeof byKey), 0);
    // A path that leads to no file is ANT_E_CALIBRATION, while a set without the key, as below, is
    // ANT_E_ABSENT.
    EXPECT_EQ(
        ant_GetSatelliteAntenna((folder / "missing.atx").c_str(), "G01", Mjd(2000, 1, 1), &byPath),
        ANT_E_CALIBRATION);

    // Another set has no satellite file; the key can be written and deleted.
    ASSERT_EQ(ant_SetAntennaModel("REL"), ANT_OK);
    EXPECT_EQ(ant_GetSatelliteFile(name), ANT_E_ABSENT);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(ant_GetSatelliteAntenna(nullptr, "G01", Mjd(2000, 1, 1), &byKey), ANT_E_ABSENT);
    // The key goes to the section of the active set, REL, which the file did not have before and
    // which is created on writing.
    ASSERT_EQ(ant_SetSatelliteFile("igs05_satellites.atx"), ANT_OK);
    EXPECT_NE(ReadFile(folder / "antenna.ini").find("[REL]\nSatelliteFile=igs05_satellites.atx"),
              std::string::npos);
    // The new key works at once, without starting the library again.
    EXPECT_EQ(ant_GetSatelliteAntenna(nullptr, "G01", Mjd(2000, 1, 1), &byKey), ANT_OK);
    // A line break would split the key into two lines of the ini file, so such a name is refused.
    EXPECT_EQ(ant_SetSatelliteFile("a\nb"), ANT_E_ARGUMENT);
    // An empty name deletes the key, after which the set has no satellite file again.
    ASSERT_EQ(ant_SetSatelliteFile(""), ANT_OK);
    EXPECT_EQ(ant_GetSatelliteFile(name), ANT_E_ABSENT);
    ASSERT_EQ(ant_SetAntennaModel("IFE"), ANT_OK);
    // The key of IFE is still there: writing and deleting under REL did not touch it.
    EXPECT_EQ(ant_GetSatelliteFile(name), ANT_OK);
}

// Later look-ups of a watched file compare nothing with the disk while the
// change watch reports nothing; what it reports is read again.
TEST_F(Satellites, AChangedFileIsIndexedAgain) {
    for (int k = 0; k < 2; ++k)
        EXPECT_EQ(Offset(path.c_str(), "G01", Mjd(2000, 1, 1), "G01")[2], 2.201);
    std::string text = ReadFile(path);
    const std::string before = "    279.00      0.00   2201.00";
    // The new line has the same width, so only the up offset changes, from 2201 to 2301 mm, and
    // the columns stay in place.
    text.replace(text.find(before), before.size(), "    279.00      0.00   2301.00");
    WriteFile(path, text + "\n");  // one byte longer: another identity
    // The look-up relies on the change report, so it must wait for it; without the wait it could
    // still answer from the old index.
    WaitForChangeReports();
    EXPECT_EQ(Offset(path.c_str(), "G01", Mjd(2000, 1, 1), "G01")[2], 2.301);
    // The same size, written in place: the change is seen as well.
    text.replace(text.find("   2301.00"), 10, "   2401.00");
    // The line end is added to the written text only and never kept in text, so this write has the
    // same length as the one before and the size cannot give the change away.
    WriteFile(path, text + "\n");
    WaitForChangeReports();
    EXPECT_EQ(Offset(path.c_str(), "G01", Mjd(2000, 1, 1), "G01")[2], 2.401);
}

}  // namespace
