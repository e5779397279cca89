// The attribute table as ant_GetAttributeInfo reports it, held against what the
// readers and the writer do with each attribute.
#include <gtest/gtest.h>

#include <cstring>

#include "database/edit_fixture.h"
#include "gnssant.h"

namespace {

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class AttributeSchema : public EditingTest {};

TEST_F(AttributeSchema, WriteStatusIsWhatTheWriterGivesBeforeWriting) {
    for (uint32_t attribute = 0; attribute < ANT_ATTR_COUNT; ++attribute) {
        SCOPED_TRACE(attribute);
        AntAttributeInfo info;
        ASSERT_EQ(ant_GetAttributeInfo(attribute, &info), ANT_OK);
        // Writable attributes are left to the next test; this one covers the refusals alone.
        if (info.writeStatus == ANT_OK) continue;
        // A value of the attribute's own kind: refused as the table says, the
        // file unchanged.
        char text[8] = "X";
        int16_t number = 1;
        int32_t flag = 1;
        // The setter takes an untyped pointer, so the value has to point at a variable of the kind
        // that the table reports for the attribute.
        const void *value = info.kind == ANT_KIND_TEXT    ? static_cast<const void *>(text)
                            : info.kind == ANT_KIND_INT16 ? static_cast<const void *>(&number)
                                                          : static_cast<const void *>(&flag);
        ASSERT_EQ(ant_GetAntennaAttribute("ALPHA", ANT_ATTR_NAME, text), ANT_OK);
        // The read above put the antenna's name into text, and value may point there, so the "X"
        // is restored before the write.
        std::strcpy(text, "X");
        EXPECT_EQ(ant_SetAntennaAttribute("ALPHA", attribute, value), info.writeStatus);
        ExpectUnchanged();
    }
}

TEST_F(AttributeSchema, KeysWidthsAndDefaultsAreThoseTheReadersUse) {
    // Sixty characters, despite the name: the cut shows only when the value is longer than the
    // attribute's width.
    const std::string long40(60, 'w');
    for (uint32_t attribute = 0; attribute < ANT_ATTR_COUNT; ++attribute) {
        SCOPED_TRACE(attribute);
        AntAttributeInfo info;
        ASSERT_EQ(ant_GetAttributeInfo(attribute, &info), ANT_OK);
        // Attributes without a key or with a refused write cannot make the round trip. CharCode
        // and RINEXName are left out because their writes also depend on the indexes, and a RINEX
        // name is added as a further line instead of replacing the old one.
        if (info.key[0] == '\0' || info.writeStatus != ANT_OK || info.kind != ANT_KIND_TEXT ||
            std::strcmp(info.key, "CharCode") == 0 || std::strcmp(info.key, "RINEXName") == 0)
            continue;
        // A plain text attribute: written under its key, read back cut to its width.
        ASSERT_EQ(ant_GetAntennaAttribute("ALPHA", ANT_ATTR_NAME, std::string(41, '\0').data()),
                  ANT_OK);
        ASSERT_EQ(ant_SetAntennaAttribute("ALPHA", attribute, long40.c_str()), ANT_OK);
        // The line break right after the last w makes the match exact. With width 4 the text must
        // hold "wwww" and then end the line, so a value cut too late would not be found.
        EXPECT_NE(Text().find(std::string(info.key) + "=" + std::string(info.width, 'w') + "\n"),
                  std::string::npos);
        char read[64] = {};
        ASSERT_EQ(ant_GetAntennaAttribute("ALPHA", attribute, read), ANT_OK);
        EXPECT_EQ(std::string(read), std::string(info.width, 'w'));
    }
    // A missing Name reads as the section name, a missing Manufacturer as empty.
    AntAttributeInfo name, maker;
    ASSERT_EQ(ant_GetAttributeInfo(ANT_ATTR_DISPLAY_NAME, &name), ANT_OK);
    ASSERT_EQ(ant_GetAttributeInfo(ANT_ATTR_MANUFACTURER, &maker), ANT_OK);
    EXPECT_EQ(name.defaultsToName, 1);
    EXPECT_EQ(maker.defaultsToName, 0);
}

// Uses no fixture, as the attribute table has to answer without this test opening a database.
TEST(AttributeInfo, KindsOfTheHeaderAndItsArgumentChecks) {
    struct Row {
        uint32_t attribute;
        const char *key;
        int32_t kind;
        int32_t width;
    };
    // An empty key marks an attribute that is not stored under a key of its own, though it still
    // has a kind and a width. Numbers have width 0. Text widths leave out the terminator, so a
    // width of 40 needs a buffer of 41.
    const Row rows[] = {
        {ANT_ATTR_NAME, "", ANT_KIND_TEXT, 40},
        {ANT_ATTR_CHAR_CODE, "CharCode", ANT_KIND_TEXT, 2},
        {ANT_ATTR_DCID, "DCID", ANT_KIND_INT16, 0},
        {ANT_ATTR_PHASE_FILE, "", ANT_KIND_TEXT, 40},
        {ANT_ATTR_RINEX_NAME, "RINEXName", ANT_KIND_TEXT, 20},
        {ANT_ATTR_PHASE_PATH, "", ANT_KIND_TEXT, 259},
        {ANT_ATTR_ORIGIN, "", ANT_KIND_INT16, 0},
        {ANT_ATTR_L5_CAPABLE, "L5Capable", ANT_KIND_INT32, 0},
        {ANT_ATTR_IGS_DOME, "IGSDome", ANT_KIND_TEXT, 4},
        {ANT_ATTR_ADD_DATE, "AddDate", ANT_KIND_TEXT, 10},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.attribute);
        AntAttributeInfo info;
        ASSERT_EQ(ant_GetAttributeInfo(row.attribute, &info), ANT_OK);
        EXPECT_STREQ(info.key, row.key);
        EXPECT_EQ(info.kind, row.kind);
        EXPECT_EQ(info.width, row.width);
    }
    AntAttributeInfo untouched;
    // The fill pattern makes any write visible: kind must still read 0x5A5A5A5A after the refused
    // call, whereas a zeroed struct could hide one that had been cleared.
    std::memset(&untouched, 0x5A, sizeof untouched);
    // The count is the first number past the last attribute, so this checks the upper bound
    // exactly.
    EXPECT_EQ(ant_GetAttributeInfo(ANT_ATTR_COUNT, &untouched), ANT_E_ARGUMENT);
    EXPECT_EQ(untouched.kind, 0x5A5A5A5A);
    EXPECT_EQ(ant_GetAttributeInfo(0, nullptr), ANT_E_ARGUMENT);
}

}  // namespace
