// Replaying the seeds of a fuzz target (fuzz/corpus/<target>) through the
// target's own checks, so that they run with every test run.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/test_data.h"

// Feeds every seed of `target` to `exercise`; the number of seeds fed.
template <class Exercise>
int ReplayFuzzSeeds(const char *target, Exercise exercise) {
    const std::filesystem::path corpus =
        std::filesystem::path(TestData()) / ".." / ".." / "fuzz" / "corpus" / target;
    EXPECT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
    if (!std::filesystem::is_directory(corpus)) return 0;
    int inputs = 0;
    for (const auto &entry : std::filesystem::directory_iterator(corpus)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SCOPED_TRACE(entry.path().filename().string());
        exercise(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size());
        ++inputs;
    }
    return inputs;
}
