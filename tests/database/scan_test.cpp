// The initialisation scan: the indexes, origin tables, active set and set list
// that ant_Initialize builds from one or two databases.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "database/catalogue_fixture.h"
#include "database/rinex_names.h"
#include "database/scan.h"
#include "gnssant.h"
#include "platform/failure_injection.h"
#include "platform/platform.h"
#include "profile/profile.h"
#include "profile/profile_cache.h"

namespace {

std::string ByType(int16_t type) {
    char name[41] = "";
    return ant_GetNameByType(type, name) == 0 ? name : "-";
}

std::string ByRinex(const std::string &rinex) {
    char name[41] = "";
    return ant_GetAntennaByRinexName(rinex.c_str(), name) == 0 ? name : "-";
}

std::string ByCode(const char *code) {
    int type = ant_GetTypeByCode(code);
    return type < 0 ? "-" : ByType(static_cast<int16_t>(type));
}

std::vector<AntPhaseSetInfo> Sets() {
    std::vector<AntPhaseSetInfo> sets;
    AntPhaseSetInfo info;
    for (int status = ant_GetFileAttribute(ANT_FILE_ATTR_FIRST_SET, &info); status == 0;
         status = ant_GetFileAttribute(ANT_FILE_ATTR_NEXT_SET, &info))
        sets.push_back(info);
    return sets;
}

TEST(ScanOneDatabase, IndexesEveryDeliveredAntenna) {
    CatalogueSession session(CatalogueData("single"));
    ASSERT_EQ(session.status(), 0);
    EXPECT_EQ(ByType(10), "CHOKE1");
    EXPECT_EQ(ByType(12), "ZEPHYR");
    EXPECT_EQ(ByType(40), "GOOD");
    // The scan of a group ends at its first unreadable entry (NOTYPE): AFTER is
    // not indexed. Groups after a group named "none" are never seen (HIDDEN),
    // and an antenna in no group (LONER) is not indexed either.
    EXPECT_EQ(ByType(42), "-");
    EXPECT_EQ(ByType(50), "-");
    EXPECT_EQ(ByType(60), "-");
    EXPECT_EQ(ByCode("ch"), "CHOKE1");
    EXPECT_EQ(ByCode("ZE"), "ZEPHYR");
    EXPECT_EQ(ByCode("NT"), "-");
    EXPECT_EQ(ByCode("AF"), "-");

    int16_t type = 0, dcid = 5;
    EXPECT_EQ(ant_MapTypeAlias(&type, &dcid, 1), 0);
    EXPECT_EQ(type, 10);  // DCID 65541 was indexed as 5
}

TEST(ScanOneDatabase, ActiveSetAndSetList) {
    CatalogueSession session(CatalogueData("single"));
    std::vector<AntPhaseSetInfo> sets = Sets();
    ASSERT_EQ(sets.size(), 3u);
    EXPECT_STREQ(sets[0].model, "REL");
    EXPECT_STREQ(sets[0].name, "PhaseCorrREL");
    EXPECT_STREQ(sets[0].description, "Relative phase tables of the library's own format");
    EXPECT_EQ(sets[0].active, 0);
    EXPECT_STREQ(sets[1].model, "IFE");  // blanks around the fields are removed
    EXPECT_STREQ(sets[1].name, "PhaseCorrIFE");
    EXPECT_STREQ(sets[1].description, "Absolute from ANTEX");  // quotes removed
    EXPECT_EQ(sets[1].active, 1);
    EXPECT_STREQ(sets[2].description, "");
    char model[21];
    EXPECT_EQ(ant_GetFileAttribute(ANT_FILE_ATTR_ACTIVE_MODEL, model), 0);
    EXPECT_STREQ(model, "IFE");
}

TEST(ScanRinexNames, BothFormsWithAndWithoutSerialNumber) {
    CatalogueSession session(CatalogueData("rinex"));
    ASSERT_EQ(session.status(), 0);
    struct Case {
        const char *rinex;
        const char *antenna;
    } cases[] = {
        {"ABCDEFGHIJK     NONE", "ANT20"},  // the value
        {"ABCDEFGHIJK", "ANT20"},           // the model without the radome
        {"abcdefghijk", "ANT20"},           // any case
        {"ABCDEFGHIJK     ", "-"},
        {"XYZ", "SHORT"},
        {"XYZ             NONE", "SHORT"},  // padded to 16 with NONE
        {"TENCHARSAB      NONE12345", "SERIAL"},
        {"TENCHARSAB12345", "SERIAL"},
        {"TENCHARSAB      NONE", "-"},  // with a serial number only the
        {"TENCHARSAB", "-"},            // forms followed by it count
        {"MODEL16CHARSXXXXSCIS", "RADOME"},
        {"MODEL16CHARSXXXX", "-"},
        {"MODEL16CHARSXXXXNONE", "-"},
        {"LONGMODELNAME15     ", "PADDED"},
        {"LONGMODELNAME15 NONE", "PADDED"},  // radome field blank: cut to 16 + NONE
        {"lowermodel", "LOWER"},             // "none" in any case
        {"SRXS9", "SHORTSERIAL"},
        {"SRX             NONES9", "SHORTSERIAL"},
        {"SRX", "-"},
    };
    for (const Case &c : cases) EXPECT_EQ(ByRinex(c.rinex), c.antenna) << "[" << c.rinex << "]";
}

TEST(RinexForms, OfOneValue) {
    char forms[2][RINEX_FORM_SIZE];
    EXPECT_EQ(db_RinexNameForms("ABCDEFGHIJK     NONE", "", forms), 2);
    EXPECT_STREQ(forms[0], "ABCDEFGHIJK     NONE");
    EXPECT_STREQ(forms[1], "ABCDEFGHIJK");
    EXPECT_EQ(db_RinexNameForms("ABC", nullptr, forms), 2);
    EXPECT_STREQ(forms[1], "ABC             NONE");
    EXPECT_EQ(db_RinexNameForms("SIXTEENCHARMODEL", "", forms), 1);  // 16 characters, no radome
    EXPECT_EQ(db_RinexNameForms("SIXTEENCHARMODLE    ", "", forms), 1);
    EXPECT_EQ(db_RinexNameForms("FIFTEENCHARMODL     ", "", forms), 2);
    EXPECT_STREQ(forms[1], "FIFTEENCHARMODL NONE");
    // The longest value and serial number still fit.
    EXPECT_EQ(db_RinexNameForms("AAAAAAAAAAAAAAAANONE", "SSSSSSSSSSSSSSSSSSSS", forms), 2);
    EXPECT_EQ(std::strlen(forms[0]), 40u);
    EXPECT_STREQ(forms[1], "AAAAAAAAAAAAAAASSSSSSSSSSSSSSSSSSSS");
}

TEST(ScanSets, AtMostTwentyFiveWithDistinctModels) {
    CatalogueSession session(CatalogueData("sets"));
    ASSERT_EQ(session.status(), 0);
    std::vector<AntPhaseSetInfo> sets = Sets();
    ASSERT_EQ(sets.size(), 25u);
    std::vector<std::string> models;
    for (const AntPhaseSetInfo &set : sets) models.push_back(set.model);
    // Set3 repeats the model of Set1; SetNoComma and SetNoName are no sets;
    // Settings matches "Set*"; Set26 to Set30 find the list full.
    std::vector<std::string> expected = {
        "M01", "M02", "M04", "ModelNameLongerThanT", "M06", "M07", "M08", "M09", "M10", "M79"};
    for (int i = 11; i <= 25; ++i) expected.push_back("M" + std::to_string(i));
    EXPECT_EQ(models, expected);
    EXPECT_STREQ(sets[2].description, "Description from the model section");
    EXPECT_STREQ(sets[3].description, "");
    EXPECT_STREQ(sets[0].description, "Set number 1");
}

TEST(ScanSets, AnActiveSetNameLongerThanTwentyCharactersIsKeptWhole) {
    CatalogueSession session(CatalogueData("sets"));
    std::vector<AntPhaseSetInfo> sets = Sets();
    ASSERT_GE(sets.size(), 3u);
    EXPECT_STREQ(sets[2].name, "PhaseCorrectionTableWithLongName");
    EXPECT_EQ(sets[2].active, 1);
    char model[21];
    EXPECT_EQ(ant_GetFileAttribute(ANT_FILE_ATTR_ACTIVE_MODEL, model), 0);
    EXPECT_STREQ(model, "M04");
    char file[41];
    EXPECT_EQ(ant_GetAntennaAttribute("SETANT", ANT_ATTR_PHASE_FILE, file), 0);
    EXPECT_STREQ(file, "setant.pct");
}

TEST(ScanSets, WithoutActiveTheDefaultNameCounts) {
    TempFolder folder;
    WriteFile(folder / "antenna.ini",
              "[PhaseCorrTables]\nSet1=REL,PhaseCorrTable\nSet2=IFE,PhaseCorrIFE\n");
    {
        CatalogueSession session(folder.path());
        char model[21];
        EXPECT_EQ(ant_GetFileAttribute(ANT_FILE_ATTR_ACTIVE_MODEL, model), 0);
        EXPECT_STREQ(model, "REL");
    }
    // Active naming a key whose value is no set value: still "PhaseCorrTable".
    WriteFile(folder / "antenna.ini",
              "[PhaseCorrTables]\nActive=Odd\nOdd=nocomma\nSet1=IFE,PhaseCorrIFE\n");
    prof_ReleaseCache();
    CatalogueSession session(folder.path());
    char model[21];
    EXPECT_EQ(ant_GetFileAttribute(ANT_FILE_ATTR_ACTIVE_MODEL, model), ANT_E_ABSENT);
}

TEST(SplitSet, FieldsAndRejectedValues) {
    char value[80], model[21], name[41], description[81];
    std::strcpy(value, " IFE , PhaseCorrIFE , \"Absolute, ANTEX\" ");
    ASSERT_EQ(SplitPhaseCorrSet(value, model, sizeof model, name, sizeof name, description,
                                sizeof description),
              0);
    EXPECT_STREQ(model, "IFE");
    EXPECT_STREQ(name, "PhaseCorrIFE");
    EXPECT_STREQ(description, "Absolute, ANTEX");
    std::strcpy(value, "REL,PhaseCorrREL");
    ASSERT_EQ(
        SplitPhaseCorrSet(value, nullptr, 0, name, sizeof name, description, sizeof description),
        0);
    EXPECT_STREQ(name, "PhaseCorrREL");
    EXPECT_STREQ(description, "");
    for (const char *bad : {"nocomma", " ,name", "model,  ", "model, ,desc"}) {
        std::strcpy(value, bad);
        std::strcpy(name, "unchanged");
        EXPECT_EQ(SplitPhaseCorrSet(value, model, sizeof model, name, sizeof name, nullptr, 0), 1)
            << bad;
        EXPECT_STREQ(name, "unchanged");
    }
    EXPECT_EQ(SplitPhaseCorrSet(nullptr, model, sizeof model, name, sizeof name, nullptr, 0), -2);
}

using ScanPair = CataloguePairTest;

TEST_F(ScanPair, TheCustomDatabaseTakesPrecedence) {
    ASSERT_EQ(session.status(), 0);
    int16_t inUse = 0;
    ASSERT_EQ(ant_GetFileAttribute(ANT_FILE_ATTR_CUSTOM_IN_USE, &inUse), 0);
    ASSERT_EQ(inUse, 1);
    EXPECT_EQ(ByType(5), "BOTH");
    EXPECT_EQ(ByType(2), "CUSTANT2");  // the main file's MAINANT has type 2 too
    EXPECT_EQ(ByType(3), "MAINANT2");
    EXPECT_EQ(ByCode("MA"), "CUSTANT");
    EXPECT_EQ(ByCode("BC"), "BOTH");
    EXPECT_EQ(ByRinex("SHARED RINEX"), "CUSTANT");
    EXPECT_EQ(ByRinex("BOTHCUSTOM"), "BOTH");
    int16_t type = 0, dcid = 200;
    EXPECT_EQ(ant_MapTypeAlias(&type, &dcid, 1), 0);
    EXPECT_EQ(type, 5);
    int16_t origin = -1;
    EXPECT_EQ(ant_GetAntennaAttribute("BOTH", ANT_ATTR_ORIGIN, &origin), 0);
    EXPECT_EQ(origin, 1);
    EXPECT_EQ(ant_GetAntennaAttribute("MAINANT", ANT_ATTR_ORIGIN, &origin), 0);
    EXPECT_EQ(origin, 0);
    AntMethod method;
    EXPECT_EQ(ant_GetAntennaMethod("BOTH", 0, &method), 0);
    EXPECT_STREQ(method.description, "Custom vertical");
}

// BOTH's section in the main file is shadowed by the custom file: its type,
// code, DCID and RINEX name there lead nowhere, since every read of BOTH shows
// the custom values (a calibration matched through "BOTHMAIN" would otherwise
// be taken for an antenna whose RINEX name is BOTHCUSTOM).
TEST_F(ScanPair, ShadowedValuesOfTheMainFileAreNotIndexed) {
    EXPECT_EQ(ByType(1), "-");
    EXPECT_EQ(ByCode("BO"), "-");
    EXPECT_EQ(ByRinex("BOTHMAIN"), "-");
    int16_t type = 0, dcid = 100;
    EXPECT_EQ(ant_MapTypeAlias(&type, &dcid, 1), 0);
    EXPECT_EQ(type, 100);
    // Its entry shows the custom values.
    AntNextEntry entry = {};
    std::strcpy(entry.name, "BOTH");
    EXPECT_EQ(ant_GetDescriptor("Shared", ANT_ATTR_NAME, &entry), 0);
    EXPECT_EQ(entry.type, 5);
}

TEST_F(ScanPair, SetsOfBothFilesAndTheActiveSetOfTheMainFile) {
    std::vector<AntPhaseSetInfo> sets = Sets();
    ASSERT_EQ(sets.size(), 3u);
    EXPECT_STREQ(sets[0].model, "IFE");
    EXPECT_STREQ(sets[0].name, "PhaseCorrCustomIFE");  // the main file's IFE is a duplicate
    EXPECT_STREQ(sets[1].model, "NGS");
    EXPECT_STREQ(sets[2].model, "REL");
    // The custom file names no active set, so the main file's Active counts.
    EXPECT_EQ(sets[2].active, 1);
    char model[21];
    EXPECT_EQ(ant_GetFileAttribute(ANT_FILE_ATTR_ACTIVE_MODEL, model), 0);
    EXPECT_STREQ(model, "REL");
}

TEST_F(ScanPair, RinexNameCursorEndsWhenTheCurrentDatabaseChanges) {
    char value[21];
    ASSERT_EQ(ant_GetAntennaAttribute("MAINANT", ANT_ATTR_RINEX_FIRST, value), 0);
    EXPECT_STREQ(value, "SHARED RINEX");
    ASSERT_EQ(ant_GetAntennaAttribute("CUSTANT", ANT_ATTR_DISPLAY_NAME, value), 0);
    EXPECT_EQ(ant_GetAntennaAttribute("MAINANT", ANT_ATTR_RINEX_NEXT, value), ANT_E_ABSENT);
}

// The Profile store holds one file at a time: the scan reads each database
// through to the end before it turns to the next, so each file loads once.
TEST(ScanLoads, EachDatabaseFileIsLoadedOnce) {
    TempFolder noCustom;
    ScopedEnv custom("GNSSANT_CUSTOM_DIR", noCustom.path().c_str());
    prof_ReleaseCache();
    uint32_t before = prof_LoadCount();
    ASSERT_EQ(ant_Initialize(CatalogueData("single").c_str()), 0);
    EXPECT_EQ(prof_LoadCount() - before, 1u);

    ScopedEnv pair("GNSSANT_CUSTOM_DIR", CatalogueData("pair/custom").c_str());
    prof_ReleaseCache();
    before = prof_LoadCount();
    ASSERT_EQ(ant_Initialize(CatalogueData("pair/main").c_str()), 0);
    EXPECT_EQ(prof_LoadCount() - before, 2u);
    ant_Uninitialize();
}

// The entries of a group run from Ant1 to the first missing number, whatever
// numbers the keys name: a key far beyond them is never reached (and sizes
// nothing), the first key of a number counts.
TEST(ScanOneDatabase, EntryNumbersBeyondTheEntriesAreNotReached) {
    CatalogueSession session(CatalogueData("entry_numbers"));
    ASSERT_EQ(session.status(), 0);
    EXPECT_EQ(ByType(1), "-");
    EXPECT_EQ(ByType(2), "SECOND");
    EXPECT_EQ(ByType(3), "-");
    EXPECT_EQ(ByType(4), "FOURTH");
    EXPECT_EQ(ByType(5), "FIFTH");
    EXPECT_EQ(ByType(6), "SIXTH");
}

TEST(ScanMemory, AFailedInsertionLeavesNothingBuilt) {
    // With the database already in the Profile store's cache, the only
    // allocations of ant_Initialize are those of the keyed tables: the seven
    // tables (two allocations each), then the insertions of the scan.
    ASSERT_EQ(ant_Initialize(CatalogueData("single").c_str()), 0);
    int n = 1;
    for (; n < 2000; ++n) {
        plat_FailAllocation(n);
        int status = ant_Initialize(CatalogueData("single").c_str());
        plat_FailAllocation(0);
        if (status == 0) break;
        EXPECT_EQ(status, -1);
        EXPECT_EQ(ant_IsInitialized(), 0);
        char name[41];
        EXPECT_EQ(ant_GetNameByType(10, name), ANT_E_STATE);
    }
    EXPECT_GT(n, 40);  // every insertion up to the last one failed the scan
    char name[41];
    EXPECT_EQ(ant_GetNameByType(40, name), 0);
    ant_Uninitialize();
}

}  // namespace
