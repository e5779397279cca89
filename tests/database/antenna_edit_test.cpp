// Creating and deleting antennas: the file text and the indexes afterwards.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>

#include "database/edit_fixture.h"
#include "gnssant.h"
#include "platform/failure_injection.h"
#include "platform/platform.h"

namespace {

using AntennaEditing = EditingTest;

// Has to match the ALPHA section of the database text byte for byte, closing blank line included,
// because the deletion test describes the removal as this whole block replaced by nothing.
const char *kAlphaSection =
    "[ALPHA]\nName=Alpha choke ring\nCharCode=AL\nDCID=110\nType=10\nRINEXMethod=2\n"
    "RINEXName=ALPHA           NONE\nPhaseCorrTable=alpha.tbl\n"
    "MeasMethod0=0.00000,0.00000,0.00000,\"Vertical\"\n"
    "MeasMethod1=0.00000,0.12500,0.00000,\"Vertical to the mount\"\n"
    "MeasMethod2=0.25000,0.12500,0.00000,\"Slant to the edge\"\n"
    "MeasMethod3=0.10000,0.02000,0.05000,\"Slant to the notch\"\n\n";

TEST_F(AntennaEditing, ANewAntennaTakesTheNextTypeCode) {
    EXPECT_EQ(ant_CreateAntenna("OMEGA"), 58);  // the highest type code is 57
    // The new section goes after a separating blank line at the end and the old text stays as it
    // was. Name repeats the argument, and no group gets an entry for the antenna.
    EXPECT_EQ(Text(), Original() + "\n[OMEGA]\nName=OMEGA\nType=58\n");
    char name[41];
    // Found without reopening the database, so creation has to update the type index as well as
    // the file.
    ASSERT_EQ(ant_GetNameByType(58, name), 0);
    EXPECT_STREQ(name, "OMEGA");

    // A second one counts on; the first again exists.
    EXPECT_EQ(ant_CreateAntenna("omega"), ANT_E_IN_USE);
    // The refused "omega", which matches OMEGA regardless of case, used up no code: 59 follows 58
    // directly.
    EXPECT_EQ(ant_CreateAntenna("SIGMA"), 59);
}

// Antennas in no group count for the next type code, in either database:
// two antennas created one after the other by two programs (each starting
// afresh) never get the same code, nor one that an ungrouped antenna has.
TEST_F(AntennaEditing, AntennasInNoGroupCountForTheNextTypeCode) {
    EXPECT_EQ(ant_CreateAntenna("FIRST"), 58);
    // Starting afresh drops what the first creation left in memory, so 59 can only come from
    // reading the Type=58 line of FIRST, which no group lists.
    Open(Text());  // another program, starting afresh
    EXPECT_EQ(ant_CreateAntenna("SECOND"), 59);
    // The quoted "70" still counts as the number 70, which makes the next code 71. The Type of
    // BROKEN is no number and must not disturb the search for the highest code.
    Open(Text() + "\n[UNLISTED]\nName=Unlisted\nType=\"70\"\n\n[BROKEN]\nType=none\n");
    EXPECT_EQ(ant_CreateAntenna("THIRD"), 71);
    char name[41];
    EXPECT_EQ(ant_GetNameByType(70, name), ANT_E_NO_ANTENNA)
        << "an ungrouped antenna stays unindexed";
}

TEST_F(AntennaEditing, ALongNameIsCutForTheSectionButWrittenWholeAsTheName) {
    const char *name = "AN-ANTENNA-NAME-THAT-IS-LONGER-THAN-FORTY-CHARACTERS";
    EXPECT_EQ(ant_CreateAntenna(name), 58);
    // The section name stops after 40 characters, at "FORT", while the Name line keeps the full
    // text.
    EXPECT_EQ(Text(), Original() + "\n[AN-ANTENNA-NAME-THAT-IS-LONGER-THAN-FORT]\nName=" + name +
                          "\nType=58\n");
}

TEST_F(AntennaEditing, AnExistingAntennaIsNotCreatedAgain) {
    // The lower-case spelling finds the ALPHA section, so a name that differs only in case is a
    // duplicate.
    EXPECT_EQ(ant_CreateAntenna("alpha"), ANT_E_IN_USE);
    ExpectUnchanged();
}

TEST_F(AntennaEditing, NoAntennaIsCreatedWhenNoTypeCodeIsLeft) {
    // LAST holds 32767, the largest 16-bit signed value, so adding one for the next antenna would
    // leave the range.
    Open("[AntennaGroup]\nGroup1=G\n\n[G]\nAnt1=LAST\n\n[LAST]\nType=32767\n");
    EXPECT_EQ(ant_CreateAntenna("NEXT"), ANT_E_STATE);
    ExpectUnchanged();
    char name[41];
    // -32768 is what 32767 + 1 becomes when it wraps in 16 bits. Nothing may be indexed under it.
    EXPECT_EQ(ant_GetNameByType(-32768, name), ANT_E_NO_ANTENNA);
}

TEST_F(AntennaEditing, NamesThatCannotBeASectionAreRefused) {
    // An empty or blank name gives no usable section, a closing bracket would end the section
    // header early, and a line break would split the header over two lines.
    const char *refused[] = {"", "  ", "BAD]NAME", "TWO\nLINES", "CR\rHERE"};
    for (const char *name : refused) EXPECT_EQ(ant_CreateAntenna(name), ANT_E_ARGUMENT) << name;
    // A line break in the part after the 40 characters is still written as Name.
    std::string longName = std::string(40, 'X') + "\nTAIL";
    // The first 40 characters alone would make a valid section name, so the check has to cover the
    // whole argument and not just the part that is cut out for the section.
    EXPECT_EQ(ant_CreateAntenna(longName.c_str()), ANT_E_ARGUMENT);
    ExpectUnchanged();
}

TEST_F(AntennaEditing, DeletingAnAntennaRemovesItsEntriesItsSectionAndItsIndexEntries) {
    EXPECT_EQ(ant_DeleteAntenna("alpha"), 0);
    // Each pair is an old piece of text and what replaces it. Removing Ant1 from the first group
    // moves BETA from Ant2 to Ant1 and DELTA from Ant3 to Ant2, so the numbering has no gap. DELTA
    // keeps its method list and default, and the comment line stays. In the second group only
    // DELTA moves, from Ant3 to Ant2.
    EXPECT_EQ(Text(), Edited({
                          {"Ant1=ALPHA,0,1,2,3,default=1\nAnt2=BETA\n"
                           "; delta offers one method here\nAnt3=DELTA,1,default=1\n",
                           "; delta offers one method here\nAnt1=BETA\n"
                           "Ant2=DELTA,1,default=1\n"},
                          {"Ant2=ALPHA,2,3,default=3\nAnt3=DELTA\n", "Ant2=DELTA\n"},
                          {kAlphaSection, ""},
                      }));
    char name[41];
    EXPECT_EQ(ant_GetNameByType(10, name), ANT_E_NO_ANTENNA);
    EXPECT_EQ(ant_GetTypeByCode("AL"), ANT_E_NO_ANTENNA);
    // 110 is the DCID that ALPHA had. Type starts at 0, so reading 110 afterwards shows that the
    // call filled it in.
    int16_t type = 0, dcid = 110;
    EXPECT_EQ(ant_MapTypeAlias(&type, &dcid, 1), 0);
    EXPECT_EQ(type, 110);  // no antenna has the DCID any more: it maps to itself
    EXPECT_EQ(ant_GetAntennaByRinexName("ALPHA           NONE", name), ANT_E_NO_ANTENNA);
    EXPECT_EQ(ant_GetAntennaByRinexName("ALPHA", name), ANT_E_NO_ANTENNA);  // the second form too
    int16_t origin = 5;
    EXPECT_EQ(ant_GetAntennaAttribute("ALPHA", ANT_ATTR_ORIGIN, &origin), ANT_E_NO_ANTENNA);
}

TEST_F(AntennaEditing, DeletingAnAntennaForgetsEveryFormOfItsRinexNames) {
    char name[41];
    // These lookups have to succeed before the deletion, otherwise the failures expected after it
    // would prove nothing. The serial number SN7 is part of each indexed form: the padded name
    // with NONE, the short name, and the second RINEX name.
    ASSERT_EQ(ant_GetAntennaByRinexName("BETA            NONESN7", name), 0);
    ASSERT_EQ(ant_GetAntennaByRinexName("betaSN7", name), 0);
    ASSERT_EQ(ant_GetAntennaByRinexName("BETA2           LEISSN7", name), 0);
    EXPECT_EQ(ant_DeleteAntenna("BETA"), 0);
    EXPECT_EQ(ant_GetAntennaByRinexName("BETA            NONESN7", name), ANT_E_NO_ANTENNA);
    EXPECT_EQ(ant_GetAntennaByRinexName("betaSN7", name), ANT_E_NO_ANTENNA);
    EXPECT_EQ(ant_GetAntennaByRinexName("BETA2           LEISSN7", name), ANT_E_NO_ANTENNA);
    EXPECT_EQ(ant_GetTypeByCode("BE"), ANT_E_NO_ANTENNA);
}

TEST_F(AntennaEditing, DeletingATwinLeavesTheIndexEntriesOfTheAntennaTheyName) {
    // EPSILON repeats ALPHA's code and RINEX name; the indexes name ALPHA.
    EXPECT_EQ(ant_DeleteAntenna("EPSILON"), 0);
    // Deletion may drop an index entry only if that entry names the deleted antenna. AL still
    // leads to type 10, which is ALPHA's.
    EXPECT_EQ(ant_GetTypeByCode("AL"), 10);
    char name[41];
    ASSERT_EQ(ant_GetAntennaByRinexName("ALPHA", name), 0);
    EXPECT_STREQ(name, "ALPHA");
    EXPECT_EQ(Text().find("[EPSILON]"), std::string::npos);
}

TEST_F(AntennaEditing, DeletingAnAntennaDropsItsCachedPhaseTable) {
    AntPhaseTable table;
    // This first read puts the table in the cache, which the deletion then has to clear.
    ASSERT_EQ(ant_ReadPhaseTable("ALPHA", &table), 0);
    EXPECT_EQ(ant_DeleteAntenna("ALPHA"), 0);
    // Served from the cache this would still succeed.
    EXPECT_EQ(ant_ReadPhaseTable("ALPHA", &table), ANT_E_NO_ANTENNA);
}

TEST_F(AntennaEditing, AnAntennaThatAReadOnlyGroupListsIsNotDeleted) {
    // One read-only group that lists the antenna blocks the whole deletion, so its section and its
    // code GA both remain.
    EXPECT_EQ(ant_DeleteAntenna("GAMMA"), ANT_E_READ_ONLY);
    ExpectUnchanged();
    EXPECT_EQ(ant_GetTypeByCode("GA"), 57);
}

TEST_F(AntennaEditing, DeletingAnAntennaThatDoesNotExistChangesNothing) {
    // Deleting an unknown name reports success, not ANT_E_NO_ANTENNA, and writes nothing.
    EXPECT_EQ(ant_DeleteAntenna("NOBODY"), 0);
    ExpectUnchanged();
}

TEST_F(AntennaEditing, AReadOnlyDatabaseIsRefusedAndLeftAsItWas) {
    ASSERT_EQ(chmod(Path().c_str(), 0444), 0);  // read-only also for root
    EXPECT_EQ(ant_CreateAntenna("OMEGA"), ANT_E_WRITE);
    char name[41];
    EXPECT_EQ(ant_GetNameByType(58, name), ANT_E_NO_ANTENNA);  // the new type code was taken back
    EXPECT_EQ(ant_DeleteAntenna("ALPHA"), ANT_E_WRITE);
    ExpectUnchanged();
}

TEST_F(AntennaEditing, ATypeIndexWithoutMemoryUndoesTheNewAntenna) {
    plat_FailAllocation(1);
    int status = ant_CreateAntenna("OMEGA");
    // Switched off before the checks, so that the second creation below can get its memory.
    plat_FailAllocation(0);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(Text().find("[OMEGA]"), std::string::npos);
    EXPECT_EQ(ant_CreateAntenna("OMEGA"), 58);  // the type code was given back
}

TEST_F(AntennaEditing, ASaveThatFailsPartWayLeavesTheFileByteForByte) {
    // The limit lets the save begin and then fail. It is lifted again with -1 before the file is
    // compared.
    plat_FailWritesAfter(300);
    int status = ant_DeleteAntenna("ALPHA");
    plat_FailWritesAfter(-1);
    EXPECT_EQ(status, ANT_E_WRITE);
    ExpectUnchanged();
}

TEST_F(AntennaEditing, EditingNeedsAnInitialisedLibraryAndArguments) {
    EXPECT_EQ(ant_CreateAntenna(nullptr), ANT_E_ARGUMENT);
    EXPECT_EQ(ant_DeleteAntenna(nullptr), ANT_E_ARGUMENT);
    // A line break is refused as a bad argument, whereas an unknown but well-formed name counts as
    // success.
    EXPECT_EQ(ant_DeleteAntenna("AL\nPHA"), ANT_E_ARGUMENT);
    // From here the arguments are valid, so ANT_E_STATE can come only from the library being shut
    // down.
    ant_Uninitialize();
    EXPECT_EQ(ant_CreateAntenna("OMEGA"), ANT_E_STATE);
    EXPECT_EQ(ant_DeleteAntenna("ALPHA"), ANT_E_STATE);
    ExpectUnchanged();
}

}  // namespace
