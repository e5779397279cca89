// Extensions: satellite antennas.
#include <cmath>

#include "api/api_guard.h"
#include "corrections/frequency_codes.h"
#include "corrections/satellite_antennas.h"
#include "database/edit_session.h"
#include "database/satellite_file.h"
#include "util/text.h"

namespace {

// The epoch finite and the selector read: the preparation of the functions of
// a frequency, after their outputs are cleared.
int Prepare(double epoch, const char *frequency, CorrFrequencySelector &selector) {
    // NaN and both infinities end here, before the frequency is parsed, so the selector stays
    // unset and must not be used after a failure.
    if (!std::isfinite(epoch)) return ANT_E_ARGUMENT;
    return corr_ParseFrequencySelector(frequency, &selector);
}

}  // namespace

extern "C" GNSSANT_API int ANT_CALL ant_GetSatelliteAntenna(const char *file, const char *satellite,
                                                            double epoch, AntSatelliteInfo *info) {
    return api_Run(
        {ANT_E_CALIBRATION, {satellite, info}, ApiState::Initialised},
        [&] {
            *info = AntSatelliteInfo{};
            // The record is reset before this test, so a NaN epoch returns ANT_E_ARGUMENT with a
            // blank record, not the caller's old values.
            return std::isfinite(epoch) ? ANT_OK : ANT_E_ARGUMENT;
        },
        [&] { return corr_SatelliteInfo(file, satellite, epoch, info); });
}

// Picks an entry by its position in the satellite's list where ant_GetSatelliteAntenna picks by
// epoch; both fill the same record type.
extern "C" GNSSANT_API int ANT_CALL ant_GetSatelliteEntry(const char *file, const char *satellite,
                                                          int32_t index, AntSatelliteInfo *info) {
    return api_Run(
        {ANT_E_CALIBRATION, {satellite, info}, ApiState::Initialised},
        [&] {
            *info = AntSatelliteInfo{};
            // Only negative values are turned away here: 0 passes, and no upper limit is tested at
            // this point.
            return index >= 0 ? ANT_OK : ANT_E_ARGUMENT;
        },
        [&] { return corr_SatelliteListEntry(file, satellite, index, info); });
}

extern "C" GNSSANT_API int ANT_CALL ant_GetSatelliteOffset(double *xyz, const char *file,
                                                           const char *satellite, double epoch,
                                                           const char *frequency) {
    // Declared outside the lambdas because the preparation fills it and the calculation then reads
    // it, both by reference.
    CorrFrequencySelector selector;
    return api_Run(
        {ANT_E_CALIBRATION, {xyz, satellite, frequency}, ApiState::Initialised},
        [&] {
            // The caller must provide room for three doubles. They are zeroed before Prepare, so a
            // bad epoch or frequency still leaves zeros.
            api_ClearArray(xyz, 3);
            return Prepare(epoch, frequency, selector);
        },
        [&] { return corr_SatelliteOffset(xyz, file, satellite, epoch, selector); });
}

extern "C" GNSSANT_API int ANT_CALL ant_GetSatelliteVariation(double *variation, const char *file,
                                                              const char *satellite, double epoch,
                                                              const char *frequency, double nadir,
                                                              double azimuth) {
    CorrFrequencySelector selector;
    return api_Run(
        {ANT_E_CALIBRATION, {variation, satellite, frequency}, ApiState::Initialised},
        [&] {
            *variation = 0.0;
            return Prepare(epoch, frequency, selector);
        },
        [&] {
            // One direction is passed as arrays of length 1, using the addresses of this
            // function's own parameters, so it shares the calculation of
            // ant_GetSatelliteVariations.
            return corr_SatelliteVariations(variation, &nadir, &azimuth, 1, file, satellite, epoch,
                                            selector);
        });
}

extern "C" GNSSANT_API int ANT_CALL ant_GetSatelliteVariations(
    double *variations, const double *nadirs, const double *azimuths, int32_t count,
    const char *file, const char *satellite, double epoch, const char *frequency) {
    CorrFrequencySelector selector;
    // The pointer list names neither azimuths nor file; both go on to corr_SatelliteVariations as
    // the caller gave them.
    return api_Run(
        {ANT_E_CALIBRATION, {variations, nadirs, satellite, frequency}, ApiState::Initialised},
        [&] {
            // This must precede the clearing, which takes count as its length. With -1 the output
            // is left untouched; 0 is accepted.
            if (count < 0) return ANT_E_ARGUMENT;
            api_ClearArray(variations, count);
            return Prepare(epoch, frequency, selector);
        },
        [&] {
            return corr_SatelliteVariations(variations, nadirs, azimuths, count, file, satellite,
                                            epoch, selector);
        });
}

// The buffer must hold LIB_PATH_SIZE characters, since that is the size given to
// db_SatelliteFileName whatever the caller allocated.
extern "C" GNSSANT_API int ANT_CALL ant_GetSatelliteFile(char *file) {
    return api_Run(
        {ANT_E_STATE, {file}, ApiState::InitialisedFresh},
        [&] {
            // Ending the string at its first character makes it empty before the lookup, so
            // earlier text in the buffer is not mistaken for a result.
            file[0] = '\0';
            return ANT_OK;
        },
        [&] { return db_SatelliteFileName(file, LIB_PATH_SIZE, nullptr); });
}

extern "C" GNSSANT_API int ANT_CALL ant_SetSatelliteFile(const char *file) {
    // The name is checked in the preparation, outside the edit, so db_RunEdit wraps only the
    // change itself.
    return api_Run(
        {ANT_E_STATE, {file}, ApiState::Ready}, [&] { return db_CheckSatelliteFileName(file); },
        [&] { return db_RunEdit([&] { return db_SetSatelliteFile(file); }); });
}
