// Replays the edit-sequence fuzz target's seeds (and the sequences that once
// broke a database) through the same checks, on a fresh folder.
#include <gtest/gtest.h>

#include <cstdint>

#include "../../fuzz/edit_sequence_exercise.h"
#include "support/fuzz_seeds.h"
#include "support/temp_folder.h"

namespace {

TEST(EditFuzzSeeds, RunCleanly) {
    TempFolder folder, noCustom;
    ASSERT_FALSE(folder.path().empty());
    ScopedEnv custom("GNSSANT_CUSTOM_DIR", noCustom.path().c_str());
    ScopedEnv noCalibrationFolder("GNSSANT_PCV_DIR", nullptr);
    const edit_fuzz::Session session = edit_fuzz::MakeSession(folder.path());
    EXPECT_GT(ReplayFuzzSeeds("edit_sequence",
                              [&](const std::uint8_t *data, size_t size) {
                                  edit_fuzz::Exercise(data, size, session);
                              }),
              0);
}

}  // namespace
