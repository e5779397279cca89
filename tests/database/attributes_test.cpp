// Antenna and group attributes read from the fixture databases.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>

#include "database/catalogue_fixture.h"
#include "gnssant.h"
#include "support/native_path.h"

namespace {

// Checks what the attribute functions deliver for antennas and groups: the return status, the text
// or number put into the caller's buffer, and what a failed call leaves there. Tests on the single
// fixture database each get their own session, and Text turns a text attribute into a string while
// checking the status. The FIRST and NEXT attributes keep their position inside the library
// between calls, so the order of calls in the cursor tests is part of what is tested. The last two
// tests write small databases of their own to reach the length limits of paths and names.
class SingleDatabase : public ::testing::Test {
protected:
    // googletest builds a new fixture object for each test, so the library is initialised before
    // the body and uninitialised after it, even when an ASSERT leaves the body early.
    CatalogueSession session{CatalogueData("single")};

    // A wrong status is recorded and the text is still returned, so a caller can compare both, or
    // drop the text where only the status matters.
    std::string Text(const char *antenna, uint32_t attribute, int expected = 0) {
        char value[400];
        // With the '#' filling and an end mark in the last byte, a call that writes nothing yields
        // 399 '#' characters, which no expected text equals, instead of a read past the buffer.
        std::memset(value, '#', sizeof value);
        value[sizeof value - 1] = '\0';
        EXPECT_EQ(ant_GetAntennaAttribute(antenna, attribute, value), expected)
            << antenna << " attribute " << attribute;
        return value;
    }
};

// The ZEPHYR rows use Text's default status 0, so falling back to the antenna name, or to an empty
// manufacturer, counts as success. Blank file names differ: they give -3 further down.
TEST_F(SingleDatabase, TextAttributesDeliverKeysCutToTheirWidthsOrDefaults) {
    ASSERT_EQ(session.status(), 0);
    struct Case {
        const char *antenna;
        uint32_t attribute;
        const char *expected;
    } cases[] = {
        {"CHOKE1", ANT_ATTR_NAME, "CHOKE1"},
        {"choke1", ANT_ATTR_NAME, "choke1"},  // the caller's name, not the section's
        {"CHOKE1", ANT_ATTR_DISPLAY_NAME, "Choke ring one"},
        {"ZEPHYR", ANT_ATTR_DISPLAY_NAME, "ZEPHYR"},  // missing Name: the antenna name
        {"CHOKE1", ANT_ATTR_MANUFACTURER, "Maker A"},
        {"ZEPHYR", ANT_ATTR_MANUFACTURER, ""},
        {"CHOKE1", ANT_ATTR_CLASS, "Geodetic"},
        {"CHOKE1", ANT_ATTR_PART_NUMBER, "PN-0001"},
        {"CHOKE1", ANT_ATTR_CHAR_CODE, "CH"},                     // three characters read as two
        {"CHOKE1", ANT_ATTR_RINEX_NAME, "CHOKE1          NONE"},  // the first of three
        {"CHOKE1", ANT_ATTR_DC_NAME, "Choke DC"},
        {"ZEPHYR", ANT_ATTR_DC_NAME, "ZEPHYR"},
        {"CHOKE1", ANT_ATTR_GRAPHICS_FILE, "choke1.png"},
        {"CHOKE1", ANT_ATTR_SERIAL_NUMBER, ""},
        {"CHOKE1", ANT_ATTR_IGS_ANTENNA, "CHOKE1IGS"},
        {"CHOKE1", ANT_ATTR_IGS_DOME, "NONE"},
        {"CHOKE1", ANT_ATTR_ADD_DATE, "2024-01-31"},
        {"CHOKE1", ANT_ATTR_PHASE_FILE, "choke1.atx"},  // the active set is PhaseCorrIFE
    };
    for (const Case &c : cases)
        EXPECT_EQ(Text(c.antenna, c.attribute), c.expected) << c.antenna << " " << c.attribute;
}

// A stored 65541 is 0x10005, and its low 16 bits are 5. An empty value and the word "none" count
// as missing, not as zero.
TEST_F(SingleDatabase, NumericAttributesAreLow16BitsAndMissingLeavesTheBuffer) {
    struct Case {
        const char *antenna;
        uint32_t attribute;
        int status;
        int16_t value;
    } cases[] = {
        {"CHOKE1", ANT_ATTR_DCID, 0, 5},  // 65536 + 5
        {"CHOKE1", ANT_ATTR_TYPE, 0, 10},
        {"CHOKE1", ANT_ATTR_RINEX_METHOD, 0, 1},
        {"CHOKE1", ANT_ATTR_FREQ, 0, 2},
        {"QUOTED", ANT_ATTR_DCID, -3, 1234},          // missing key
        {"SLANTY", ANT_ATTR_FREQ, -3, 1234},          // "none"
        {"SLANTY", ANT_ATTR_RINEX_METHOD, -3, 1234},  // empty value
        {"NOTYPE", ANT_ATTR_TYPE, -3, 1234},          // "none"
    };
    for (const Case &c : cases) {
        // Set anew for each row, so 1234 after a -3 means that this very call left the buffer
        // alone.
        int16_t value = 1234;
        EXPECT_EQ(ant_GetAntennaAttribute(c.antenna, c.attribute, &value), c.status)
            << c.antenna << " " << c.attribute;
        EXPECT_EQ(value, c.value) << c.antenna << " " << c.attribute;
    }
}

// 65536 is 0x10000, whose low half is zero, so the flag is 0 although the stored number is not; -1
// ends in 0xFFFF and gives 1. A missing key is reported as -3 and not as a cleared flag.
TEST_F(SingleDatabase, FlagsAreSetWhenTheLow16BitsAreNotZero) {
    struct Case {
        const char *antenna;
        uint32_t attribute;
        int status;
        int32_t value;
    } cases[] = {
        {"CHOKE1", ANT_ATTR_L5_CAPABLE, 0, 0},    // 65536
        {"CHOKE1", ANT_ATTR_W_CAPABLE, 0, 1},     // -1
        {"CHOKE1", ANT_ATTR_LOW_VOLTAGE, 0, 0},   // letters
        {"ZEPHYR", ANT_ATTR_L5_CAPABLE, -3, 77},  // missing: buffer unchanged
    };
    for (const Case &c : cases) {
        // Flags are read into four bytes, the numeric attributes above into two. The function gets
        // an untyped pointer and cannot check the size, so the type has to stay with the
        // attribute.
        int32_t value = 77;
        EXPECT_EQ(ant_GetAntennaAttribute(c.antenna, c.attribute, &value), c.status);
        EXPECT_EQ(value, c.value) << c.antenna << " " << c.attribute;
    }
}

// Unlike a missing number, a missing file name does change the buffer: Text fills it with '#', so
// the empty text can only come from a written end mark.
TEST_F(SingleDatabase, BlankFileNamesGiveMinusThree) {
    EXPECT_EQ(Text("QUOTED", ANT_ATTR_PHASE_FILE, -3), "");
    EXPECT_EQ(Text("QUOTED", ANT_ATTR_GRAPHICS_FILE, -3), "");
    EXPECT_EQ(Text("QUOTED", ANT_ATTR_PHASE_PATH, -3), "");
    EXPECT_EQ(Text("QUOTED", ANT_ATTR_GRAPHICS_PATH, -3), "");
    EXPECT_EQ(Text("SLANTY", ANT_ATTR_PHASE_FILE, -3), "");  // key missing
}

TEST_F(SingleDatabase, PathsAreFormedInTheFolderOfTheDatabase) {
    const std::string folder = NativePath(CatalogueData("single") + "/");
    EXPECT_EQ(Text("CHOKE1", ANT_ATTR_PHASE_PATH), folder + "choke1.atx");
    EXPECT_EQ(Text("CHOKE1", ANT_ATTR_GRAPHICS_PATH), folder + "choke1.png");
}

TEST_F(SingleDatabase, RinexNameCursorDeliversEveryLineInFileOrder) {
    EXPECT_EQ(Text("CHOKE1", ANT_ATTR_RINEX_FIRST), "CHOKE1          NONE");
    EXPECT_EQ(Text("CHOKE1", ANT_ATTR_RINEX_NEXT), "CHOKE1ALT");
    EXPECT_EQ(Text("CHOKE1", ANT_ATTR_RINEX_NEXT), "CHOKE1THIRD     SCIS");
    // The returned text is dropped here, since Text itself checks the status that marks the end of
    // the list.
    Text("CHOKE1", ANT_ATTR_RINEX_NEXT, -3);
    Text("ZEPHYR", ANT_ATTR_RINEX_FIRST, -3);  // no RINEXName at all
}

TEST_F(SingleDatabase, RinexNameCursorFollowsTheAntennaNamedAtTheStart) {
    EXPECT_EQ(Text("CHOKE1", ANT_ATTR_RINEX_FIRST), "CHOKE1          NONE");
    // The antenna of the next call is checked, the enumeration stays on CHOKE1.
    EXPECT_EQ(Text("ZEPHYR", ANT_ATTR_RINEX_NEXT), "CHOKE1ALT");
    // The failed call must not move the cursor: the next one still gives the third name, not the
    // end.
    Text("MISSING", ANT_ATTR_RINEX_NEXT, -5);
    EXPECT_EQ(Text("CHOKE1", ANT_ATTR_RINEX_NEXT), "CHOKE1THIRD     SCIS");
}

// A skipped set is not reported as a blank: the first call already passes REL and returns the IFE
// entry.
TEST_F(SingleDatabase, SetCursorsSkipSetsWithoutAFileForTheAntenna) {
    // Sets REL, IFE, NGS: ZEPHYR has files for the second and the third only.
    EXPECT_EQ(Text("ZEPHYR", ANT_ATTR_SET_FILE_FIRST), "zephyr.atx");
    EXPECT_EQ(Text("ZEPHYR", ANT_ATTR_SET_FILE_NEXT), "zephyr.ngs");
    Text("ZEPHYR", ANT_ATTR_SET_FILE_NEXT, -3);
    EXPECT_EQ(Text("ZEPHYR", ANT_ATTR_SET_MODEL_FIRST), "IFE");
    EXPECT_EQ(Text("ZEPHYR", ANT_ATTR_SET_MODEL_NEXT), "NGS");
    Text("ZEPHYR", ANT_ATTR_SET_MODEL_NEXT, -3);
    // The two cursors are independent.
    EXPECT_EQ(Text("ZEPHYR", ANT_ATTR_SET_FILE_FIRST), "zephyr.atx");
    // Starting the model cursor must not rewind the file cursor, whose next value is still the
    // second file.
    EXPECT_EQ(Text("ZEPHYR", ANT_ATTR_SET_MODEL_FIRST), "IFE");
    EXPECT_EQ(Text("ZEPHYR", ANT_ATTR_SET_FILE_NEXT), "zephyr.ngs");
    Text("SLANTY", ANT_ATTR_SET_FILE_FIRST, -3);
    // After the sets are exhausted the buffer holds the last (blank) value read.
    EXPECT_EQ(Text("CHOKE1", ANT_ATTR_SET_FILE_FIRST), "choke1.atx");
    EXPECT_EQ(Text("CHOKE1", ANT_ATTR_SET_FILE_NEXT, -3), "");
}

TEST_F(SingleDatabase, OriginIsKnownOnlyForIndexedAntennas) {
    int16_t origin = 9;
    EXPECT_EQ(ant_GetAntennaAttribute("CHOKE1", ANT_ATTR_ORIGIN, &origin), 0);
    EXPECT_EQ(origin, 0);
    // Set back to 9 because the first read left 0. The final 0 then shows that the origin is
    // written even when the status is a failure.
    origin = 9;
    EXPECT_EQ(ant_GetAntennaAttribute("LONER", ANT_ATTR_ORIGIN, &origin),
              ANT_E_ABSENT);  // in no group
    EXPECT_EQ(origin, 0);
}

// The antenna is looked up first: 30 is out of range, yet with MISSING the antenna error wins, and
// the range error appears only for a section that exists.
TEST_F(SingleDatabase, MissingSectionComesBeforeTheRangeOfTheNumber) {
    char value[64];
    EXPECT_EQ(ant_GetAntennaAttribute("MISSING", ANT_ATTR_DISPLAY_NAME, value), ANT_E_NO_ANTENNA);
    EXPECT_EQ(ant_GetAntennaAttribute("MISSING", 30, value), ANT_E_NO_ANTENNA);
    EXPECT_EQ(ant_GetAntennaAttribute("CHOKE1", 30, value), ANT_E_ARGUMENT);
    EXPECT_EQ(ant_GetAntennaAttribute("CHOKE1", 0xFFFFFFFFu, value), ANT_E_ARGUMENT);
}

TEST_F(SingleDatabase, GroupAttributes) {
    char name[41];
    EXPECT_EQ(ant_GetGroupAttribute("Geodetic", ANT_GROUP_ATTR_NAME, name), 0);
    EXPECT_STREQ(name, "Geodetic antennas");
    EXPECT_EQ(ant_GetGroupAttribute("rover", ANT_GROUP_ATTR_NAME, name), 0);
    EXPECT_STREQ(name, "rover");  // no Name key: the group name as given
    int16_t readOnly = 5;
    EXPECT_EQ(ant_GetGroupAttribute("Rover", ANT_GROUP_ATTR_READ_ONLY, &readOnly), 0);
    EXPECT_EQ(readOnly, 16);  // 0x10
    // The variable still holds 16 from the read of Rover, so the 0 checked next must have been
    // written by this call.
    EXPECT_EQ(ant_GetGroupAttribute("Geodetic", ANT_GROUP_ATTR_READ_ONLY, &readOnly), 0);
    EXPECT_EQ(readOnly, 0);
    EXPECT_EQ(ant_GetGroupAttribute("Geodetic", 2, &readOnly), ANT_E_ARGUMENT);
    // Number 2 gave an argument error for an existing group; for an unknown one the group error
    // comes first, as with antennas.
    EXPECT_EQ(ant_GetGroupAttribute("NoSuchGroup", 2, &readOnly), ANT_E_NO_GROUP);
    EXPECT_EQ(ant_GetGroupAttribute("NoSuchGroup", ANT_GROUP_ATTR_NAME, name), ANT_E_NO_GROUP);
}

// A path that would not fit 259 characters is treated as a missing file.
TEST(AttributePaths, TooLongForAPathGivesMinusThreeAndTheEmptyText) {
    TempFolder root;
    // Each level adds 21 characters until the folder has at least 215. From a root of 19, say, ten
    // levels give 229: the 40-character table name and its separator make 270, beyond 259, while
    // short.png makes only 239.
    std::string folder = root.path();
    while (folder.size() < 215) folder = MakeFolder(folder + "/" + std::string(20, 'd'));
    WriteFile(folder + "/antenna.ini",
              "[AntennaGroup]\nGroup1=G\n[G]\nAnt1=A\n[A]\nType=1\n"
              "PhaseCorrTable=a_calibration_file_name_of_forty_chars.x\n"
              "GraphicsFile=short.png\n");
    CatalogueSession session(folder);
    ASSERT_EQ(session.status(), 0);
    // Starts non-empty, so the empty text checked below has to be written by the failing call.
    char value[400] = "#";
    EXPECT_EQ(ant_GetAntennaAttribute("A", ANT_ATTR_PHASE_PATH, value), ANT_E_ABSENT);
    EXPECT_STREQ(value, "");
    EXPECT_EQ(ant_GetAntennaAttribute("A", ANT_ATTR_GRAPHICS_PATH, value), 0);
    EXPECT_EQ(std::string(value), NativeSeparators(folder + "/short.png"));
    // The name alone is still delivered whole: the limit applies to the joined path, not to the
    // key.
    EXPECT_EQ(ant_GetAntennaAttribute("A", ANT_ATTR_PHASE_FILE, value), 0);
    EXPECT_STREQ(value, "a_calibration_file_name_of_forty_chars.x");
}

// Names are at most 40 characters: the copy of attribute 0 is cut there, so a
// record's 41-byte field always holds it.
TEST(AttributeName, CopyOfTheNameIsCutToFortyCharacters) {
    TempFolder folder;
    // Ten characters over the limit. The section is still found by its full name; only the
    // delivered copy is cut.
    const std::string name(50, 'N');
    WriteFile(folder / "antenna.ini", "[" + name + "]\nType=1\n");
    CatalogueSession session(folder.path());
    ASSERT_EQ(session.status(), 0);
    char value[64];
    std::memset(value, '#', sizeof value);
    EXPECT_EQ(ant_GetAntennaAttribute(name.c_str(), ANT_ATTR_NAME, value), 0);
    EXPECT_EQ(std::string(value), std::string(40, 'N'));
    // The comparison above puts the end mark at index 40, so an untouched '#' at 41 shows that the
    // copy stops after 41 bytes.
    EXPECT_EQ(value[41], '#');
}

}  // namespace
