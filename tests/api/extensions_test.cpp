// The version and the words of each status.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "gnssant.h"

namespace {

TEST(Version, OneVersionForTheHeaderTheLibraryAndTheProject) {
    EXPECT_STREQ(ant_GetVersion(), GNSSANT_VERSION);
    EXPECT_STREQ(ant_GetVersion(), GNSSANT_PROJECT_VERSION);
    // Joins the three numeric macros with dots and no padding, so 1, 2 and 3 must give exactly
    // "1.2.3"; a suffix in GNSSANT_VERSION would fail here.
    EXPECT_EQ(std::to_string(GNSSANT_VERSION_MAJOR) + "." + std::to_string(GNSSANT_VERSION_MINOR) +
                  "." + std::to_string(GNSSANT_VERSION_PATCH),
              GNSSANT_VERSION);
}

TEST(StatusText, EveryStatusHasWordsOfItsOwn) {
    // Kept by hand: a new status goes unchecked until it is added here.
    const int statuses[] = {ANT_OK,       ANT_END,           ANT_E_STATE,      ANT_E_ARGUMENT,
                            ANT_E_ABSENT, ANT_E_NO_GROUP,    ANT_E_NO_ANTENNA, ANT_E_METHOD,
                            ANT_E_HEIGHT, ANT_E_CALIBRATION, ANT_E_WRITE,      ANT_E_READ_ONLY,
                            ANT_E_IN_USE, ANT_E_NOT_VALID};
    std::set<std::string> seen;
    for (int status : statuses) {
        SCOPED_TRACE(status);
        // Held as a std::string so the checks below compare characters, not pointers.
        const std::string words = ant_StatusText(status);
        EXPECT_NE(words, "unexpected status");
        // insert reports false for words already in the set, so the later of two statuses sharing
        // a text fails.
        EXPECT_TRUE(seen.insert(words).second) << words;
    }
    EXPECT_STREQ(ant_StatusText(ANT_E_NO_ANTENNA), "no such antenna");
    for (int other : {2, -13, -1000, 1 << 30})
        EXPECT_STREQ(ant_StatusText(other), "unexpected status") << other;
}

}  // namespace
