// One fuzz input read as a whole phase table file: the reader either fills
// the table with grids of the size its fields give, or fails with the record
// cleared. Every grid value is read back and a few directions are
// interpolated. Shared by the fuzz target and by the test that replays the
// seeds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "corrections/phase_interpolation.h"
#include "corrections/phase_table.h"
#include "corrections/phase_table_file.h"
#include "input_file.h"

namespace phase_table_fuzz {

inline void Require(bool condition) {
    if (!condition) std::abort();
}

inline bool IsCleared(const AntPhaseTable &table) {
    AntPhaseTable zero;
    std::memset(&zero, 0, sizeof zero);
    zero.l1Grid = nullptr;
    zero.l2Grid = nullptr;
    return std::memcmp(&table, &zero, sizeof table) == 0 && table.l1Grid == nullptr &&
           table.l2Grid == nullptr;
}

// Touches every cell, so that a grid smaller than its fields say is found.
inline double SumGrid(const float *grid, long cells) {
    double sum = 0.0;
    for (long k = 0; k < cells; ++k) sum += grid[k];
    return sum;
}

// The file an input is read from where there are no memory streams (Windows).
inline const std::string &InputPath() {
    static const std::string path = fuzz_input::TemporaryPath("gnssant_phase_table_fuzz_", ".tbl");
    return path;
}

inline void Exercise(const std::uint8_t *data, std::size_t size) {
#if defined(_WIN32)
    // No memory streams here: the input is read from a temporary file.
    const std::string &path = InputPath();
    FILE *file = fuzz_input::WrittenAndOpened(path, data, size);
    Require(file != nullptr);
#else
    // An empty input is an empty file; a memory stream needs one byte.
    static const std::uint8_t kNothing = 0;
    FILE *file = size > 0 ? fmemopen(const_cast<std::uint8_t *>(data), size, "r")
                          : fmemopen(const_cast<std::uint8_t *>(&kNothing), 1, "r");
    Require(file != nullptr);
    if (size == 0) std::fgetc(file);
#endif
    AntPhaseTable table;
    std::memset(&table, 0, sizeof table);
    table.l1Grid = nullptr;
    table.l2Grid = nullptr;
    const int result = corr_ReadPhaseTableFile(file, &table);
    std::fclose(file);
    Require(result == 0 || result == -1);
    if (result != 0) {
        Require(IsCleared(table));
        return;
    }
    Require(table.hasL2 == 0 || table.hasL2 == 1);
    Require(table.l1Grid != nullptr);
    Require((table.l2Grid != nullptr) == (table.hasL2 == 1));
    const long cells =
        static_cast<long>(corr_PhaseTableRows(table)) * corr_PhaseTableColumns(table);
    volatile double sink = SumGrid(table.l1Grid, cells);
    if (table.l2Grid != nullptr) sink = sink + SumGrid(table.l2Grid, cells);
    static const double kDirections[][2] = {{-100.0, -725.0}, {0.0, 0.0},    {12.5, 357.5},
                                            {45.0, 90.0},     {90.0, 359.9}, {370.0, 725.0}};
    for (const auto &d : kDirections) {
        sink = sink + corr_InterpolatePhaseVariation(table, table.l1Grid, d[0], d[1]);
        if (table.l2Grid != nullptr)
            sink = sink + corr_InterpolatePhaseVariation(table, table.l2Grid, d[0], d[1]);
    }
    (void)sink;
    corr_ReleasePhaseTableGrids(&table);
}

}  // namespace phase_table_fuzz
