// Replays the store fuzz target's seeds (and the inputs that once broke the
// round trip) through the same checks: every file loads, reads back what it
// holds, and reads back the same after a save.
#include <gtest/gtest.h>

#include <cstdint>

#include "../../fuzz/profile_store_exercise.h"
#include "platform/temp_folder.h"
#include "support/fuzz_seeds.h"

namespace {

TEST(StoreFuzzSeeds, RunCleanly) {
    TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const auto seeds = FuzzSeeds("profile_store");
    for (const auto &seed : seeds) {
        SCOPED_TRACE(seed.first);
        store_fuzz::Exercise(reinterpret_cast<const std::uint8_t *>(seed.second.data()),
                             seed.second.size(), folder.path());
    }
    EXPECT_GT(seeds.size(), 0u);
}

}  // namespace
