// One fuzz input read as a whole ANTEX file: for a few antennas of the
// calibration test database and both kinds of calibration, the load through
// the file's antenna index (built afresh, then used again, also from the bytes
// the index keeps without the file) must give what the scan from the start of
// the file gives: the same result, the same table and the same blocks of every
// frequency. And its satellite entries: a look-up through the file's
// satellite index must give what a scan from the start gives.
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
#include "corrections/calibration_stream.h"
#include "corrections/phase_table.h"
#include "corrections/satellite_entries.h"
#include "gnssant.h"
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
inline bool SameBlocks(const CorrCalibration *a, const CorrCalibration *b,
                       const AntPhaseTable &table) {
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

// The same entry read through the satellite index and by the scan.
inline bool SameSatellite(const CorrSatelliteEntry &a, const CorrSatelliteEntry &b) {
    if (std::strcmp(a.type, b.type) != 0 || std::strcmp(a.code, b.code) != 0 ||
        std::strcmp(a.svn, b.svn) != 0 || std::strcmp(a.cospar, b.cospar) != 0 ||
        std::memcmp(&a.validFrom, &b.validFrom, sizeof a.validFrom) != 0 ||
        std::memcmp(&a.validUntil, &b.validUntil, sizeof a.validUntil) != 0 ||
        a.offset != b.offset || a.start != b.start || a.end != b.end || a.rows != b.rows || a.columns != b.columns ||
        a.nadirMin != b.nadirMin || a.nadirMax != b.nadirMax || a.nadirStep != b.nadirStep ||
        a.azimuthStep != b.azimuthStep || a.blocks.size() != b.blocks.size())
        return false;
    for (size_t k = 0; k < a.blocks.size(); ++k) {
        const CorrSatelliteBlock &x = a.blocks[k], &y = b.blocks[k];
        if (std::strcmp(x.code, y.code) != 0 || x.listed != y.listed ||
            std::memcmp(x.offset, y.offset, sizeof x.offset) != 0 || x.noazi != y.noazi ||
            x.grid != y.grid)
            return false;
    }
    return true;
}

// For a few satellite codes and SVNs at a few epochs: the look-up through the
// file's satellite index (built by the first) gives what a scan of the whole
// file from its start gives, and a variation of the entry stays within its
// rows.
inline void CompareSatellites(FILE *file, const std::string &path) {
    static const char *const kSatellites[] = {"G01",  "G05",  "R01",  "G25", "E11",
                                              "G032", "G050", "G062", "g037"};
    static const double kEpochs[] = {-1e300,  44244.0, 49000.0, 54755.9999999999, 54757.0, 55000.5,
                                     55179.0, 60000.0, 1e300};
    std::unique_ptr<CorrSatelliteIndex> scratch;
    CorrSatelliteIndex *index = corr_SatelliteIndexOf(path.c_str(), scratch);
    Require(index != nullptr);
    for (const char *satellite : kSatellites) {
        for (double epoch : kEpochs) {
            const CorrSatelliteEntry *entry = nullptr;
            const int status = corr_FindSatellite(*index, satellite, epoch, &entry);
            std::rewind(file);
            CalibrationStream stream(file, 0);
            CorrSatelliteEntry scanned;
            const int expected = corr_ScanForSatellite(stream, satellite, epoch, &scanned);
            Require(status == expected);
            Require(status == ANT_OK || status == ANT_E_NO_ANTENNA || status == ANT_E_NOT_VALID ||
                    status == ANT_E_CALIBRATION);
            Require((entry != nullptr) == (status == ANT_OK));
            if (entry == nullptr) continue;
            Require(SameSatellite(*entry, scanned));
            for (const CorrSatelliteBlock &block : entry->blocks) {
                double low = block.noazi[0], high = low;
                for (double v : block.noazi) {
                    low = v < low ? v : low;
                    high = v > high ? v : high;
                }
                for (double v : block.grid) {
                    low = v < low ? v : low;
                    high = v > high ? v : high;
                }
                for (double nadir : {-5.0, 0.0, 3.3, 14.0, 90.0}) {
                    const double value = corr_SatelliteVariation(*entry, block, nadir, 37.0);
                    Require(!(value < low) && !(value > high));
                }
            }
        }
    }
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
    CompareSatellites(file, path);
    std::fclose(file);
}

}  // namespace antex_scan_fuzz
