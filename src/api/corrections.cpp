// Phase-centre offsets and variations.
#include "api/api_guard.h"
#include "corrections/phase_corrections.h"

// Gives the phase-centre offset (three doubles) or the phase correction (one double) of an antenna
// at a frequency, with the antenna chosen by name, type number or code. Each call hands api_Run a
// failure status, the pointers to check and the required state, then a preparation and the work
// itself. The preparation clears the output or checks the frequency, and the work calls the
// matching corrections routine, which writes through the caller's pointer.
extern "C" GNSSANT_API int ANT_CALL ant_GetPhaseNominalNEUOffsetByName(double *neu,
                                                                       const char *antenna,
                                                                       int8_t frequency) {
    return api_Run(
        {ANT_E_CALIBRATION, {neu, antenna}, ApiState::Ready},
        [&] {
            // Cleared before the frequency check, so a refused frequency leaves cleared values in
            // neu and not whatever the caller had there. The caller's array must hold at least 3
            // doubles.
            api_ClearArray(neu, 3);
            return corr_CheckFrequency(frequency);
        },
        [&] { return corr_NominalOffset(neu, antenna, frequency); });
}

// The type is passed by value, so neu is the one pointer to guard. Unlike the by-name form, the
// preparation does not check the frequency; it goes unchecked to corr_NominalOffsetByType.
extern "C" GNSSANT_API int ANT_CALL ant_GetPhaseNominalNEUOffsetByType(double *neu, int16_t type,
                                                                       int8_t frequency) {
    return api_Run(
        {ANT_E_CALIBRATION, {neu}, ApiState::Ready}, [&] { return api_ClearArray(neu, 3); },
        [&] { return corr_NominalOffsetByType(neu, type, frequency); });
}

extern "C" GNSSANT_API int ANT_CALL ant_GetPhaseNominalNEUOffsetByCode(double *neu,
                                                                       const char *code,
                                                                       int8_t frequency) {
    // Both neu and code are listed for the guard, while the preparation touches neu alone and
    // leaves code and frequency to the work.
    return api_Run(
        {ANT_E_CALIBRATION, {neu, code}, ApiState::Ready}, [&] { return api_ClearArray(neu, 3); },
        [&] { return corr_NominalOffsetByCode(neu, code, frequency); });
}

extern "C" GNSSANT_API int ANT_CALL ant_GetPhaseCorrectionByName(double *correction,
                                                                 double elevation, double azimuth,
                                                                 const char *antenna,
                                                                 int8_t frequency) {
    // The preparation here checks the frequency and does not clear the output, so a frequency
    // refused at this step leaves *correction untouched by it. The by-type and by-code forms do
    // the reverse: they clear first and leave the frequency to the work.
    return api_Run(
        {ANT_E_CALIBRATION, {correction, antenna}, ApiState::Ready},
        [&] { return corr_CheckFrequency(frequency); },
        [&] { return corr_Correction(correction, elevation, azimuth, antenna, frequency); });
}

extern "C" GNSSANT_API int ANT_CALL ant_GetPhaseCorrectionByType(double *correction,
                                                                 double elevation, double azimuth,
                                                                 int16_t type, int8_t frequency) {
    // One double is cleared through api_Clear, where the offset functions clear three with
    // api_ClearArray.
    return api_Run(
        {ANT_E_CALIBRATION, {correction}, ApiState::Ready}, [&] { return api_Clear(correction); },
        [&] { return corr_CorrectionByType(correction, elevation, azimuth, type, frequency); });
}

extern "C" GNSSANT_API int ANT_CALL ant_GetPhaseCorrectionByCode(double *correction,
                                                                 double elevation, double azimuth,
                                                                 const char *code,
                                                                 int8_t frequency) {
    return api_Run(
        {ANT_E_CALIBRATION, {correction, code}, ApiState::Ready},
        [&] { return api_Clear(correction); },
        [&] { return corr_CorrectionByCode(correction, elevation, azimuth, code, frequency); });
}
