// Phase tables and calibration models.
#include "corrections/phase_tables.h"
#include "api/api_guard.h"
#include "database/database_info.h"

// Loads and checks phase tables, and selects, reports and verifies the calibration model. Each
// function is a single guarded call in the Ready state. Failures of the table and verification
// calls are guarded with ANT_E_CALIBRATION, those of the model setting with ANT_E_STATE.
extern "C" GNSSANT_API int ANT_CALL ant_ReadPhaseTable(const char *antenna, AntPhaseTable *table) {
    return api_Run({ANT_E_CALIBRATION, {antenna, table}, ApiState::Ready},
                   [&] { return corr_LoadPhaseTable(antenna, table); });
}

extern "C" GNSSANT_API int ANT_CALL ant_CheckAntennaPhaseTable(const char *antenna) {
    return api_Run({ANT_E_CALIBRATION, {antenna}, ApiState::Ready},
                   [&] { return corr_CheckPhaseTable(antenna); });
}

extern "C" GNSSANT_API int ANT_CALL ant_CheckAntennaPhaseTableByType(int16_t type) {
    // The empty braces mean there is no pointer to check, since the type comes by value; they are
    // still needed to reach the state that follows them.
    return api_Run({ANT_E_CALIBRATION, {}, ApiState::Ready},
                   [&] { return corr_CheckPhaseTableByType(type); });
}

extern "C" GNSSANT_API int ANT_CALL ant_SetAntennaModel(const char *model) {
    return api_Run({ANT_E_STATE, {model}, ApiState::Ready},
                   [&] { return corr_SelectPhaseModel(model); });
}

extern "C" GNSSANT_API int ANT_CALL ant_GetAntennaModel(char *model) {
    // The limit of 21 is fixed here and the signature has no size, so the caller's buffer must
    // hold at least 21 characters.
    return api_Run({ANT_E_STATE, {model}, ApiState::Ready},
                   [&] { return db_ActiveSetModel(model, 21); });
}

extern "C" GNSSANT_API int ANT_CALL ant_VerifyAntennaPhaseModelByName(const char *antenna) {
    return api_Run({ANT_E_CALIBRATION, {antenna}, ApiState::Ready},
                   [&] { return corr_VerifyPhaseModel(antenna); });
}

extern "C" GNSSANT_API int ANT_CALL ant_VerifyAntennaPhaseModelByType(int16_t type) {
    return api_Run({ANT_E_CALIBRATION, {}, ApiState::Ready},
                   [&] { return corr_VerifyPhaseModelByType(type); });
}

extern "C" GNSSANT_API int ANT_CALL ant_VerifyAntennaPhaseModelByCode(const char *code) {
    // The one call in this file that passes ApiOrder::StateFirst; its siblings leave the order at
    // the default. Dropping it could change which error a caller sees when both the state and the
    // code are bad.
    return api_Run({ANT_E_CALIBRATION, {code}, ApiState::Ready, ApiOrder::StateFirst},
                   [&] { return corr_VerifyPhaseModelByCode(code); });
}

extern "C" GNSSANT_API int ANT_CALL ant_VerifyAntennaPhaseModelByRINEXName(const char *rinexName) {
    return api_Run({ANT_E_CALIBRATION, {rinexName}, ApiState::Ready},
                   [&] { return corr_VerifyPhaseModelByRinexName(rinexName); });
}
