// Replays the fuzz seeds (and the inputs that once broke the records) through
// the same checks as the fuzz target, so that they run with every test run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "../../fuzz/antex_records_exercise.h"

namespace {

TEST(FuzzSeeds, RunCleanly) {
    const char *data = std::getenv("GNSSANT_TEST_DATA");
    const std::filesystem::path corpus =
        std::filesystem::path(data && *data ? data : GNSSANT_TEST_DATA) / ".." / ".." / "fuzz" /
        "corpus" / "antex_records";
    ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
    int inputs = 0;
    for (const auto &entry : std::filesystem::directory_iterator(corpus)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SCOPED_TRACE(entry.path().filename().string());
        antex_fuzz::Exercise(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size());
        ++inputs;
    }
    EXPECT_GT(inputs, 0);
}

}  // namespace
