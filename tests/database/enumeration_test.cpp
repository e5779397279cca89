// The group and entry cursors over one and over two databases.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "database/catalogue_fixture.h"
#include "database/group_entry.h"
#include "gnssant.h"

namespace {

std::vector<std::string> Groups(int *end = nullptr) {
    std::vector<std::string> names;
    uint16_t cursor = 0;
    char name[41];
    int status;
    while ((status = ant_GetNextAntennaGroup(&cursor, name)) == 0) names.push_back(name);
    if (end != nullptr) *end = status;
    return names;
}

struct Delivered {
    int status;
    std::string name;
};

// Every step of an entry enumeration until it returns 1 (errors included).
std::vector<Delivered> Entries(const char *group) {
    std::vector<Delivered> steps;
    uint16_t cursor = 0;
    AntNextEntry entry;
    for (int guard = 0; guard < 100; ++guard) {
        int status = ant_GetNextAntennaEntry(group, &cursor, &entry);
        if (status == 1) break;
        steps.push_back({status, status == 0 ? entry.name : ""});
        if (status == -3 && entry.name[0] == '\0') break;  // a group without entries
    }
    return steps;
}

std::vector<int> Slots(const AntNextEntry &entry) {
    return std::vector<int>(entry.methods, entry.methods + 10);
}

const int N = -1;  // an empty method slot

class OneDatabase : public ::testing::Test {
protected:
    CatalogueSession session{CatalogueData("single")};

    AntNextEntry Find(const char *group, const char *name) {
        uint16_t cursor = 0;
        AntNextEntry entry;
        while (ant_GetNextAntennaEntry(group, &cursor, &entry) <= 0) {
            if (std::string(entry.name) == name) return entry;
        }
        ADD_FAILURE() << name << " not in " << group;
        return entry;
    }
};

TEST_F(OneDatabase, GroupsEndAtAGroupNamedNone) {
    ASSERT_EQ(session.status(), 0);
    int end = 0;
    EXPECT_EQ(Groups(&end), (std::vector<std::string>{"Geodetic", "Rover", "Broken", "Ghosts"}));
    EXPECT_EQ(end, 1);
}

TEST_F(OneDatabase, EntryMethodListsAndDefaults) {
    AntNextEntry entry = Find("Geodetic", "CHOKE1");
    EXPECT_STREQ(entry.displayName, "Choke ring one");
    EXPECT_EQ(entry.type, 10);
    EXPECT_EQ(Slots(entry), (std::vector<int>{1, 3, N, N, N, N, N, N, N, N}));
    EXPECT_EQ(entry.defaultMethod, 3);

    // No list: the antenna's own methods up to the first undefined one.
    entry = Find("Geodetic", "ZEPHYR");
    EXPECT_STREQ(entry.displayName, "ZEPHYR");
    EXPECT_EQ(Slots(entry), (std::vector<int>{0, 1, N, N, N, N, N, N, N, N}));
    EXPECT_EQ(entry.defaultMethod, -1);

    entry = Find("Geodetic", "QUOTED");  // blanks and quotes around the name
    EXPECT_EQ(Slots(entry), (std::vector<int>{0, N, N, N, N, N, N, N, N, N}));

    entry = Find("Geodetic", "SLANTY");  // more than ten numbers: the first ten
    EXPECT_EQ(Slots(entry), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(entry.defaultMethod, 2);
}

TEST_F(OneDatabase, DefaultItemMustFollowTheCommaDirectly) {
    // A blank before "default": read as a number (0), a third method.
    AntNextEntry entry = Find("Rover", "ROVER1");
    EXPECT_EQ(Slots(entry), (std::vector<int>{2, 0, N, N, N, N, N, N, N, N}));
    EXPECT_EQ(entry.defaultMethod, -1);
    // "default" without "=" names no default.
    entry = Find("Rover", "ROVER2");
    EXPECT_EQ(Slots(entry), (std::vector<int>{1, N, N, N, N, N, N, N, N, N}));
    EXPECT_EQ(entry.defaultMethod, -1);
    entry = Find("Rover", "ROVER3");  // the word in any case
    EXPECT_EQ(entry.defaultMethod, 4);
}

TEST_F(OneDatabase, ReadFailuresAreReturnedAndTheCursorMovesOn) {
    std::vector<Delivered> steps = Entries("Broken");
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].status, 0);
    EXPECT_EQ(steps[0].name, "GOOD");
    EXPECT_EQ(steps[1].status, -3);  // NOTYPE: Type "none"
    EXPECT_EQ(steps[2].status, 0);
    EXPECT_EQ(steps[2].name, "AFTER");

    steps = Entries("Ghosts");
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].status, -5);  // GHOST has no section
    EXPECT_EQ(steps[1].name, "CHOKE1");
}

TEST_F(OneDatabase, GroupWithoutEntries) {
    uint16_t cursor = 0;
    AntNextEntry entry;
    EXPECT_EQ(ant_GetNextAntennaEntry("NoSuchGroup", &cursor, &entry), ANT_E_ABSENT);
}

TEST_F(OneDatabase, ByTypeCodePassesOverCodesNoAntennaHas) {
    std::vector<int> types;
    std::vector<std::string> names;
    uint16_t cursor = 0;
    AntNextEntry entry;
    int status;
    while ((status = ant_GetNextAntennaEntry(nullptr, &cursor, &entry)) == 0) {
        types.push_back(entry.type);
        names.push_back(entry.name);
    }
    EXPECT_EQ(status, 1);
    // AFTER (42) and HIDDEN (50) were never indexed: the scan of Broken stopped at NOTYPE.
    EXPECT_EQ(types, (std::vector<int>{10, 12, 13, 20, 30, 31, 32, 40}));
    EXPECT_EQ(names.front(), "CHOKE1");
    EXPECT_EQ(cursor, 41);
    // By type there is no group entry: the antenna's own methods.
    cursor = 10;
    ASSERT_EQ(ant_GetNextAntennaEntry(nullptr, &cursor, &entry), 0);
    EXPECT_EQ(Slots(entry), (std::vector<int>{0, 1, 2, 3, N, N, N, N, N, N}));
    EXPECT_EQ(cursor, 11);
}

// Listing an antenna's own methods reads them by number: the Profile store's
// one key enumeration, here the RINEX-name cursor of another antenna, goes on
// undisturbed.
TEST_F(OneDatabase, EntryStepsLeaveTheRinexNameCursorAlone) {
    char rinex[21];
    ASSERT_EQ(ant_GetAntennaAttribute("CHOKE1", ANT_ATTR_RINEX_FIRST, rinex), 0);
    uint16_t cursor = 12;
    AntNextEntry entry;
    ASSERT_EQ(ant_GetNextAntennaEntry(nullptr, &cursor, &entry), 0);  // ZEPHYR: no list
    EXPECT_EQ(Slots(entry), (std::vector<int>{0, 1, N, N, N, N, N, N, N, N}));
    cursor = 0;
    ASSERT_EQ(ant_GetNextAntennaEntry("Geodetic", &cursor, &entry), 0);
    ASSERT_EQ(ant_GetNextAntennaEntry("Geodetic", &cursor, &entry), 0);
    EXPECT_STREQ(entry.name, "ZEPHYR");
    ASSERT_EQ(ant_GetAntennaAttribute("CHOKE1", ANT_ATTR_RINEX_NEXT, rinex), 0);
    EXPECT_STREQ(rinex, "CHOKE1ALT");
    ASSERT_EQ(ant_GetAntennaAttribute("CHOKE1", ANT_ATTR_RINEX_NEXT, rinex), 0);
    EXPECT_STREQ(rinex, "CHOKE1THIRD     SCIS");
    EXPECT_EQ(ant_GetAntennaAttribute("CHOKE1", ANT_ATTR_RINEX_NEXT, rinex), ANT_E_ABSENT);
}

TEST(NoGroups, OneDatabaseWithoutGroupOneGivesMinusThree) {
    TempFolder folder;
    WriteFile(folder / "antenna.ini", "[AntennaGroup]\nGroup2=Second\n");
    CatalogueSession session(folder.path());
    ASSERT_EQ(session.status(), 0);
    int end = 0;
    EXPECT_TRUE(Groups(&end).empty());
    EXPECT_EQ(end, -3);
}

using TwoDatabases = CataloguePairTest;

TEST_F(TwoDatabases, EachGroupOnceInThePassOfItsOrigin) {
    ASSERT_EQ(session.status(), 0);
    uint16_t cursor = 0;
    char name[41];
    ASSERT_EQ(ant_GetNextAntennaGroup(&cursor, name), 0);
    EXPECT_STREQ(name, "Shared");
    EXPECT_EQ(cursor, 1);
    ASSERT_EQ(ant_GetNextAntennaGroup(&cursor, name), 0);
    EXPECT_STREQ(name, "CustomOnly");
    ASSERT_EQ(ant_GetNextAntennaGroup(&cursor, name), 0);
    EXPECT_STREQ(name, "MainOnly");
    EXPECT_EQ(cursor, 0x8002);  // the main pass, its second key
    EXPECT_EQ(ant_GetNextAntennaGroup(&cursor, name), 1);
}

TEST_F(TwoDatabases, EntriesOfASharedGroupComeFromBothFiles) {
    std::vector<Delivered> steps = Entries("Shared");
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].name, "BOTH");
    EXPECT_EQ(steps[1].name, "CUSTANT");
    EXPECT_EQ(steps[2].name, "MAINANT");  // BOTH is not delivered again from the main file

    steps = Entries("MainOnly");  // no such section in the custom file
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].name, "MAINANT2");

    steps = Entries("CustomOnly");
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].name, "CUSTANT2");
}

TEST_F(TwoDatabases, AnAntennaOfBothFilesIsReadFromTheCustomFile) {
    uint16_t cursor = 0;
    AntNextEntry entry;
    ASSERT_EQ(ant_GetNextAntennaEntry("Shared", &cursor, &entry), 0);
    EXPECT_STREQ(entry.name, "BOTH");
    EXPECT_STREQ(entry.displayName, "Both (custom)");
    EXPECT_EQ(entry.type, 5);
    EXPECT_EQ(Slots(entry), (std::vector<int>{0, N, N, N, N, N, N, N, N, N}));
}

TEST_F(TwoDatabases, ByTypeCodeReadsEachAntennaFromItsOwnFile) {
    std::vector<std::string> names;
    uint16_t cursor = 0;
    AntNextEntry entry;
    while (ant_GetNextAntennaEntry(nullptr, &cursor, &entry) == 0) {
        names.push_back(std::to_string(entry.type) + " " + entry.name + " " + entry.displayName);
    }
    // BOTH once, under the type of the custom file that its reads come from.
    EXPECT_EQ(names, (std::vector<std::string>{"2 CUSTANT2 CUSTANT2", "3 MAINANT2 MAINANT2",
                                               "5 BOTH Both (custom)", "6 CUSTANT CUSTANT"}));
}

TEST(EntryText, WrittenFormReadsBackAsTheSameEntry) {
    AntNextEntry entry;
    db_ClearEntry(&entry);
    std::strcpy(entry.name, "TRM55971.00");
    entry.methods[0] = 2;
    entry.methods[1] = 5;
    entry.defaultMethod = 5;
    char text[GROUP_ENTRY_SIZE];
    ASSERT_EQ(db_FormatGroupEntry(&entry, text, sizeof text), 0);
    EXPECT_STREQ(text, "TRM55971.00,2,5,default=5");
    AntNextEntry back;
    db_ClearEntry(&back);
    EXPECT_EQ(db_ParseGroupEntry(text, &back), 1);
    EXPECT_STREQ(back.name, "TRM55971.00");
    EXPECT_EQ(Slots(back), Slots(entry));
    EXPECT_EQ(back.defaultMethod, 5);
    EXPECT_EQ(db_FormatGroupEntry(&entry, text, 10), -1);
    EXPECT_STREQ(text, "");
}

TEST(EntryText, LongNamesAreCutToTheRecord) {
    AntNextEntry entry;
    db_ClearEntry(&entry);
    std::string name(60, 'A');
    EXPECT_EQ(db_ParseGroupEntry((name + ",1").c_str(), &entry), 1);
    EXPECT_EQ(std::string(entry.name), std::string(40, 'A'));
    EXPECT_EQ(entry.methods[0], 1);
}

// An antenna of type code 32767 makes the 16-bit cursor wrap: the negative codes
// follow, and the enumeration ends after them instead of starting over.
TEST(TypeCodeEnumeration, EndsAfterTheWrapPastTheLargestTypeCode) {
    // LOW (type 3), TOP (32767) and NEG (-5), listed in that order.
    CatalogueSession session(CatalogueData("type_wrap"));
    ASSERT_EQ(session.status(), 0);
    std::vector<int> types;
    uint16_t cursor = 0;
    AntNextEntry entry;
    int status = 0;
    for (int guard = 0; guard < 10 && status == 0; ++guard) {
        status = ant_GetNextAntennaEntry(nullptr, &cursor, &entry);
        if (status == 0) types.push_back(entry.type);
    }
    EXPECT_EQ(status, 1);
    EXPECT_EQ(types, (std::vector<int>{3, 32767, -5}));
}

}  // namespace
