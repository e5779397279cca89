// Replays the fuzz seeds (and the inputs that once broke the records) through
// the same checks as the fuzz target, so that they run with every test run.
#include <gtest/gtest.h>

#include <cstdint>

#include "../../fuzz/antex_records_exercise.h"
#include "support/fuzz_seeds.h"

namespace {

TEST(FuzzSeeds, RunCleanly) {
    const auto seeds = FuzzSeeds("antex_records");
    for (const auto &seed : seeds) {
        SCOPED_TRACE(seed.first);
        antex_fuzz::Exercise(reinterpret_cast<const std::uint8_t *>(seed.second.data()),
                             seed.second.size());
    }
    EXPECT_GT(seeds.size(), 0u);
}

}  // namespace
