// Lookups by type code, CharCode, DCID and RINEX name.
#include "database/lookups.h"
#include "api/api_guard.h"

// Translates between the identifiers of an antenna: type number, code, DCID and RINEX name. Each
// function is one guarded call into the database layer, asking for the ReadyFresh state, with text
// results written to a buffer the caller owns.
extern "C" GNSSANT_API int ANT_CALL ant_GetNameByType(int16_t type, char *name) {
    return api_Run({ANT_E_STATE, {name}, ApiState::ReadyFresh},
                   [&] { return db_NameByType(type, name); });
}

// There is no output pointer: the answer comes back in the return value, which is also where a
// failure status would appear.
extern "C" GNSSANT_API int ANT_CALL ant_GetTypeByCode(const char *code) {
    return api_Run({ANT_E_STATE, {code}, ApiState::ReadyFresh},
                   [&] { return db_TypeByCode(code); });
}

extern "C" GNSSANT_API int ANT_CALL ant_MapTypeAlias(int16_t *type, int16_t *dcid,
                                                     int16_t direction) {
    // Both pointers are guarded whichever direction is asked for, so the caller must supply
    // storage for type and dcid every time.
    return api_Run({ANT_E_STATE, {type, dcid}, ApiState::ReadyFresh},
                   [&] { return db_MapTypeAlias(type, dcid, direction); });
}

extern "C" GNSSANT_API int ANT_CALL ant_GetDescriptor(const char *group, int32_t kind,
                                                      AntNextEntry *entry) {
    // The guard covers entry alone; group is handed on as given, null included.
    return api_Run({ANT_E_STATE, {entry}, ApiState::ReadyFresh},
                   [&] { return db_GetDescriptor(group, kind, entry); });
}

extern "C" GNSSANT_API int ANT_CALL ant_GetAntennaByRinexName(const char *rinexName, char *name) {
    return api_Run({ANT_E_STATE, {rinexName, name}, ApiState::ReadyFresh},
                   [&] { return db_NameByRinexName(rinexName, name); });
}

extern "C" GNSSANT_API int ANT_CALL ant_GetCodeByRinexName(const char *rinexName, char *code) {
    return api_Run({ANT_E_STATE, {rinexName, code}, ApiState::ReadyFresh},
                   [&] { return db_CodeByRinexName(rinexName, code); });
}
