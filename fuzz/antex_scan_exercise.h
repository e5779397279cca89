// One fuzz input read as a whole ANTEX file: for a few antennas of the
// calibration test database and both kinds of calibration, the load through
// the file's antenna index (built afresh, then used again) must give what the
// scan from the start of the file gives: the same result and the same table.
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
    AntPhaseTable plain, indexed;
    std::memset(&plain, 0x5A, sizeof plain);
    std::memset(&indexed, 0x5A, sizeof indexed);
    const int expected = corr_ScanAntexCalibration(file, &plain, antenna, absolute);
    const int result = corr_LoadAntexCalibration(file, path.c_str(), &indexed, antenna, absolute);
    Require(expected == ANTEX_SCAN_LOADED || expected == ANTEX_SCAN_NOT_FOUND ||
            expected == ANTEX_SCAN_FAILED);
    Require(result == expected);
    Require(SameTable(plain, indexed));
    if (expected != ANTEX_SCAN_LOADED) Require(IsCleared(plain) && IsCleared(indexed));
    corr_ReleasePhaseTableGrids(&plain);
    corr_ReleasePhaseTableGrids(&indexed);
}

inline void Exercise(const std::uint8_t *data, std::size_t size) {
    static const char *const kAntennas[] = {"SCAN_A", "HXCGX"};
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
