// What any reader of a file pays: every line read once with fgets, the
// measure the calibration loads are held against.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

inline void PlainLineRead(benchmark::State &state, const std::string &path) {
    for (auto _ : state) {
        FILE *file = std::fopen(path.c_str(), "r");
        if (file == nullptr) {
            state.SkipWithError("the file cannot be opened");
            break;
        }
        char line[1024];
        long lines = 0;
        while (std::fgets(line, sizeof line, file) != nullptr) ++lines;
        std::fclose(file);
        benchmark::DoNotOptimize(lines);
    }
}
