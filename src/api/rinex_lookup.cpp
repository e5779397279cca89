// Extensions: finding an antenna from RINEX text.
#include "api/api_guard.h"
#include "database/rinex_text.h"

// The caller's match carries data between both steps: the first fills it from the text, the second
// searches with it alone.
extern "C" GNSSANT_API int ANT_CALL ant_FindAntennaByRinexText(const char *text,
                                                               AntRinexMatch *match) {
    const ApiSite site = API_SITE;
    // Any reading result but ANT_OK goes through api_BadArgument.
    return api_Run(
        {ANT_E_STATE, {text, match}, ApiState::ReadyFresh},
        [&] { return db_ReadRinexText(text, match) == ANT_OK ? ANT_OK : api_BadArgument(site); },
        [&] { return db_FindByRinexName(match); }, site);
}
