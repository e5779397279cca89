// Replays the seeds of the fuzz targets of the command's own readers through
// the targets' checks: the RINEX header reader (plain and gzip-compressed,
// the same result) and the batch line reader (exactly the lines of the input).
#include <gtest/gtest.h>

#include <cstdint>

#include "../../fuzz/batch_lines_exercise.h"
#include "../../fuzz/rinex_header_exercise.h"
#include "support/fuzz_seeds.h"
#include "support/temp_folder.h"

namespace {

TEST(ReaderFuzzSeeds, RinexHeaderReadsTheSameCompressedOrNot) {
    TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    EXPECT_GT(ReplayFuzzSeeds("rinex_header",
                              [&](const std::uint8_t *data, size_t size) {
                                  rinex_fuzz::Exercise(data, size, folder.path());
                              }),
              0);
}

TEST(ReaderFuzzSeeds, BatchLinesAreTheLinesOfTheInput) {
    EXPECT_GT(ReplayFuzzSeeds("batch_lines", batch_fuzz::Exercise), 0);
}

}  // namespace
