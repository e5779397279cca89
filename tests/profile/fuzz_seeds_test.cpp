// Replays the store fuzz target's seeds (and the inputs that once broke the
// round trip) through the same checks: every file loads, reads back what it
// holds, and reads back the same after a save.
#include <gtest/gtest.h>

#include <cstdint>

#include "../../fuzz/profile_store_exercise.h"
#include "support/fuzz_seeds.h"
#include "support/temp_folder.h"

namespace {

TEST(StoreFuzzSeeds, RunCleanly) {
    TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    EXPECT_GT(ReplayFuzzSeeds("profile_store",
                              [&](const std::uint8_t *data, size_t size) {
                                  store_fuzz::Exercise(data, size, folder.path());
                              }),
              0);
}

}  // namespace
