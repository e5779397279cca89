// Nominal phase-centre offsets and phase-centre variations by antenna name,
// type and code, in metres.
#include <cmath>
#include <cstring>

#include "corrections/phase_interpolation.h"
#include "corrections/phase_tables.h"
#include "database/lookups.h"
#include "frame/api_guard.h"
#include "frame/keyed_table.h"
#include "frame/library.h"
#include "gnssant.h"

namespace {

bool ValidFrequency(int8_t frequency) { return frequency == 1 || frequency == 2; }

// The antenna name of a character code, through the code index; the last code
// asked for is remembered with the index's stamp, so that a loop over one
// station's observations does not look it up each time. 0 or -5.
int NameOfCode(const char *code, char *name) {
    static uint64_t stamp = 0;
    static char lastCode[8] = {};
    static char lastName[LIB_NAME_SIZE] = {};
    const uint64_t now = ktab_Stamp(g_lib.codeIndex);
    if (stamp != 0 && stamp == now && std::strcmp(code, lastCode) == 0) {
        std::memcpy(name, lastName, sizeof lastName);
        return 0;
    }
    if (db_NameByCode(code, name) != 0) return -5;
    if (std::strlen(code) < sizeof lastCode) {
        std::memcpy(lastCode, code, std::strlen(code) + 1);
        std::memcpy(lastName, name, sizeof lastName);
        stamp = now;
    }
    return 0;
}

void ClearOffset(double *neu) { neu[0] = neu[1] = neu[2] = 0.0; }

int NominalOffsetByName(double *neu, const char *antenna, int8_t frequency) {
    ClearOffset(neu);
    if (!ValidFrequency(frequency)) return -2;
    if (g_lib.state != LIB_READY) return -1;
    AntPhaseTable table{};
    int status = LoadPhaseTable(antenna, &table);
    if (status != 0) return status;
    // L2 from a table without L2 is no failure: the offset stays 0.
    if (frequency == 1 || table.hasL2 != 0) {
        const float *offset = frequency == 1 ? table.l1NominalOffset : table.l2NominalOffset;
        for (int k = 0; k < 3; ++k) neu[k] = offset[k] / 1000.0;
    }
    return 0;
}

int CorrectionByName(double *correction, double elevation, double azimuth,
                     const char *antenna, int8_t frequency) {
    if (!ValidFrequency(frequency)) return -2;
    if (g_lib.state != LIB_READY) return -1;
    *correction = 0.0;
    AntPhaseTable table{};
    int status = LoadPhaseTable(antenna, &table);
    if (status != 0) return status;
    if (frequency == 2 && table.hasL2 == 0) return 0;
    // A direction that is not a number cannot be placed on the grid.
    if (!std::isfinite(elevation) || !std::isfinite(azimuth)) return -2;
    const float *grid = frequency == 1 ? table.l1Grid : table.l2Grid;
    if (grid == nullptr) {
        UT_TRACE();
        return 0;
    }
    *correction = InterpolatePhaseVariation(table, grid, elevation, azimuth);
    return 0;
}

}  // namespace

extern "C" GNSSANT_API int ANT_CALL ant_GetPhaseNominalNEUOffsetByName(double *neu, const char *antenna,
                                                              int8_t frequency) {
    return ant_Guard(-8, [&]() -> int {
        ANT_CHECK_POINTER(neu);
        ANT_CHECK_POINTER(antenna);
        return NominalOffsetByName(neu, antenna, frequency);
    });
}

extern "C" GNSSANT_API int ANT_CALL ant_GetPhaseNominalNEUOffsetByType(double *neu, int16_t type,
                                                              int8_t frequency) {
    return ant_Guard(-8, [&]() -> int {
        ANT_CHECK_POINTER(neu);
        ClearOffset(neu);
        ANT_CHECK_READY();
        char name[LIB_NAME_SIZE];
        if (db_NameByType(type, name) != 0) return -5;
        return NominalOffsetByName(neu, name, frequency);
    });
}

extern "C" GNSSANT_API int ANT_CALL ant_GetPhaseNominalNEUOffsetByCode(double *neu, const char *code,
                                                              int8_t frequency) {
    return ant_Guard(-8, [&]() -> int {
        ANT_CHECK_POINTER(neu);
        ANT_CHECK_POINTER(code);
        ClearOffset(neu);
        ANT_CHECK_READY();
        char name[LIB_NAME_SIZE];
        if (db_NameByCode(code, name) != 0) return -5;
        return NominalOffsetByName(neu, name, frequency);
    });
}

extern "C" GNSSANT_API int ANT_CALL ant_GetPhaseCorrectionByName(double *correction, double elevation,
                                                        double azimuth, const char *antenna,
                                                        int8_t frequency) {
    return ant_Guard(-8, [&]() -> int {
        ANT_CHECK_POINTER(correction);
        ANT_CHECK_POINTER(antenna);
        return CorrectionByName(correction, elevation, azimuth, antenna, frequency);
    });
}

extern "C" GNSSANT_API int ANT_CALL ant_GetPhaseCorrectionByType(double *correction, double elevation,
                                                        double azimuth, int16_t type,
                                                        int8_t frequency) {
    return ant_Guard(-8, [&]() -> int {
        ANT_CHECK_POINTER(correction);
        *correction = 0.0;
        ANT_CHECK_READY();
        char name[LIB_NAME_SIZE];
        if (db_NameByType(type, name) != 0) return -5;
        return CorrectionByName(correction, elevation, azimuth, name, frequency);
    });
}

extern "C" GNSSANT_API int ANT_CALL ant_GetPhaseCorrectionByCode(double *correction, double elevation,
                                                        double azimuth, const char *code,
                                                        int8_t frequency) {
    return ant_Guard(-8, [&]() -> int {
        ANT_CHECK_POINTER(correction);
        ANT_CHECK_POINTER(code);
        *correction = 0.0;
        ANT_CHECK_READY();
        char name[LIB_NAME_SIZE];
        if (NameOfCode(code, name) != 0) return -5;
        return CorrectionByName(correction, elevation, azimuth, name, frequency);
    });
}
