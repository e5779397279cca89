/*
 * Exercises the string lookup through its whole cycle of registering a module, fetching texts by
 * number and releasing. That state is shared by the process, so the fixture releases it before and
 * after each test. The lookups cover known and missing numbers, the switch that gives numbers
 * instead of texts, the reuse of result buffers, and failing allocations.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "diagnostics/strings.h"
#include "platform/failure_injection.h"
#include "platform/platform.h"
#include "support/temp_folder.h"

namespace {

class StringsTest : public ::testing::Test {
protected:
    void SetUp() override { vs_ReleaseStrings(); }
    void TearDown() override {
        // Disarmed before the release, so that a failure a test left armed cannot reach the next
        // one.
        plat_FailAllocation(0);
        vs_ReleaseStrings();
    }
    // Keeps a value set in the developer's environment from turning the expected texts into
    // numbers.
    ScopedEnv noNumbers{"QELMARIS", nullptr};
};

TEST_F(StringsTest, BeforeRegistrationTheTextNamesTheMissingCall) {
    EXPECT_STREQ(vs_String(27000),
                 "<Error: vs_RegisterInstance() not called before string retrieval>");
}

TEST_F(StringsTest, TextsOfTheTableAndTheMissingOnes) {
    vs_RegisterInstance(plat_ThisModule());
    EXPECT_STREQ(vs_String(27002), "Confirm cancel?");
    EXPECT_STREQ(vs_String(27000),
                 "\nWARNING /////////////////////////// WARNING //////////////////////////// "
                 "WARNING\n");
    EXPECT_STREQ(vs_String(27001),
                 "\nERROR >>>>>>>>>>>>>>>>>>>>>>>>>>>>>> ERROR >>>>>>>>>>>>>>>>>>>>>>>>>>>>>>> "
                 "ERROR\n");
    EXPECT_STREQ(vs_String(12345), "vs_String(): Missing String Resource: wStringID=12345");
    EXPECT_STREQ(vs_String(65535), "vs_String(): Missing String Resource: wStringID=65535");
}

TEST_F(StringsTest, NumbersInsteadOfTextsWhenAskedForWhenTheBuffersAreMade) {
    {
        // This scope ends before the lookup, so "<27000>" can only come from a setting read during
        // registration.
        ScopedEnv numbers("QELMARIS", "YES");
        vs_RegisterInstance(plat_ThisModule());
    }
    EXPECT_STREQ(vs_String(27000), "<27000>");
    vs_ReleaseStrings();
    {
        // A value that merely begins with "yes" does not switch to numbers.
        ScopedEnv numbers("QELMARIS", "yesno");
        vs_RegisterInstance(plat_ThisModule());
    }
    EXPECT_STREQ(vs_String(27002), "Confirm cancel?");
}

TEST_F(StringsTest, RingOfEightBuffers) {
    vs_RegisterInstance(plat_ThisModule());
    std::set<const char *> seen;
    const char *first = vs_String(27002);
    seen.insert(first);
    // The set compares addresses, not texts: calls 2 to 8 must each add a new pointer to the
    // first. A result therefore stays intact through seven further calls, and the ninth reuses its
    // buffer.
    for (int i = 2; i <= 8; ++i) seen.insert(vs_String(27002));
    EXPECT_EQ(seen.size(), 8u);
    EXPECT_EQ(vs_String(27002), first);  // the ninth call
}

TEST_F(StringsTest, BuffersThatCannotBeMadeGiveTheEmptyText) {
    for (long failing = 1; failing <= 9; ++failing) {
        vs_ReleaseStrings();
        plat_FailAllocation(failing);
        vs_RegisterInstance(plat_ThisModule());
        plat_FailAllocation(0);
        const char *text = vs_String(27002);  // the buffers are made now
        EXPECT_STREQ(text, "Confirm cancel?") << failing;
        vs_ReleaseStrings();
        vs_RegisterInstance(plat_ThisModule());
        // Released once more after registering, so the lookup has to make the buffers itself with
        // the failure armed. It then returns an empty string, not null.
        vs_ReleaseStrings();
        plat_FailAllocation(failing);
        EXPECT_STREQ(vs_String(27002), "") << failing;
        plat_FailAllocation(0);
    }
}

}  // namespace
