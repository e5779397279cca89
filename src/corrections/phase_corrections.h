// Nominal phase-centre offsets and phase-centre variations by antenna name,
// type and code, in metres: the bodies of the exported functions after their
// checks (pointers non-null; for the ByName forms also the frequency and the
// ready library).
#pragma once

#include <cstdint>

#include "gnssant.h"

// ANT_OK for frequency 1 (L1) or 2 (L2), else ANT_E_ARGUMENT.
inline int corr_CheckFrequency(int8_t frequency) {
    return frequency == 1 || frequency == 2 ? ANT_OK : ANT_E_ARGUMENT;
}

// The offset north, east, up of a valid frequency from the antenna's
// calibration; neu is cleared first. ANT_OK (also for L2 of a calibration
// without L2: 0.0), or the load's status.
int corr_NominalOffset(double *neu, const char *antenna, int8_t frequency);
// The antenna found by type code or CharCode first (ANT_E_NO_ANTENNA), then the
// frequency checked and the offset read as above.
int corr_NominalOffsetByType(double *neu, int16_t type, int8_t frequency);
int corr_NominalOffsetByCode(double *neu, const char *code, int8_t frequency);

// The variation of a valid frequency for a direction, interpolated in the
// grid; *correction is 0.0 first. ANT_OK (0.0 for a calibration of offsets
// only and for L2 of one without L2); ANT_E_ARGUMENT for a direction that is
// not a number; the load's status.
int corr_Correction(double *correction, double elevation, double azimuth, const char *antenna,
                    int8_t frequency);
// The antenna found by type code or CharCode first (ANT_E_NO_ANTENNA), then the
// frequency checked and the variation given as above.
int corr_CorrectionByType(double *correction, double elevation, double azimuth, int16_t type,
                          int8_t frequency);
int corr_CorrectionByCode(double *correction, double elevation, double azimuth, const char *code,
                          int8_t frequency);
