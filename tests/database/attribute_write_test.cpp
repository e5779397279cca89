// Writing antenna attributes: the file text, and the code and RINEX-name
// indexes kept in step with it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "database/edit_fixture.h"
#include "gnssant.h"
#include "platform/failure_injection.h"
#include "platform/platform.h"

namespace {

using AttributeWriting = EditingTest;

int SetText(const char *antenna, uint32_t attribute, const char *text) {
    return ant_SetAntennaAttribute(antenna, attribute, text);
}

int SetShort(const char *antenna, uint32_t attribute, int16_t number) {
    return ant_SetAntennaAttribute(antenna, attribute, &number);
}

int SetFlag(const char *antenna, uint32_t attribute, int32_t flag) {
    return ant_SetAntennaAttribute(antenna, attribute, &flag);
}

std::string Get(const char *antenna, uint32_t attribute) {
    char value[400] = {};
    EXPECT_EQ(ant_GetAntennaAttribute(antenna, attribute, value), 0);
    return value;
}

const std::string kLong = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJ";  // 46 characters

TEST_F(AttributeWriting, TextAttributesAreCutToTheirWidths) {
    struct Case {
        uint32_t attribute;
        const char *key;
        size_t width;
    } cases[] = {
        {ANT_ATTR_DISPLAY_NAME, "Name", 40}, {ANT_ATTR_MANUFACTURER, "Manufacturer", 40},
        {ANT_ATTR_CLASS, "Class", 20},       {ANT_ATTR_PART_NUMBER, "PartNumber", 20},
        {ANT_ATTR_DC_NAME, "DCName", 40},    {ANT_ATTR_IGS_ANTENNA, "IGSAntenna", 20},
        {ANT_ATTR_IGS_DOME, "IGSDome", 4},   {ANT_ATTR_ADD_DATE, "AddDate", 10},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(SetText("DELTA", c.attribute, kLong.c_str()), 0) << c.key;
        std::string line = std::string(c.key) + "=" + kLong.substr(0, c.width) + "\n";
        EXPECT_NE(Text().find("[DELTA]\n"), std::string::npos);
        EXPECT_NE(Text().find(line), std::string::npos) << line;
        EXPECT_EQ(Get("DELTA", c.attribute), kLong.substr(0, c.width)) << c.key;
    }
}

TEST_F(AttributeWriting, AChangedValueReplacesItsLineInPlace) {
    EXPECT_EQ(SetText("ALPHA", ANT_ATTR_DISPLAY_NAME, "Alpha"), 0);
    EXPECT_EQ(Text(), Edited({{"Name=Alpha choke ring\n", "Name=Alpha\n"}}));
}

TEST_F(AttributeWriting, IdentifyingAndDerivedAttributesAreRefused) {
    for (uint32_t attribute : {ANT_ATTR_NAME, ANT_ATTR_DCID, ANT_ATTR_TYPE})
        EXPECT_EQ(SetShort("ALPHA", attribute, 5), ANT_E_READ_ONLY) << attribute;
    for (uint32_t attribute = 13; attribute <= 22; ++attribute)
        EXPECT_EQ(SetText("ALPHA", attribute, "x"), ANT_E_ARGUMENT) << attribute;
    EXPECT_EQ(SetText("ALPHA", ANT_ATTR_COUNT, "x"), ANT_E_ARGUMENT);
    EXPECT_EQ(SetText("NOBODY", ANT_ATTR_DISPLAY_NAME, "x"), ANT_E_NO_ANTENNA);
    ExpectUnchanged();
}

TEST_F(AttributeWriting, ACodeIsCutToTwoCharactersAndFollowedByTheIndex) {
    EXPECT_EQ(SetText("DELTA", ANT_ATTR_CHAR_CODE, "XYZ"), 0);
    EXPECT_EQ(Text(), Edited({{"CharCode=DE\n", "CharCode=XY\n"}}));
    EXPECT_EQ(ant_GetTypeByCode("xy"), 30);
    EXPECT_EQ(ant_GetTypeByCode("DE"), ANT_E_NO_ANTENNA);
}

TEST_F(AttributeWriting, AnotherAntennasCodeIsRefusedAndTheFormerCodeStays) {
    EXPECT_EQ(SetText("DELTA", ANT_ATTR_CHAR_CODE, "al"), ANT_E_IN_USE);
    ExpectUnchanged();
    EXPECT_EQ(ant_GetTypeByCode("DE"), 30);
    EXPECT_EQ(ant_GetTypeByCode("AL"), 10);
}

TEST_F(AttributeWriting, TheAntennasOwnCodeInAnotherCaseIsAccepted) {
    EXPECT_EQ(SetText("DELTA", ANT_ATTR_CHAR_CODE, "de"), 0);
    EXPECT_EQ(Text(), Edited({{"CharCode=DE\n", "CharCode=de\n"}}));
    EXPECT_EQ(ant_GetTypeByCode("DE"), 30);
}

TEST_F(AttributeWriting, ATwinsCodeChangeLeavesTheIndexedAntennasCode) {
    // EPSILON's code AL is indexed for ALPHA; EPSILON giving it up must not
    // take it away from ALPHA.
    EXPECT_EQ(SetText("EPSILON", ANT_ATTR_CHAR_CODE, "EP"), 0);
    EXPECT_EQ(ant_GetTypeByCode("AL"), 10);
    EXPECT_EQ(ant_GetTypeByCode("EP"), 40);
}

TEST_F(AttributeWriting, ABlankCodeRemovesTheCodeFromTheIndex) {
    EXPECT_EQ(SetText("DELTA", ANT_ATTR_CHAR_CODE, ""), 0);
    EXPECT_EQ(Text(), Edited({{"CharCode=DE\n", "CharCode=\n"}}));
    EXPECT_EQ(ant_GetTypeByCode("DE"), ANT_E_NO_ANTENNA);
}

TEST_F(AttributeWriting, TheCalibrationFileIsWrittenAndMustOpen) {
    WriteFile(Folder() / "delta.tbl", ReadFile(EditingData("alpha.tbl")));
    EXPECT_EQ(SetText("DELTA", ANT_ATTR_PHASE_FILE, "delta.tbl"), 0);
    EXPECT_EQ(Get("DELTA", ANT_ATTR_PHASE_FILE), "delta.tbl");
    EXPECT_EQ(SetText("DELTA", ANT_ATTR_PHASE_FILE, "nowhere.tbl"), ANT_E_CALIBRATION);
    EXPECT_NE(Text().find("PhaseCorrTable=nowhere.tbl\n"), std::string::npos);
}

TEST_F(AttributeWriting, ACalibrationFileNameThatNamesNoRegularFileDoesNotOpen) {
    // An empty name resolves to the database folder itself; a FIFO would
    // hold the open for ever, /dev/zero never ends; on Windows the device
    // names are no disk files, in any folder.
    ASSERT_EQ(mkdir((Folder() / "tables").c_str(), 0755), 0);
#if defined(_WIN32)
    for (const char *name : {"", "tables", ".", "NUL", "CON", "nul.tbl"}) {
#else
    ASSERT_EQ(mkfifo((Folder() / "fifo.tbl").c_str(), 0644), 0);
    ASSERT_EQ(symlink("/dev/zero", (Folder() / "zero.tbl").c_str()), 0);
    for (const char *name : {"", "tables", ".", "fifo.tbl", "zero.tbl"}) {
#endif
        EXPECT_EQ(SetText("DELTA", ANT_ATTR_PHASE_FILE, name), ANT_E_CALIBRATION)
            << '"' << name << '"';
        EXPECT_NE(Text().find(std::string("PhaseCorrTable=") + name + "\n"), std::string::npos);
    }
}

TEST_F(AttributeWriting, TheRinexMethodMustNameADefinedMethod) {
    EXPECT_EQ(SetShort("ALPHA", ANT_ATTR_RINEX_METHOD, 7), ANT_E_METHOD);
    ExpectUnchanged();
    EXPECT_EQ(SetShort("ALPHA", ANT_ATTR_RINEX_METHOD, 3), 0);
    EXPECT_EQ(Text(), Edited({{"RINEXMethod=2\n", "RINEXMethod=3\n"}}));
    EXPECT_EQ(SetShort("ALPHA", ANT_ATTR_RINEX_METHOD, -1), 0);
    EXPECT_EQ(Text(), Edited({{"RINEXMethod=2\n", ""}}));
}

TEST_F(AttributeWriting, FrequencyAndFlagsAreWrittenAsNumbers) {
    EXPECT_EQ(SetShort("DELTA", ANT_ATTR_FREQ, 3), ANT_E_ARGUMENT);
    EXPECT_EQ(SetShort("DELTA", ANT_ATTR_FREQ, 0), ANT_E_ARGUMENT);
    ExpectUnchanged();
    EXPECT_EQ(SetShort("DELTA", ANT_ATTR_FREQ, 2), 0);
    EXPECT_NE(Text().find("Freq=2\n"), std::string::npos);

    struct Case {
        int32_t value;
        const char *written;
    } cases[] = {{1, "1"}, {0, "0"}, {2, "0"}, {-1, "0"}};
    for (const Case &c : cases) {
        for (uint32_t attribute : {ANT_ATTR_L5_CAPABLE, ANT_ATTR_W_CAPABLE, ANT_ATTR_LOW_VOLTAGE}) {
            EXPECT_EQ(SetFlag("DELTA", attribute, c.value), 0);
            int32_t flag = -5;
            EXPECT_EQ(ant_GetAntennaAttribute("DELTA", attribute, &flag), 0);
            EXPECT_EQ(flag, c.written[0] == '1' ? 1 : 0) << attribute << " " << c.value;
        }
        EXPECT_NE(Text().find(std::string("L5Capable=") + c.written + "\nWCapable=" + c.written +
                              "\nLowVoltage=" + c.written + "\n"),
                  std::string::npos)
            << c.value;
    }
}

TEST_F(AttributeWriting, ARinexNameIsAddedAsAFurtherLineAndIndexed) {
    EXPECT_EQ(SetText("DELTA", ANT_ATTR_RINEX_NAME, "DELTA           SCIS"), 0);
    EXPECT_EQ(SetText("DELTA", ANT_ATTR_RINEX_NAME, "DELTA-ALT-NAME-WITH-MORE"), 0);
    EXPECT_EQ(Text(), Edited({{"Vertical to the base\"\n",
                               "Vertical to the base\"\nRINEXName=DELTA           SCIS\n"
                               "RINEXName=DELTA-ALT-NAME-WITH-\n"}}));
    char name[41];
    ASSERT_EQ(ant_GetAntennaByRinexName("delta           scis", name), 0);
    EXPECT_STREQ(name, "DELTA");
    ASSERT_EQ(ant_GetAntennaByRinexName("DELTA-ALT-NAME-WITH-", name), 0);
}

TEST_F(AttributeWriting, ARinexNameTheAntennaHasAddsNothingAndAnotherAntennasIsRefused) {
    EXPECT_EQ(SetText("ALPHA", ANT_ATTR_RINEX_NAME, "alpha           none"), 0);
    EXPECT_EQ(SetText("DELTA", ANT_ATTR_RINEX_NAME, "ALPHA           NONE"), ANT_E_IN_USE);
    ExpectUnchanged();
}

TEST_F(AttributeWriting, ASerialNumberIsWrittenAndTheRinexNameIsIndexedWithIt) {
    // DELTA, individually calibrated, takes the RINEX name that ALPHA has.
    EXPECT_EQ(SetText("DELTA", ANT_ATTR_SERIAL_NUMBER, "SN42"), 0);
    EXPECT_EQ(Get("DELTA", ANT_ATTR_SERIAL_NUMBER), "SN42");
    EXPECT_EQ(SetText("DELTA", ANT_ATTR_RINEX_NAME, "ALPHA           NONE"), 0);
    char name[41];
    ASSERT_EQ(ant_GetAntennaByRinexName("ALPHA           NONESN42", name), 0);
    EXPECT_STREQ(name, "DELTA");
    ASSERT_EQ(ant_GetAntennaByRinexName("ALPHA           NONE", name), 0);
    EXPECT_STREQ(name, "ALPHA");
    EXPECT_EQ(SetText("ALPHA", ANT_ATTR_SERIAL_NUMBER, kLong.c_str()), 0);
    EXPECT_EQ(Get("ALPHA", ANT_ATTR_SERIAL_NUMBER), kLong.substr(0, 20));
}

TEST_F(AttributeWriting, AnEmptyRinexNameRemovesEveryLineAndEveryIndexedForm) {
    char name[41];
    ASSERT_EQ(ant_GetAntennaByRinexName("BETA            NONESN7", name), 0);
    EXPECT_EQ(SetText("BETA", ANT_ATTR_RINEX_NAME, ""), 0);
    EXPECT_EQ(Text(), Edited({{"RINEXName=BETA\nRINEXName=BETA2           LEIS\n", ""}}));
    for (const char *form : {"BETASN7", "BETA            NONESN7", "BETA2           LEISSN7"})
        EXPECT_EQ(ant_GetAntennaByRinexName(form, name), ANT_E_NO_ANTENNA) << form;

    // The names can be given again.
    EXPECT_EQ(SetText("DELTA", ANT_ATTR_RINEX_NAME, "BETA"), 0);
    ASSERT_EQ(ant_GetAntennaByRinexName("BETA", name), 0);
    EXPECT_STREQ(name, "DELTA");
}

TEST_F(AttributeWriting, TextsWithLineBreaksAreRefusedBeforeAnythingIsWritten) {
    struct Case {
        uint32_t attribute;
        const char *text;
    } cases[] = {
        {ANT_ATTR_DISPLAY_NAME, "Two\nlines"}, {ANT_ATTR_MANUFACTURER, "Maker\r"},
        {ANT_ATTR_CHAR_CODE, "A\n"},           {ANT_ATTR_PHASE_FILE, "file\n.tbl"},
        {ANT_ATTR_RINEX_NAME, "NAME\nNONE"},   {ANT_ATTR_ADD_DATE, "2024\n01-01"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SetText("ALPHA", c.attribute, c.text), ANT_E_ARGUMENT) << c.attribute;
    EXPECT_EQ(SetText("AL\nPHA", ANT_ATTR_DISPLAY_NAME, "x"), ANT_E_ARGUMENT);
    // A line break past the width is cut away before the write.
    EXPECT_EQ(SetText("ALPHA", ANT_ATTR_IGS_DOME, "LEIS\nX"), 0);
    EXPECT_EQ(Get("ALPHA", ANT_ATTR_IGS_DOME), "LEIS");
}

TEST_F(AttributeWriting, AReadOnlyDatabaseIsRefusedAndLeftAsItWas) {
    ASSERT_EQ(chmod(Path().c_str(), 0444), 0);  // read-only also for root
    EXPECT_EQ(SetText("ALPHA", ANT_ATTR_MANUFACTURER, "Maker"), ANT_E_WRITE);
    EXPECT_EQ(SetText("DELTA", ANT_ATTR_CHAR_CODE, "DX"), ANT_E_WRITE);
    EXPECT_EQ(ant_GetTypeByCode("DE"), 30);  // the index follows the file, not the failed write
    EXPECT_EQ(ant_GetTypeByCode("DX"), ANT_E_NO_ANTENNA);
    EXPECT_EQ(SetText("DELTA", ANT_ATTR_RINEX_NAME, "DELTA"), ANT_E_WRITE);
    char name[41];
    EXPECT_EQ(ant_GetAntennaByRinexName("DELTA", name), ANT_E_NO_ANTENNA);
    ExpectUnchanged();
    struct stat status;
    ASSERT_EQ(stat(Path().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0444u);
}

TEST_F(AttributeWriting, ASaveThatFailsPartWayLeavesTheFileByteForByte) {
    plat_FailWritesAfter(100);
    int status = SetText("ALPHA", ANT_ATTR_MANUFACTURER, "Maker");
    plat_FailWritesAfter(-1);
    EXPECT_EQ(status, ANT_E_WRITE);
    ExpectUnchanged();
}

TEST_F(AttributeWriting, AnIndexWithoutMemoryRefusesTheNewNameOrCode) {
    plat_FailAllocation(1);
    EXPECT_EQ(SetText("DELTA", ANT_ATTR_RINEX_NAME, "DELTA"), -1);
    plat_FailAllocation(1);
    EXPECT_EQ(SetText("DELTA", ANT_ATTR_CHAR_CODE, "DX"), -1);
    plat_FailAllocation(0);
    ExpectUnchanged();
    char name[41];
    EXPECT_EQ(ant_GetAntennaByRinexName("DELTA", name), ANT_E_NO_ANTENNA);
    EXPECT_EQ(ant_GetTypeByCode("DX"), ANT_E_NO_ANTENNA);
    EXPECT_EQ(ant_GetTypeByCode("DE"), 30);  // the former code is back in the index
}

TEST_F(AttributeWriting, WritingNeedsAnInitialisedLibraryAndArguments) {
    EXPECT_EQ(SetText(nullptr, ANT_ATTR_DISPLAY_NAME, "x"), ANT_E_ARGUMENT);
    EXPECT_EQ(ant_SetAntennaAttribute("ALPHA", ANT_ATTR_DISPLAY_NAME, nullptr), ANT_E_ARGUMENT);
    ant_Uninitialize();
    EXPECT_EQ(SetText("ALPHA", ANT_ATTR_DISPLAY_NAME, "x"), -1);
    ExpectUnchanged();
}

}  // namespace
