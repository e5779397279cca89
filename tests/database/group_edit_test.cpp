// Creating and deleting groups, writing and removing group entries: the file
// text after each edit.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "database/edit_fixture.h"
#include "gnssant.h"

namespace {

using GroupEditing = EditingTest;

// Builds a record as a caller of the library would. It starts zeroed, so fields not set here are
// 0, and unused method slots hold -1, which ends the list: {2, 5} becomes 2, 5, -1 and so on. The
// list must not hold more numbers than the record has slots, because the copy does not check.
AntNextEntry Entry(const char *name, std::initializer_list<int32_t> methods, int32_t def) {
    AntNextEntry entry;
    std::memset(&entry, 0, sizeof entry);
    std::snprintf(entry.name, sizeof entry.name, "%s", name);
    for (int32_t &slot : entry.methods) slot = -1;
    int i = 0;
    for (int32_t m : methods) entry.methods[i++] = m;
    entry.defaultMethod = def;
    return entry;
}

// The fixture's list ends at Group4, so the new group becomes Group5. Its section goes to the end
// of the file, after a blank line.
TEST_F(GroupEditing, CreatingAGroupListsItUnderTheFirstFreeNumberWithItsSection) {
    EXPECT_EQ(ant_CreateAntennaGroup("Survey"), 0);
    EXPECT_EQ(Text(), Edited({{"Group4=Spare\n", "Group4=Spare\nGroup5=Survey\n"}}) +
                          "\n[Survey]\nName=Survey\n");
}

// Rover is already Group2, and names are compared without regard to case. Creating it again counts
// as success, not as an error.
TEST_F(GroupEditing, CreatingAListedGroupInAnotherCaseAddsNothing) {
    EXPECT_EQ(ant_CreateAntennaGroup("rOVER"), 0);
    ExpectUnchanged();
}

// Here both sections have to be made. The expected text fixes their order: the group's own section
// is appended first and the list that names it second.
TEST_F(GroupEditing, CreatingTheFirstGroupOfAFileWithoutGroupsWritesNumberOne) {
    Open("[ALPHA]\nType=1\n");
    EXPECT_EQ(ant_CreateAntennaGroup("First"), 0);
    EXPECT_EQ(Text(), "[ALPHA]\nType=1\n\n[First]\nName=First\n\n[AntennaGroup]\nGroup1=First\n");
    uint16_t cursor = 0;
    char name[41];
    ASSERT_EQ(ant_GetNextAntennaGroup(&cursor, name), 0);
    EXPECT_STREQ(name, "First");
}

// A group's name serves both as a section header and as a Group%d value, so it must survive both
// ways of reading. The file is compared once, after the loop, since an earlier write would still
// show.
TEST_F(GroupEditing, GroupNamesThatWouldNotReadBackAreRefused) {
    const char *refused[] = {
        "",
        "   ",
        "Bad]Name",  // the header ends at "]"
        "Two\nLines",
        "Carriage\rReturn",
        "none",   // would end the list of groups
        " Lead",  // Group%d values are trimmed
        "Trail\t",
        "\"Quoted\"",                                 // and unquoted
        "A group name of forty-one characters long",  // Group%d reads 40
    };
    for (const char *name : refused)
        EXPECT_EQ(ant_CreateAntennaGroup(name), ANT_E_ARGUMENT) << name;
    ExpectUnchanged();
}

// The name is found in any case. Factory moves from 3 to 2 and Spare from 4 to 3, which leaves no
// gap in the numbers, and the group's section goes together with the blank line after it.
TEST_F(GroupEditing, DeletingTheSecondOfFourGroupsMovesTheLaterOnesDown) {
    EXPECT_EQ(ant_DeleteAntennaGroup("rover"), 0);
    EXPECT_EQ(
        Text(),
        Edited({
            {"Group2=Rover\nGroup3=Factory\nGroup4=Spare\n", "Group2=Factory\nGroup3=Spare\n"},
            {"[Rover]\nName=Rover antennas\nAnt1=BETA,0,1,default=0\n"
             "Ant2=ALPHA,2,3,default=3\nAnt3=DELTA\n\n",
             ""},
        }));
    // The antennas the group listed keep their sections.
    char name[41];
    EXPECT_EQ(ant_GetAntennaAttribute("BETA", ANT_ATTR_DISPLAY_NAME, name), 0);
    EXPECT_STREQ(name, "Beta rover");
}

// Deleting, writing and removing are each refused. The entries written have valid defaults, so the
// refusal comes from the group.
TEST_F(GroupEditing, AReadOnlyGroupIsNotDeletedAndItsEntriesAreNotTouched) {
    EXPECT_EQ(ant_DeleteAntennaGroup("Factory"), ANT_E_READ_ONLY);
    AntNextEntry entry = Entry("GAMMA", {0, 1, 2}, 1);
    EXPECT_EQ(ant_UpdateGroupEntry("Factory", &entry), ANT_E_READ_ONLY);
    entry = Entry("ALPHA", {0}, 0);
    EXPECT_EQ(ant_UpdateGroupEntry("Factory", &entry), ANT_E_READ_ONLY);
    EXPECT_EQ(ant_RemoveAntennaFromGroup("Factory", "GAMMA"), ANT_E_READ_ONLY);
    ExpectUnchanged();
}

// The default 7 is not among 2 and 5. Spare itself accepts entries, as other tests here show.
TEST_F(GroupEditing, AnEntryWhoseDefaultIsNotListedIsRefused) {
    AntNextEntry entry = Entry("GAMMA", {2, 5}, 7);
    EXPECT_EQ(ant_UpdateGroupEntry("Spare", &entry), ANT_E_ARGUMENT);
    ExpectUnchanged();
}

TEST_F(GroupEditing, AnEntryForANewAntennaIsAddedUnderTheFirstFreeNumber) {
    AntNextEntry entry = Entry("GAMMA", {2, 5}, 5);
    EXPECT_EQ(ant_UpdateGroupEntry("Rover", &entry), 0);
    EXPECT_EQ(Text(), Edited({{"Ant3=DELTA\n", "Ant3=DELTA\nAnt4=GAMMA,2,5,default=5\n"}}));

    // It reads back as the same name, methods and default.
    AntNextEntry found = Entry("GAMMA", {}, -1);
    // The search goes by the name in the record. Methods and default start at -1, so the 2, 5 and
    // 5 expected below can only come from the file.
    ASSERT_EQ(ant_GetDescriptor("Rover", 0, &found), 0);
    EXPECT_EQ(found.methods[0], 2);
    EXPECT_EQ(found.methods[1], 5);
    EXPECT_EQ(found.methods[2], -1);
    EXPECT_EQ(found.defaultMethod, 5);
}

// The whole line is replaced under its old number, including the name, which takes the caller's
// spelling. The default of -1 is written out and need not be among the methods.
TEST_F(GroupEditing, AnExistingEntryIsRewrittenInPlaceFoundInAnyCase) {
    AntNextEntry entry = Entry("alpha", {3}, -1);
    EXPECT_EQ(ant_UpdateGroupEntry("Rover", &entry), 0);
    EXPECT_EQ(Text(), Edited({{"Ant2=ALPHA,2,3,default=3\n", "Ant2=alpha,3,default=-1\n"}}));

    // An entry without methods (a default of -1 passes) in an empty group.
    entry = Entry("DELTA", {}, -1);
    EXPECT_EQ(ant_UpdateGroupEntry("Spare", &entry), 0);
    EXPECT_NE(Text().find("[Spare]\nName=Spare antennas\nAnt1=DELTA,default=-1\n"),
              std::string::npos);
}

TEST_F(GroupEditing, AnEntryForAMissingGroupIsRefused) {
    AntNextEntry entry = Entry("ALPHA", {}, -1);
    EXPECT_EQ(ant_UpdateGroupEntry("Nowhere", &entry), ANT_E_NO_GROUP);
    ExpectUnchanged();
}

// An entry is stored as one line with commas between its parts, and these names would be split,
// trimmed or unquoted on reading. The last case is about length: 40 for the name, ten methods of
// 11 with their commas and 19 for the default make 169 characters.
TEST_F(GroupEditing, EntriesThatWouldNotReadBackAreRefused) {
    struct Case {
        const char *why;
        AntNextEntry entry;
    } cases[] = {
        {"a comma ends the name", Entry("AL,PHA", {}, -1)},
        {"no name at all", Entry("", {}, -1)},
        {"a line break", Entry("AL\nPHA", {}, -1)},
        {"blanks at the start are trimmed", Entry(" ALPHA", {}, -1)},
        {"blanks at the end are trimmed", Entry("ALPHA ", {}, -1)},
        {"enclosing quotes are removed", Entry("\"ALPHA\"", {}, -1)},
        {"more than 159 characters",
         Entry("AN-ANTENNA-NAME-OF-FORTY-CHARACTERS-LONG",
               {2000000000, 2000000001, 2000000002, 2000000003, 2000000004, 2000000005, 2000000006,
                2000000007, 2000000008, 2000000009},
               2000000009)},
    };
    for (Case &c : cases)
        EXPECT_EQ(ant_UpdateGroupEntry("Rover", &c.entry), ANT_E_ARGUMENT) << c.why;
    EXPECT_EQ(ant_UpdateGroupEntry("Bad\nGroup", &cases[0].entry), ANT_E_ARGUMENT);
    ExpectUnchanged();
}

TEST_F(GroupEditing, AnEntryOfExactly159CharactersIsWrittenAndReadBack) {
    // 33 + 10 * 11 + 16 = 159 characters.
    const char *name = "AN-ANTENNA-NAME-OF-33-CHARACTERS.";
    ASSERT_EQ(std::strlen(name), 33u);
    AntNextEntry entry = Entry(name,
                               {1000000000, 1000000001, 1000000002, 1000000003, 1000000004,
                                1000000005, 1000000006, 1000000007, 1000000008, 1000000009},
                               1000000009);
    // 33 + 110 + ",default=1000000009" (19) = 162: one digit too many for the default.
    EXPECT_EQ(ant_UpdateGroupEntry("Spare", &entry), ANT_E_ARGUMENT);
    entry.name[30] = '\0';  // 30 + 110 + 19 = 159
    EXPECT_EQ(ant_UpdateGroupEntry("Spare", &entry), 0);
    std::string text = Text();
    // Other groups have an Ant1 too, so the search starts at Spare's header.
    size_t at = text.find("Ant1=", text.find("[Spare]"));
    ASSERT_NE(at, std::string::npos);
    // The 5 takes off the key, Ant1=, because the limit counts the value only.
    EXPECT_EQ(text.find('\n', at) - at - 5, 159u);
}

// BETA moves from 2 to 1 and DELTA from 3 to 2, with their methods unchanged. The comment line
// survives, but both remaining entries now stand below it.
TEST_F(GroupEditing, RemovingAnAntennaRenumbersTheLaterEntries) {
    EXPECT_EQ(ant_RemoveAntennaFromGroup("Geodetic", "alpha"), 0);
    EXPECT_EQ(Text(), Edited({{"Ant1=ALPHA,0,1,2,3,default=1\nAnt2=BETA\n"
                               "; delta offers one method here\nAnt3=DELTA,1,default=1\n",
                               "; delta offers one method here\nAnt1=BETA\n"
                               "Ant2=DELTA,1,default=1\n"}}));
}

// An antenna that is not in the group needs no removal, so the call succeeds. A missing group
// gives 0 too, unlike ant_UpdateGroupEntry, which reports ANT_E_NO_GROUP.
TEST_F(GroupEditing, RemovingAnAntennaTheGroupDoesNotListChangesNothing) {
    EXPECT_EQ(ant_RemoveAntennaFromGroup("Geodetic", "GAMMA"), 0);
    EXPECT_EQ(ant_RemoveAntennaFromGroup("Nowhere", "ALPHA"), 0);
    ExpectUnchanged();
}

TEST_F(GroupEditing, AnAntennaListedTwiceIsRemovedEntirely) {
    // A hand-edited group may list an antenna twice; after its removal the
    // group must not list it any more.
    Open(
        "[AntennaGroup]\nGroup1=G\n\n[G]\nAnt1=A\nAnt2=B\nAnt3=a,0,default=0\nAnt4=C\n\n"
        "[A]\nType=1\n\n[B]\nType=2\n\n[C]\nType=3\n");
    // Case is ignored, so A takes out both Ant1 and Ant3. B then moves from 2 to 1 and C from 4 to
    // 2, while the section [A] stays.
    EXPECT_EQ(ant_RemoveAntennaFromGroup("G", "A"), 0);
    EXPECT_EQ(Text(),
              "[AntennaGroup]\nGroup1=G\n\n[G]\nAnt1=B\nAnt2=C\n\n"
              "[A]\nType=1\n\n[B]\nType=2\n\n[C]\nType=3\n");
}

TEST_F(GroupEditing, AReadOnlyDatabaseIsRefusedAndLeftAsItWas) {
    ASSERT_EQ(chmod(Path().c_str(), 0444), 0);  // read-only also for root
    // Each refused write is still held by the store's cache, so every call
    // here edits something the ones before did not touch.
    EXPECT_EQ(ant_CreateAntennaGroup("Survey"), ANT_E_WRITE);
    AntNextEntry entry = Entry("GAMMA", {0}, 0);
    EXPECT_EQ(ant_UpdateGroupEntry("Spare", &entry), ANT_E_WRITE);
    EXPECT_EQ(ant_RemoveAntennaFromGroup("Rover", "BETA"), ANT_E_WRITE);
    EXPECT_EQ(ant_DeleteAntennaGroup("Geodetic"), ANT_E_WRITE);
    ExpectUnchanged();
}

// Null arguments are tried while the library is ready, and valid ones after ant_Uninitialize, so
// each call has just one reason to be refused.
TEST_F(GroupEditing, EditingNeedsAnInitialisedLibraryAndArguments) {
    AntNextEntry entry = Entry("ALPHA", {}, -1);
    EXPECT_EQ(ant_CreateAntennaGroup(nullptr), ANT_E_ARGUMENT);
    EXPECT_EQ(ant_DeleteAntennaGroup(nullptr), ANT_E_ARGUMENT);
    EXPECT_EQ(ant_UpdateGroupEntry(nullptr, &entry), ANT_E_ARGUMENT);
    EXPECT_EQ(ant_UpdateGroupEntry("Rover", nullptr), ANT_E_ARGUMENT);
    EXPECT_EQ(ant_RemoveAntennaFromGroup(nullptr, "ALPHA"), ANT_E_ARGUMENT);
    EXPECT_EQ(ant_RemoveAntennaFromGroup("Rover", nullptr), ANT_E_ARGUMENT);
    ant_Uninitialize();
    EXPECT_EQ(ant_CreateAntennaGroup("Survey"), ANT_E_STATE);
    EXPECT_EQ(ant_DeleteAntennaGroup("Rover"), ANT_E_STATE);
    EXPECT_EQ(ant_UpdateGroupEntry("Rover", &entry), ANT_E_STATE);
    EXPECT_EQ(ant_RemoveAntennaFromGroup("Rover", "ALPHA"), ANT_E_STATE);
    ExpectUnchanged();
}

}  // namespace
