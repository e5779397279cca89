// The seeds of a fuzz target, committed under fuzz/corpus/<target>, for the
// tests that replay them through the target's own checks with every test run.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "support/test_data.h"

// Each seed's file name and bytes.
inline std::vector<std::pair<std::string, std::string>> FuzzSeeds(const std::string &target) {
    const std::filesystem::path corpus =
        std::filesystem::path(TestData()) / ".." / ".." / "fuzz" / "corpus" / target;
    EXPECT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
    std::vector<std::pair<std::string, std::string>> seeds;
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator(corpus, error)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        seeds.emplace_back(
            entry.path().filename().string(),
            std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    }
    return seeds;
}

// Feeds every seed of `target` to `exercise`; the number of seeds fed.
template <class Exercise>
int ReplayFuzzSeeds(const char *target, Exercise exercise) {
    int inputs = 0;
    for (const auto &seed : FuzzSeeds(target)) {
        SCOPED_TRACE(seed.first);
        exercise(reinterpret_cast<const std::uint8_t *>(seed.second.data()), seed.second.size());
        ++inputs;
    }
    return inputs;
}
