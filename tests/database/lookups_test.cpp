// Lookups by type, code, DCID and RINEX name, and an antenna's entry in a group.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "database/catalogue_fixture.h"
#include "gnssant.h"

namespace {

class Lookups : public ::testing::Test {
protected:
    CatalogueSession session{CatalogueData("single")};
};

TEST_F(Lookups, NameByType) {
    ASSERT_EQ(session.status(), 0);
    char name[41] = "unchanged";
    EXPECT_EQ(ant_GetNameByType(12, name), 0);
    EXPECT_STREQ(name, "ZEPHYR");
    EXPECT_EQ(ant_GetNameByType(11, name), ANT_E_NO_ANTENNA);
    EXPECT_EQ(ant_GetNameByType(-1, name), ANT_E_NO_ANTENNA);
}

TEST_F(Lookups, TypeByCodeIgnoresCase) {
    EXPECT_EQ(ant_GetTypeByCode("ch"), 10);  // stored as CH (CharCode=CHx)
    EXPECT_EQ(ant_GetTypeByCode("ZE"), 12);  // stored as ze
    EXPECT_EQ(ant_GetTypeByCode("QQ"), ANT_E_NO_ANTENNA);
    EXPECT_EQ(ant_GetTypeByCode(""), ANT_E_NO_ANTENNA);
}

TEST_F(Lookups, MapTypeAliasMapsUnknownNumbersToThemselves) {
    struct Case {
        int16_t type, dcid, direction;
        int status;
        int16_t typeAfter, dcidAfter;
    } cases[] = {
        {0, 5, 1, 0, 10, 5},                              // DCID 5 (65541) is CHOKE1 of type 10
        {0, 7, 1, 0, 12, 7},                              // ZEPHYR
        {0, 777, 1, 0, 777, 777},                         // no antenna has DCID 777
        {10, 0, 2, 0, 10, 5},     {13, 0, 2, 0, 13, 13},  // QUOTED has no DCID
        {99, 0, 2, 0, 99, 99},                            // no such type
        {3, 4, 3, -2, 3, 4},                              // another direction: nothing changes
        {3, 4, 0, -2, 3, 4},
    };
    for (const Case &c : cases) {
        int16_t type = c.type, dcid = c.dcid;
        EXPECT_EQ(ant_MapTypeAlias(&type, &dcid, c.direction), c.status);
        EXPECT_EQ(type, c.typeAfter) << c.type << "/" << c.dcid << " direction " << c.direction;
        EXPECT_EQ(dcid, c.dcidAfter) << c.type << "/" << c.dcid << " direction " << c.direction;
    }
}

TEST_F(Lookups, DescriptorByNameInAGroup) {
    AntNextEntry entry = {};
    std::strcpy(entry.name, "choke1");
    ASSERT_EQ(ant_GetDescriptor("Geodetic", ANT_ATTR_NAME, &entry), 0);
    EXPECT_STREQ(entry.name, "CHOKE1");
    EXPECT_STREQ(entry.displayName, "Choke ring one");
    EXPECT_EQ(entry.methods[0], 1);
    EXPECT_EQ(entry.methods[1], 3);
    EXPECT_EQ(entry.methods[2], -1);
    EXPECT_EQ(entry.defaultMethod, 3);

    // Not listed: -5, with the name looked for put back.
    std::memset(&entry, 0, sizeof entry);
    std::strcpy(entry.name, "choke1");
    EXPECT_EQ(ant_GetDescriptor("Rover", ANT_ATTR_NAME, &entry), ANT_E_NO_ANTENNA);
    EXPECT_STREQ(entry.name, "choke1");
}

// The name looked for is read within its 41-byte field, terminated or not
// (the sanitizer build sees a read past the record).
TEST_F(Lookups, DescriptorReadsAnUnterminatedNameWithinItsField) {
    std::unique_ptr<AntNextEntry> entry(new AntNextEntry);
    std::memset(entry.get(), 'A', sizeof *entry);
    EXPECT_EQ(ant_GetDescriptor("Geodetic", ANT_ATTR_NAME, entry.get()), ANT_E_NO_ANTENNA);
    EXPECT_EQ(std::string(entry->name), std::string(40, 'A'));

    std::memset(entry.get(), 'A', sizeof *entry);
    std::memcpy(entry->name, "ZEPHYR", 6);  // a name followed by no terminator
    std::memset(entry->name + 6, ' ', sizeof entry->name - 6);
    EXPECT_EQ(ant_GetDescriptor("Geodetic", ANT_ATTR_NAME, entry.get()), ANT_E_NO_ANTENNA);
}

TEST_F(Lookups, DescriptorByTypeAmongAllAntennas) {
    AntNextEntry entry = {};
    entry.type = 12;
    ASSERT_EQ(ant_GetDescriptor(nullptr, ANT_ATTR_TYPE, &entry), 0);
    EXPECT_STREQ(entry.name, "ZEPHYR");
    EXPECT_EQ(entry.type, 12);
    EXPECT_EQ(entry.methods[0], 0);
    EXPECT_EQ(entry.methods[1], 1);

    entry.type = 0x10000 + 12;  // only the low 16 bits count
    EXPECT_EQ(ant_GetDescriptor(nullptr, ANT_ATTR_TYPE, &entry), 0);
    EXPECT_STREQ(entry.name, "ZEPHYR");

    // Type of an antenna that the group does not list: -5, the type put back.
    entry = AntNextEntry();
    entry.type = 12;
    EXPECT_EQ(ant_GetDescriptor("Rover", ANT_ATTR_TYPE, &entry), ANT_E_NO_ANTENNA);
    EXPECT_EQ(entry.type, 12);
    entry.type = 99;  // no antenna has it
    EXPECT_EQ(ant_GetDescriptor(nullptr, ANT_ATTR_TYPE, &entry), ANT_E_NO_ANTENNA);
    EXPECT_EQ(ant_GetDescriptor(nullptr, ANT_ATTR_CHAR_CODE, &entry), ANT_E_ARGUMENT);
}

TEST_F(Lookups, DescriptorSearchStopsAtAnUnreadableEntry) {
    AntNextEntry entry = {};
    std::strcpy(entry.name, "AFTER");
    EXPECT_EQ(ant_GetDescriptor("Broken", ANT_ATTR_NAME, &entry),
              ANT_E_ABSENT);  // NOTYPE comes first
    EXPECT_STREQ(entry.name, "AFTER");
    std::strcpy(entry.name, "GOOD");
    EXPECT_EQ(ant_GetDescriptor("Broken", ANT_ATTR_NAME, &entry), 0);
}

TEST_F(Lookups, RinexNameToAntennaAndCode) {
    char name[41];
    EXPECT_EQ(ant_GetAntennaByRinexName("choke1", name), 0);  // model without NONE
    EXPECT_STREQ(name, "CHOKE1");
    EXPECT_EQ(ant_GetAntennaByRinexName("CHOKE1ALT       NONE", name), 0);
    EXPECT_EQ(ant_GetAntennaByRinexName("CHOKE1THIRD     SCIS", name), 0);
    EXPECT_EQ(ant_GetAntennaByRinexName("CHOKE1THIRD", name), ANT_E_NO_ANTENNA);
    char code[3] = "##";
    EXPECT_EQ(ant_GetCodeByRinexName("CHOKE1ALT", code), 0);
    EXPECT_STREQ(code, "CH");
    EXPECT_EQ(ant_GetCodeByRinexName("NOSUCHNAME", code), ANT_E_NO_ANTENNA);
}

// The highest type code a 16-bit cursor can name: after it the search among
// all antennas goes on with the negative codes and ends when it is back at 0,
// instead of starting over for ever.
TEST(DescriptorLookups, SearchByTypeEndsAfterTheLargestTypeCode) {
    // LOW (type 3), TOP (32767) and NEG (-5), listed in that order.
    CatalogueSession session(CatalogueData("type_wrap"));
    ASSERT_EQ(session.status(), 0);
    AntNextEntry entry = {};
    std::strcpy(entry.name, "TOP");
    EXPECT_EQ(ant_GetDescriptor(nullptr, ANT_ATTR_NAME, &entry), 0);
    EXPECT_EQ(entry.type, 32767);
    entry = AntNextEntry();
    std::strcpy(entry.name, "NOTINDEXED");
    EXPECT_EQ(ant_GetDescriptor(nullptr, ANT_ATTR_NAME, &entry), ANT_E_NO_ANTENNA);
    EXPECT_STREQ(entry.name, "NOTINDEXED");
    entry = AntNextEntry();
    entry.type = -5;
    EXPECT_EQ(ant_GetDescriptor(nullptr, ANT_ATTR_TYPE, &entry), 0);
    EXPECT_STREQ(entry.name, "NEG");
}

TEST(RinexLookups, AnAntennaWithoutCodeGivesTheEmptyText) {
    CatalogueSession session(CatalogueData("rinex"));
    char code[3] = "##";
    EXPECT_EQ(ant_GetCodeByRinexName("ABCDEFGHIJK", code), 0);
    EXPECT_STREQ(code, "");
    EXPECT_EQ(ant_GetCodeByRinexName("xyz", code), 0);
    EXPECT_STREQ(code, "SH");
}

}  // namespace
