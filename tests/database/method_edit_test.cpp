// Measurement method editing: the method list, the RINEXMethod key and the
// group entries after each change, and the protection by read-only groups.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "database/edit_fixture.h"
#include "gnssant.h"
#include "support/method_record.h"

namespace {

using MethodEditing = EditingTest;

// The four method lines of ALPHA exactly as the opened database holds them. The deletion tests
// pass them as the text to be replaced, so they must match it byte for byte. The whole block is
// needed because its first line alone also occurs under BETA.
const char *kAlphaMethods =
    "MeasMethod0=0.00000,0.00000,0.00000,\"Vertical\"\n"
    "MeasMethod1=0.00000,0.12500,0.00000,\"Vertical to the mount\"\n"
    "MeasMethod2=0.25000,0.12500,0.00000,\"Slant to the edge\"\n"
    "MeasMethod3=0.10000,0.02000,0.05000,\"Slant to the notch\"\n";

// DELTA starts with methods 0 and 1, so the new one becomes MeasMethod2, written right after the
// last method line and not at the end of the file. The value holds radius, vertical offset and
// slant offset with five decimals, then the description.
TEST_F(MethodEditing, ANewMethodTakesTheNextNumberAndReadsBack) {
    // The description holds both a quote and a comma, the characters that delimit the fields of
    // the value. They are written without escaping and still have to come back as part of the
    // text.
    AntMethod method = Method(0.5, 0.0, 0.25, "Slant to the \"rim\", outside");
    EXPECT_EQ(ant_CreateMethod("DELTA", &method), 0);
    EXPECT_EQ(Text(), Edited({{"\"Vertical to the base\"\n",
                               "\"Vertical to the base\"\n"
                               "MeasMethod2=0.50000,0.00000,0.25000,"
                               "\"Slant to the \"rim\", outside\"\n"}}));
    AntMethod read;
    ASSERT_EQ(ant_GetAntennaMethod("DELTA", 2, &read), 0);
    // 0.5, 0.0 and 0.25 are exact in binary and within five decimals, so the comparison needs no
    // tolerance.
    EXPECT_EQ(read.radius, 0.5);
    EXPECT_EQ(read.verticalOffset, 0.0);
    EXPECT_EQ(read.slantOffset, 0.25);
    EXPECT_STREQ(read.description, "Slant to the \"rim\", outside");
}

// Setting replaces the whole value, numbers and description together, while the key keeps its
// number and its place in the section.
TEST_F(MethodEditing, AChangedMethodIsWrittenUnderItsNumber) {
    AntMethod method = Method(0.0, 0.2, 0.0, "Vertical to the top");
    EXPECT_EQ(ant_SetAntennaMethod("DELTA", 1, &method), 0);
    EXPECT_EQ(Text(), Edited({{"MeasMethod1=0.00000,0.03000,0.00000,\"Vertical to the base\"",
                               "MeasMethod1=0.00000,0.20000,0.00000,\"Vertical to the top\""}}));
}

// Number 2 is the first free one of DELTA. Setting it fails instead of adding it, so only
// ant_CreateMethod extends the list. An unknown antenna is reported as such by both functions.
TEST_F(MethodEditing, AnUndefinedMethodIsNotChangedButCreated) {
    AntMethod method = Method(0.0, 0.2, 0.0, "New");
    EXPECT_EQ(ant_SetAntennaMethod("DELTA", 2, &method), ANT_E_METHOD);
    EXPECT_EQ(ant_SetAntennaMethod("NOBODY", 0, &method), ANT_E_NO_ANTENNA);
    EXPECT_EQ(ant_CreateMethod("NOBODY", &method), ANT_E_NO_ANTENNA);
    ExpectUnchanged();
}

// A line break would split the value over two lines of the file, and 1e300 written with fixed
// decimals has 301 digits before the point. Creating and setting must refuse both, since a value
// that was stored but could not be read would lose the method.
TEST_F(MethodEditing, MethodsThatWouldNotReadBackAreRefused) {
    AntMethod broken = Method(0.0, 0.0, 0.0, "Two\nlines");
    AntMethod huge = Method(1e300, 0.0, 0.0, "Beyond 159 characters");
    for (const AntMethod *method : {&broken, &huge}) {
        EXPECT_EQ(ant_CreateMethod("DELTA", method), ANT_E_ARGUMENT);
        EXPECT_EQ(ant_SetAntennaMethod("DELTA", 1, method), ANT_E_ARGUMENT);
    }
    // A description that fills its 81 bytes without a terminator is cut to 80.
    AntMethod full = Method(0.0, 0.0, 0.0, "");
    // The fill covers the terminator too, so the library may not rely on finding one inside the
    // array.
    std::memset(full.description, 'D', sizeof full.description);
    // The refused calls above used up no number, so this method is again number 2, where the read
    // below looks for it.
    EXPECT_EQ(ant_CreateMethod("DELTA", &full), 0);
    AntMethod read;
    ASSERT_EQ(ant_GetAntennaMethod("DELTA", 2, &read), 0);
    EXPECT_EQ(std::string(read.description), std::string(80, 'D'));
}

// The read-only group lists methods 0 and 2 of GAMMA but not 1. ant_CheckMethod gives the answer
// without editing, and setting or deleting a listed method fails with the same code.
TEST_F(MethodEditing, AMethodThatAReadOnlyGroupListsIsProtected) {
    AntMethod method = Method(0.0, 0.0, 0.0, "Changed");
    EXPECT_EQ(ant_CheckMethod("GAMMA", 2), ANT_E_READ_ONLY);
    EXPECT_EQ(ant_CheckMethod("GAMMA", 0), ANT_E_READ_ONLY);
    EXPECT_EQ(ant_SetAntennaMethod("GAMMA", 2, &method), ANT_E_READ_ONLY);
    EXPECT_EQ(ant_DeleteMethod("GAMMA", 2), ANT_E_READ_ONLY);
    ExpectUnchanged();
    // Not listed by the read-only group: free to change.
    EXPECT_EQ(ant_CheckMethod("GAMMA", 1), 0);
    EXPECT_EQ(ant_CheckMethod("ALPHA", 2), 0);  // the group does not list ALPHA
    // A number that is not defined is an error for the check, whereas ant_DeleteMethod accepts one
    // and returns 0.
    EXPECT_EQ(ant_CheckMethod("GAMMA", 3), ANT_E_METHOD);
    EXPECT_EQ(ant_CheckMethod("NOBODY", 0), ANT_E_NO_ANTENNA);
}

TEST_F(MethodEditing, DeletingAMethodThatMovesAProtectedOneIsRefused) {
    // The read-only group lists GAMMA's method 2: deleting method 1 would make
    // it method 1.
    EXPECT_EQ(ant_DeleteMethod("GAMMA", 1), ANT_E_READ_ONLY);
    ExpectUnchanged();
}

// Deleting method 1 turns 2 into 1 and 3 into 2, and every reference has to move in the same edit.
// The list 0,1,2,3 loses its 1 and becomes 0,1,2; the list 2,3 becomes 1,2 and its default 3
// becomes 2. A reference left behind would silently name another measurement.
TEST_F(MethodEditing, DeletingAMethodRenumbersTheListAndWhatRefersToIt) {
    EXPECT_EQ(ant_DeleteMethod("ALPHA", 1), 0);
    EXPECT_EQ(Text(), Edited({
                          // The later methods keep their order and their meaning ...
                          {kAlphaMethods,
                           "MeasMethod0=0.00000,0.00000,0.00000,\"Vertical\"\n"
                           "MeasMethod1=0.25000,0.12500,0.00000,\"Slant to the edge\"\n"
                           "MeasMethod2=0.10000,0.02000,0.05000,\"Slant to the notch\"\n"},
                          // ... so the entries name them by their new numbers; the
                          // deleted default becomes none.
                          {"Ant1=ALPHA,0,1,2,3,default=1\n", "Ant1=ALPHA,0,1,2,default=-1\n"},
                          {"Ant2=ALPHA,2,3,default=3\n", "Ant2=ALPHA,1,2,default=2\n"},
                          {"RINEXMethod=2\n", "RINEXMethod=1\n"},
                      }));
    // The RINEX method still means the same slant measurement.
    double corrected = 0.0;
    // Method 1 is now the slant to the edge, with radius 0.25 and vertical offset 0.125. A slant
    // height of 0.5 gives sqrt(0.25 - 0.0625) + 0.125, about 0.558.
    EXPECT_EQ(ant_CorrectAntHeightByName(0.5, &corrected, "ALPHA", 1), 0);
    EXPECT_NEAR(corrected, std::sqrt(0.25 - 0.0625) + 0.125, 1e-12);
}

// With its method gone, RINEXMethod has nothing to name, so the key is removed; an entry in the
// same position gets default=-1 instead. In Ant2 the old 2 is dropped and the old 3 becomes 2, so
// the remaining "2" means the notch. The default of Ant1 lies below the deleted number and stays
// 1.
TEST_F(MethodEditing, DeletingTheRinexMethodDeletesTheKey) {
    EXPECT_EQ(ant_DeleteMethod("ALPHA", 2), 0);
    EXPECT_EQ(Text(), Edited({
                          {kAlphaMethods,
                           "MeasMethod0=0.00000,0.00000,0.00000,\"Vertical\"\n"
                           "MeasMethod1=0.00000,0.12500,0.00000,\"Vertical to the mount\"\n"
                           "MeasMethod2=0.10000,0.02000,0.05000,\"Slant to the notch\"\n"},
                          {"Ant1=ALPHA,0,1,2,3,default=1\n", "Ant1=ALPHA,0,1,2,default=1\n"},
                          {"Ant2=ALPHA,2,3,default=3\n", "Ant2=ALPHA,2,default=2\n"},
                          {"RINEXMethod=2\n", ""},
                      }));
}

TEST_F(MethodEditing, AnEntryWithoutMethodsKeepsOfferingTheAntennasMethods) {
    EXPECT_EQ(ant_DeleteMethod("BETA", 0), 0);
    EXPECT_EQ(Text(), Edited({
                          {"MeasMethod0=0.00000,0.00000,0.00000,\"Vertical\"\n"
                           "MeasMethod1=0.00000,0.05000,0.00000,\"Vertical to the top\"\n",
                           "MeasMethod0=0.00000,0.05000,0.00000,\"Vertical to the top\"\n"},
                          {"Ant1=BETA,0,1,default=0\n", "Ant1=BETA,0,default=-1\n"},
                      }));
    // "Ant2=BETA" in Geodetic is untouched and offers the one method left.
    AntNextEntry entry;
    // The record is both input and output: the name selects the entry, and the call fills in the
    // methods, with -1 after the last one.
    std::memset(&entry, 0, sizeof entry);
    std::strcpy(entry.name, "BETA");
    ASSERT_EQ(ant_GetDescriptor("Geodetic", 0, &entry), 0);
    EXPECT_EQ(entry.methods[0], 0);
    EXPECT_EQ(entry.methods[1], -1);
}

// The entry lists ten methods, as many as an entry has slots for, so no -1 marks the end of its
// list. Each number drops by one, but default=-1 means none and must not be shifted along with
// them.
TEST_F(MethodEditing, AFullEntryWithoutDefaultFollowsTheRenumbering) {
    std::string methods;
    // Eleven methods, 0 to 10, so that ten remain after the deletion.
    for (int i = 0; i <= 10; ++i)
        methods += "MeasMethod" + std::to_string(i) + "=0.00000,0.00000,0.00000,\"M" +
                   std::to_string(i) + "\"\n";
    Open(
        "[AntennaGroup]\nGroup1=G\n\n[G]\nAnt1=A,1,2,3,4,5,6,7,8,9,10,default=-1\n\n[A]\nType=1\n" +
        methods);
    EXPECT_EQ(ant_DeleteMethod("A", 0), 0);
    std::string text = Text();
    EXPECT_NE(text.find("Ant1=A,0,1,2,3,4,5,6,7,8,9,default=-1\n"), std::string::npos) << text;
    // The description shows that the old method 10 itself moved to number 9. The key it left must
    // be gone, or the method would appear twice.
    EXPECT_NE(text.find("MeasMethod9=0.00000,0.00000,0.00000,\"M10\"\n"), std::string::npos);
    EXPECT_EQ(text.find("MeasMethod10="), std::string::npos);
}

// The numbers 1 to 4 are missing, so methods 5 and 6 stand outside the unbroken run from 0.
// Deleting 5 does not pull 6 down; only the key and the references to 5 go.
TEST_F(MethodEditing, DeletingAMethodAfterAGapDeletesOnlyThatKey) {
    Open(
        "[AntennaGroup]\nGroup1=G\n\n[G]\nAnt1=A,0,5,default=5\n\n[A]\nType=1\n"
        "MeasMethod0=0.00000,0.00000,0.00000,\"Zero\"\n"
        "MeasMethod5=0.00000,0.50000,0.00000,\"Five\"\n"
        "MeasMethod6=0.00000,0.60000,0.00000,\"Six\"\n");
    EXPECT_EQ(ant_DeleteMethod("A", 5), 0);
    EXPECT_EQ(Text(),
              "[AntennaGroup]\nGroup1=G\n\n[G]\nAnt1=A,0,default=-1\n\n[A]\nType=1\n"
              "MeasMethod0=0.00000,0.00000,0.00000,\"Zero\"\n"
              "MeasMethod6=0.00000,0.60000,0.00000,\"Six\"\n");
}

TEST_F(MethodEditing, OnlyTheMethodsThatMoveAreRenumberedInWhatRefersToThem) {
    // Method 5 stands after a gap, so deleting method 1 leaves it where it is;
    // the references to it keep their number, and so does a RINEXMethod that
    // names no method at all. (A moved value is written at the section's end.)
    struct Case {
        // RINEXMethod before and after the deletion: 5 stands after the gap, 9 names no method,
        // and 2 moves to 1.
        const char *rinexMethod;
        const char *rinexMethodAfter;
    } cases[] = {{"5", "5"}, {"9", "9"}, {"2", "1"}};
    for (const Case &c : cases) {
        const std::string head =
            "[AntennaGroup]\nGroup1=G\n\n[G]\nAnt1=A,0,2,5,default=5\n\n"
            "[A]\nType=1\nRINEXMethod=";
        const std::string methods =
            "\nMeasMethod0=0.00000,0.00000,0.00000,\"Zero\"\n"
            "MeasMethod1=0.00000,0.10000,0.00000,\"One\"\n"
            "MeasMethod2=0.00000,0.20000,0.00000,\"Two\"\n"
            "MeasMethod5=0.00000,0.50000,0.00000,\"Five\"\n";
        // Each case needs a fresh database, as the deletion rewrites the file of the case before.
        Open(head + c.rinexMethod + methods);
        EXPECT_EQ(ant_DeleteMethod("A", 1), 0) << c.rinexMethod;
        // The entry 0,2,5 becomes 0,1,5 with its default still 5. RINEXMethod keeps its line and
        // changes at most its value.
        EXPECT_EQ(Text(),
                  "[AntennaGroup]\nGroup1=G\n\n[G]\nAnt1=A,0,1,5,default=5\n\n"
                  "[A]\nType=1\nRINEXMethod=" +
                      std::string(c.rinexMethodAfter) +
                      "\nMeasMethod0=0.00000,0.00000,0.00000,\"Zero\"\n"
                      "MeasMethod5=0.00000,0.50000,0.00000,\"Five\"\n"
                      "MeasMethod1=0.00000,0.20000,0.00000,\"Two\"\n")
            << c.rinexMethod;
    }
}

TEST_F(MethodEditing, ARinexMethodFollowsAMovedMethodThatDoesNotParse) {
    // Method 2 holds a hand-edited value that does not read as a method; it
    // still moves to number 1, and what named it follows it there.
    Open(
        "[AntennaGroup]\nGroup1=G\n\n[G]\nAnt1=A,0,2,default=2\n\n"
        "[A]\nType=1\nRINEXMethod=2\n"
        "MeasMethod0=0.00000,0.00000,0.00000,\"Zero\"\n"
        "MeasMethod1=0.00000,0.10000,0.00000,\"One\"\n"
        "MeasMethod2=0.5,0.2\n");
    // The value moves as plain text: "0.5,0.2" is neither completed nor rewritten with five
    // decimals.
    EXPECT_EQ(ant_DeleteMethod("A", 1), 0);
    EXPECT_EQ(Text(),
              "[AntennaGroup]\nGroup1=G\n\n[G]\nAnt1=A,0,1,default=1\n\n"
              "[A]\nType=1\nRINEXMethod=1\n"
              "MeasMethod0=0.00000,0.00000,0.00000,\"Zero\"\n"
              "MeasMethod1=0.5,0.2\n");
}

// Protection depends on whether a listed method would move. Deleting method 0 shifts 1 to 0, but 5
// stands after the gap and keeps its number, so the read-only entry stays true.
TEST_F(MethodEditing, AReadOnlyGroupListingAMethodAfterAGapDoesNotStopTheDeletion) {
    Open(
        "[AntennaGroup]\nGroup1=G\n\n[G]\nReadOnly=1\nAnt1=A,5,default=5\n\n"
        "[A]\nType=1\n"
        "MeasMethod0=0.00000,0.00000,0.00000,\"Zero\"\n"
        "MeasMethod1=0.00000,0.10000,0.00000,\"One\"\n"
        "MeasMethod5=0.00000,0.50000,0.00000,\"Five\"\n");
    EXPECT_EQ(ant_DeleteMethod("A", 0), 0);
    EXPECT_EQ(Text(),
              "[AntennaGroup]\nGroup1=G\n\n[G]\nReadOnly=1\nAnt1=A,5,default=5\n\n"
              "[A]\nType=1\n"
              "MeasMethod5=0.00000,0.50000,0.00000,\"Five\"\n"
              "MeasMethod0=0.00000,0.10000,0.00000,\"One\"\n");
}

// ALPHA has methods 0 to 3. Deleting a number outside them counts as done and returns 0; only a
// missing antenna is an error.
TEST_F(MethodEditing, DeletingAnUndefinedMethodChangesNothing) {
    EXPECT_EQ(ant_DeleteMethod("ALPHA", 4), 0);
    EXPECT_EQ(ant_DeleteMethod("ALPHA", -1), 0);
    EXPECT_EQ(ant_DeleteMethod("NOBODY", 0), ANT_E_NO_ANTENNA);
    ExpectUnchanged();
}

TEST_F(MethodEditing, AReadOnlyDatabaseIsRefusedAndLeftAsItWas) {
    // The file can still be read, and both edits succeed in other tests with a writable file, so
    // the refusal comes from the write.
    ASSERT_EQ(chmod(Path().c_str(), 0444), 0);
    AntMethod method = Method(0.0, 0.0, 0.0, "New");
    EXPECT_EQ(ant_CreateMethod("DELTA", &method), ANT_E_WRITE);
    EXPECT_EQ(ant_DeleteMethod("ALPHA", 1), ANT_E_WRITE);
    ExpectUnchanged();
}

// The null arguments are tried while the library is initialised, and the valid ones after it is
// closed, so each call has one reason to fail.
TEST_F(MethodEditing, EditingNeedsAnInitialisedLibraryAndArguments) {
    AntMethod method = Method(0.0, 0.0, 0.0, "New");
    EXPECT_EQ(ant_CreateMethod(nullptr, &method), ANT_E_ARGUMENT);
    EXPECT_EQ(ant_CreateMethod("DELTA", nullptr), ANT_E_ARGUMENT);
    EXPECT_EQ(ant_SetAntennaMethod(nullptr, 0, &method), ANT_E_ARGUMENT);
    EXPECT_EQ(ant_SetAntennaMethod("DELTA", 0, nullptr), ANT_E_ARGUMENT);
    EXPECT_EQ(ant_DeleteMethod(nullptr, 0), ANT_E_ARGUMENT);
    EXPECT_EQ(ant_CheckMethod(nullptr, 0), ANT_E_ARGUMENT);
    ant_Uninitialize();
    EXPECT_EQ(ant_CreateMethod("DELTA", &method), ANT_E_STATE);
    EXPECT_EQ(ant_SetAntennaMethod("DELTA", 0, &method), ANT_E_STATE);
    EXPECT_EQ(ant_DeleteMethod("DELTA", 0), ANT_E_STATE);
    EXPECT_EQ(ant_CheckMethod("DELTA", 0), ANT_E_STATE);
    ExpectUnchanged();
}

}  // namespace
