// Initialisation when operator new fails at each of its calls in turn: it
// fails with -1 and leaves nothing initialised, or (where only a read of the
// database lost its load) completes; nothing leaks either way.
#include <gtest/gtest.h>

#include <string>

#include "database/catalogue_fixture.h"
#include "gnssant.h"
#include "profile/profile.h"
#include "support/failing_new.h"

namespace {

TEST(InitialisationWithoutMemory, EachFailingNewFailsCleanly) {
    TempFolder noCustom;
    ScopedEnv custom("GNSSANT_CUSTOM_DIR", noCustom.path().c_str());
    const std::string folder = CatalogueData("single");
    char name[41];
    const long failures = test_EachNewFails(
        [] {
            ant_Uninitialize();
            prof_ReleaseCache();
        },
        [&] { return ant_Initialize(folder.c_str()); },
        [&](int status, long n) {
            EXPECT_TRUE(status == -1 || status == 0) << n << ": " << status;
            EXPECT_EQ(ant_IsInitialized(), status == 0 ? 1 : 0) << n;
        },
        [&](int status) {
            EXPECT_EQ(status, 0);
            EXPECT_EQ(ant_GetNameByType(10, name), 0);
            EXPECT_STREQ(name, "CHOKE1");
        });
    EXPECT_GT(failures, 10);
    ant_Uninitialize();
}

}  // namespace
