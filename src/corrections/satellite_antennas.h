// The satellite antennas of the extension functions: the file a call names
// (or the active set's satellite file), the entry of a satellite valid at an
// epoch, its offsets and variations for a frequency selector. The bodies of
// the extension functions after their checks (pointers non-null, the epoch
// finite, the selector read, the library initialised).
#pragma once

#include <cstdint>

#include "corrections/frequency_codes.h"
#include "gnssant.h"

// The entry valid at `epoch` into `info` (cleared first). ANT_OK;
// ANT_E_ABSENT (no satellite file), ANT_E_CALIBRATION (the file cannot be
// opened, the entry does not read), ANT_E_NO_ANTENNA, ANT_E_NOT_VALID.
int corr_SatelliteInfo(const char *file, const char *satellite, double epoch,
                       AntSatelliteInfo *info);

// Entry `number` of the satellite in file order, whatever its validity; ANT_END
// past the last.
int corr_SatelliteListEntry(const char *file, const char *satellite, int32_t number,
                            AntSatelliteInfo *info);

// The offset x, y, z in metres of the selected frequency; as corr_SatelliteInfo,
// and ANT_E_ABSENT when the entry has no block for a selected signal,
// ANT_E_ARGUMENT for a combination of two blocks of one carrier. 0.0 on failure.
int corr_SatelliteOffset(double *xyz, const char *file, const char *satellite, double epoch,
                         const CorrFrequencySelector &selector);

// The variation in metres of the selected frequency for `count` nadir angles
// (and azimuths, 0.0 for all when null); ANT_E_ARGUMENT for an angle that is
// not finite. `values` must hold 0.0 on entry; 0.0 on failure.
int corr_SatelliteVariations(double *values, const double *nadirs, const double *azimuths,
                             int32_t count, const char *file, const char *satellite, double epoch,
                             const CorrFrequencySelector &selector);
