// Initialisation when operator new fails at each of its calls in turn: it
// fails with -1 and leaves nothing initialised (also when the call that fails
// is the load of the database, whose reads would only give their defaults);
// nothing leaks.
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
            EXPECT_EQ(status, -1) << n;
            EXPECT_EQ(ant_IsInitialized(), 0) << n;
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
