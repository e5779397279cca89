// Replays the fuzz seeds (and the inputs that once broke the records) through
// the same checks as the fuzz target, so that they run with every test run.
#include <gtest/gtest.h>

#include "../../fuzz/antex_records_exercise.h"
#include "support/fuzz_seeds.h"

namespace {

TEST(FuzzSeeds, RunCleanly) {
    EXPECT_GT(ReplayFuzzSeeds("antex_records", antex_fuzz::Exercise), 0);
}

}  // namespace
