// Nominal phase-centre offsets and phase-centre variations by antenna name,
// type and code, in metres.
#include "corrections/phase_corrections.h"

#include <cmath>
#include <cstring>

#include "corrections/calibration_set.h"
#include "corrections/phase_interpolation.h"
#include "corrections/phase_tables.h"
#include "database/lookups.h"
#include "diagnostics/trace.h"
#include "gnssant.h"
#include "state/keyed_table.h"
#include "state/library.h"

namespace {

// The antenna name of a character code, through the code index; the last code
// asked for is remembered with the index's stamp, so that a loop over one
// station's observations does not look it up each time. ANT_OK or
// ANT_E_NO_ANTENNA.
int NameOfCode(const char *code, char *name) {
    static uint64_t stamp = 0;
    static char lastCode[8] = {};
    static char lastName[LIB_NAME_SIZE] = {};
    const uint64_t now = ktab_Stamp(g_lib.codeIndex);
    if (stamp != 0 && stamp == now && std::strcmp(code, lastCode) == 0) {
        std::memcpy(name, lastName, sizeof lastName);
        return ANT_OK;
    }
    if (db_NameByCode(code, name) != 0) return ANT_E_NO_ANTENNA;
    if (std::strlen(code) < sizeof lastCode) {
        std::memcpy(lastCode, code, std::strlen(code) + 1);
        std::memcpy(lastName, name, sizeof lastName);
        stamp = now;
    }
    return ANT_OK;
}

// The same for a type code, through the type index.
int NameOfType(int16_t type, char *name) {
    static uint64_t stamp = 0;
    static int16_t lastType = 0;
    static char lastName[LIB_NAME_SIZE] = {};
    const uint64_t now = ktab_Stamp(g_lib.typeIndex);
    if (stamp != 0 && stamp == now && type == lastType) {
        std::memcpy(name, lastName, sizeof lastName);
        return ANT_OK;
    }
    if (db_NameByType(type, name) != 0) return ANT_E_NO_ANTENNA;
    lastType = type;
    std::memcpy(lastName, name, sizeof lastName);
    stamp = now;
    return ANT_OK;
}

void ClearOffset(double *neu) { neu[0] = neu[1] = neu[2] = 0.0; }

// The checks the ByName form makes before its work, for an antenna found by
// type or code.
int CheckedOffset(double *neu, const char *antenna, int8_t frequency) {
    ClearOffset(neu);
    if (corr_CheckFrequency(frequency) != ANT_OK) return ANT_E_ARGUMENT;
    return corr_NominalOffset(neu, antenna, frequency);
}

int CheckedCorrection(double *correction, double elevation, double azimuth, const char *antenna,
                      int8_t frequency) {
    if (corr_CheckFrequency(frequency) != ANT_OK) return ANT_E_ARGUMENT;
    return corr_Correction(correction, elevation, azimuth, antenna, frequency);
}

}  // namespace

int corr_NominalOffset(double *neu, const char *antenna, int8_t frequency) {
    ClearOffset(neu);
    AntPhaseTable scratch{};
    const PhaseCacheEntry *entry = nullptr;
    const int status = corr_LoadCalibration(antenna, &scratch, &entry);
    if (status != ANT_OK) return status;
    const AntPhaseTable &table = entry->table;
    // L2 from a table without L2 is no failure: the offset stays 0.
    if (frequency == 1 || table.hasL2 != 0) {
        const float *offset = frequency == 1 ? table.l1NominalOffset : table.l2NominalOffset;
        for (int k = 0; k < 3; ++k) neu[k] = offset[k] / 1000.0;
    }
    return ANT_OK;
}

int corr_NominalOffsetByType(double *neu, int16_t type, int8_t frequency) {
    char name[LIB_NAME_SIZE];
    if (NameOfType(type, name) != ANT_OK) return ANT_E_NO_ANTENNA;
    return CheckedOffset(neu, name, frequency);
}

int corr_NominalOffsetByCode(double *neu, const char *code, int8_t frequency) {
    char name[LIB_NAME_SIZE];
    if (db_NameByCode(code, name) != 0) return ANT_E_NO_ANTENNA;
    return CheckedOffset(neu, name, frequency);
}

int corr_Correction(double *correction, double elevation, double azimuth, const char *antenna,
                    int8_t frequency) {
    *correction = 0.0;
    AntPhaseTable scratch{};
    const PhaseCacheEntry *entry = nullptr;
    const int status = corr_LoadCalibration(antenna, &scratch, &entry);
    if (status != ANT_OK) return status;
    const AntPhaseTable &table = entry->table;
    if (frequency == 2 && table.hasL2 == 0) return ANT_OK;
    // A direction that is not a number cannot be placed on the grid.
    if (!std::isfinite(elevation) || !std::isfinite(azimuth)) return ANT_E_ARGUMENT;
    const float *grid = frequency == 1 ? table.l1Grid : table.l2Grid;
    if (grid == nullptr) {
        UT_TRACE();
        return ANT_OK;
    }
    // The block of the set whose grid this is, with its grid in metres.
    const auto *blocks = static_cast<const CorrCalibration *>(entry->calibration);
    const int index = blocks == nullptr ? -1 : frequency == 1 ? blocks->l1 : blocks->l2;
    const double *metres = index >= 0 && blocks->blocks[index].grid == grid
                               ? corr_BlockMetres(*blocks, blocks->blocks[index])
                               : nullptr;
    *correction = metres != nullptr
                      ? corr_InterpolateOnMetres(blocks->shape, metres, elevation, azimuth)
                      : corr_InterpolatePhaseVariation(table, grid, elevation, azimuth);
    return ANT_OK;
}

int corr_CorrectionByType(double *correction, double elevation, double azimuth, int16_t type,
                          int8_t frequency) {
    char name[LIB_NAME_SIZE];
    if (NameOfType(type, name) != ANT_OK) return ANT_E_NO_ANTENNA;
    return CheckedCorrection(correction, elevation, azimuth, name, frequency);
}

int corr_CorrectionByCode(double *correction, double elevation, double azimuth, const char *code,
                          int8_t frequency) {
    char name[LIB_NAME_SIZE];
    if (NameOfCode(code, name) != ANT_OK) return ANT_E_NO_ANTENNA;
    return CheckedCorrection(correction, elevation, azimuth, name, frequency);
}
