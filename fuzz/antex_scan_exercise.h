// One fuzz input read as a whole ANTEX file: for a few antennas of the
// calibration test database and both kinds of calibration, the load through
// the file's antenna index (built afresh, then used again, also from the bytes
// the index keeps without the file) must give what the scan from the start of
// the file gives: the same result, the same table and the same blocks of every
// frequency.
// Shared by the fuzz target and by the test that replays the seeds; the
// library must be initialised on tests/data/calibration.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "corrections/antex_calibration.h"
#include "corrections/antex_index.h"
#include "corrections/calibration_set.h"
#include "corrections/phase_table.h"
#include "input_file.h"

namespace antex_scan_fuzz {

inline void Require(bool condition) {
    if (!condition) std::abort();
}

inline bool SameTable(const AntPhaseTable &a, const AntPhaseTable &b) {
    if (a.hasL2 != b.hasL2 || a.elevationMin != b.elevationMin ||
        a.elevationMax != b.elevationMax || a.elevationStep != b.elevationStep ||
        a.azimuthStep != b.azimuthStep)
        return false;
    if (std::memcmp(a.l1NominalOffset, b.l1NominalOffset, sizeof a.l1NominalOffset) != 0 ||
        std::memcmp(a.l2NominalOffset, b.l2NominalOffset, sizeof a.l2NominalOffset) != 0)
        return false;
    if ((a.l1Grid == nullptr) != (b.l1Grid == nullptr) ||
        (a.l2Grid == nullptr) != (b.l2Grid == nullptr))
        return false;
    const size_t cells = static_cast<size_t>(corr_PhaseTableRows(a)) *
                         static_cast<size_t>(corr_PhaseTableColumns(a));
    if (a.l1Grid != nullptr && std::memcmp(a.l1Grid, b.l1Grid, cells * sizeof(float)) != 0)
        return false;
    if (a.l2Grid != nullptr && std::memcmp(a.l2Grid, b.l2Grid, cells * sizeof(float)) != 0)
        return false;
    return true;
}

// The same blocks in the same order: codes, offsets and grids, and the same
// two taken as L1 and L2.
inline bool SameBlocks(const CorrCalibration *a, const CorrCalibration *b, const AntPhaseTable &table) {
    if ((a == nullptr) != (b == nullptr)) return false;
    if (a == nullptr) return true;
    if (a->count != b->count || a->l1 != b->l1 || a->l2 != b->l2) return false;
    const size_t cells = static_cast<size_t>(corr_PhaseTableRows(table)) *
                         static_cast<size_t>(corr_PhaseTableColumns(table));
    for (int i = 0; i < a->count; ++i) {
        const CorrFrequencyBlock &x = a->blocks[i], &y = b->blocks[i];
        if (std::memcmp(x.code, y.code, sizeof x.code) != 0 || x.listed != y.listed ||
            std::memcmp(x.offset, y.offset, sizeof x.offset) != 0 ||
            (x.grid == nullptr) != (y.grid == nullptr) ||
            (x.grid != nullptr && std::memcmp(x.grid, y.grid, cells * sizeof(float)) != 0))
            return false;
    }
    return true;
}

inline bool IsCleared(const AntPhaseTable &table) {
    AntPhaseTable zero;
    std::memset(&zero, 0, sizeof zero);
    return std::memcmp(&zero, &table, sizeof zero) == 0;
}

// The file the input is written to, one per process.
inline const std::string &InputPath() {
    static const std::string path = fuzz_input::TemporaryPath("gnssant_antex_scan_fuzz_", ".atx");
    return path;
}

inline void Compare(FILE *file, const std::string &path, const char *antenna, bool absolute) {
    AntPhaseTable plain, indexed, kept;
    std::memset(&plain, 0x5A, sizeof plain);
    std::memset(&indexed, 0x5A, sizeof indexed);
    std::memset(&kept, 0x5A, sizeof kept);
    CorrCalibration *plainBlocks = nullptr, *indexedBlocks = nullptr, *keptBlocks = nullptr;
    const int expected = corr_ScanAntexCalibration(file, &plain, antenna, absolute, &plainBlocks);
    const int result =
        corr_LoadAntexCalibration(file, path.c_str(), &indexed, antenna, absolute, &indexedBlocks);
    // From the bytes the index keeps, without the file: the same when it answers.
    const int fromBytes =
        corr_LoadKeptAntexCalibration(path.c_str(), &kept, antenna, absolute, &keptBlocks);
    Require(expected == ANTEX_SCAN_LOADED || expected == ANTEX_SCAN_NOT_FOUND ||
            expected == ANTEX_SCAN_FAILED);
    Require(result == expected);
    Require(SameTable(plain, indexed));
    Require(SameBlocks(plainBlocks, indexedBlocks, plain));
    Require((plainBlocks != nullptr) == (expected == ANTEX_SCAN_LOADED));
    if (fromBytes == ANTEX_SCAN_LOADED) {
        Require(expected == ANTEX_SCAN_LOADED);
        Require(SameTable(plain, kept));
        Require(SameBlocks(plainBlocks, keptBlocks, plain));
    } else {
        Require(fromBytes == -1 && IsCleared(kept) && keptBlocks == nullptr);
    }
    if (expected != ANTEX_SCAN_LOADED) Require(IsCleared(plain) && IsCleared(indexed));
    // The table's grids are those of its L1 and L2 blocks.
    if (plainBlocks != nullptr) {
        Require(plainBlocks->l1 >= 0 && plain.l1Grid == plainBlocks->blocks[plainBlocks->l1].grid);
        Require((plainBlocks->l2 >= 0) == (plain.hasL2 != 0));
    }
    corr_ReleaseCalibration(plainBlocks);
    corr_ReleaseCalibration(indexedBlocks);
    corr_ReleaseCalibration(keptBlocks);
    corr_ReleasePhaseTableGrids(&plain);
    corr_ReleasePhaseTableGrids(&indexed);
    corr_ReleasePhaseTableGrids(&kept);
}

inline void Exercise(const std::uint8_t *data, std::size_t size) {
    static const char *const kAntennas[] = {"SCAN_A", "HXCGX", "GALILEO", "TRM57971"};
    const std::string &path = InputPath();
    FILE *file = fuzz_input::WrittenAndOpened(path, data, size);
    Require(file != nullptr);
    // The file was rewritten in place: its identity may not show it.
    corr_DropAntexIndexes();
    // The first load builds the index, the others use it; the last load
    // asks again for the first antenna.
    for (const char *antenna : kAntennas) {
        for (bool absolute : {true, false}) Compare(file, path, antenna, absolute);
    }
    Compare(file, path, kAntennas[0], true);
    std::fclose(file);
}

}  // namespace antex_scan_fuzz
