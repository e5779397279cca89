// Measurement methods and height reduction.
#include "corrections/heights.h"
#include "api/api_guard.h"
#include "database/methods.h"

// Reads an antenna's measurement method and converts antenna heights between measured and
// corrected values. The lookup by antenna and number fills a caller-owned AntMethod, which can
// then be passed to ant_Correct or ant_Uncorrect. The other height functions take an antenna and a
// method number and leave finding the method to the corrections layer.
extern "C" GNSSANT_API int ANT_CALL ant_GetAntennaMethod(const char *antenna, int16_t number,
                                                         AntMethod *method) {
    return api_Run(
        {ANT_E_STATE, {antenna, method}, ApiState::Initialised},
        [&] {
            // Cleared first, so a lookup that fails does not leave an earlier method in the
            // caller's struct.
            db_ClearMethod(method);
            return ANT_OK;
        },
        [&] { return db_GetAntennaMethod(antenna, number, method); });
}

extern "C" GNSSANT_API int ANT_CALL ant_CorrectAntHeightByName(double measured, double *corrected,
                                                               const char *antenna,
                                                               int16_t method) {
    // The result goes out through corrected and the return value carries the status, so the caller
    // must check the status before using the height.
    return api_Run({ANT_E_STATE, {corrected, antenna}, ApiState::Initialised},
                   [&] { return corr_CorrectHeightByName(measured, corrected, antenna, method); });
}

extern "C" GNSSANT_API int ANT_CALL ant_CorrectAntHeightByType(double measured, double *corrected,
                                                               int16_t type, int16_t method) {
    // The method number is passed on as given, with no range check at this level.
    return api_Run({ANT_E_STATE, {corrected}, ApiState::Initialised},
                   [&] { return corr_CorrectHeightByType(measured, corrected, type, method); });
}

extern "C" GNSSANT_API int ANT_CALL ant_CorrectAntHeightByCode(double measured, double *corrected,
                                                               const char *code, int16_t method) {
    return api_Run({ANT_E_STATE, {corrected, code}, ApiState::Initialised},
                   [&] { return corr_CorrectHeightByCode(measured, corrected, code, method); });
}

// Takes the method itself, so no antenna is looked up and the guard names no ApiState. The lambda
// dereferences method, which is why that pointer has to be in the guard list.
extern "C" GNSSANT_API int ANT_CALL ant_Correct(double measured, double *corrected,
                                                const AntMethod *method) {
    return api_Run({ANT_E_STATE, {corrected, method}},
                   [&] { return corr_ReduceHeight(measured, *method, false, corrected); });
}

// The opposite direction to ant_Correct with the same kind of method: corrected comes in by value
// and measured is written through the pointer.
extern "C" GNSSANT_API int ANT_CALL ant_Uncorrect(double corrected, double *measured,
                                                  const AntMethod *method) {
    return api_Run({ANT_E_STATE, {measured, method}},
                   [&] { return corr_UnreduceHeight(corrected, *method, measured); });
}
