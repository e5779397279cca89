// Replays the import fuzz target's seeds through the same checks, on a fresh
// folder, with the command's own import code.
#include <gtest/gtest.h>

#include <cstdint>

#include "../../fuzz/import_exercise.h"
#include "support/fuzz_seeds.h"
#include "support/temp_folder.h"

namespace {

TEST(ImportFuzzSeeds, RunCleanly) {
    TempFolder folder, noCustom;
    ASSERT_FALSE(folder.path().empty());
    ScopedEnv custom("GNSSANT_CUSTOM_DIR", noCustom.path().c_str());
    ScopedEnv noCalibrationFolder("GNSSANT_PCV_DIR", nullptr);
    const import_fuzz::Session session = import_fuzz::MakeSession(folder.path());
    EXPECT_GT(
        ReplayFuzzSeeds("import", [&](const std::uint8_t *data,
                                      size_t size) { import_fuzz::Exercise(data, size, session); }),
        0);
}

}  // namespace
