// Editing groups, antennas, group entries and measurement methods.
#include "api/api_guard.h"
#include "database/antenna_edit.h"
#include "database/edit_session.h"
#include "database/edit_text.h"
#include "database/group_edit.h"
#include "database/method_edit.h"

namespace {

// The preparation of an edit: ANT_OK when every text can be written as it is
// and `valid` holds, else ANT_E_ARGUMENT traced at the exported function.
int CheckTexts(const ApiSite &site, std::initializer_list<const char *> texts, bool valid = true) {
    // Stops at the first text with a line break, so one call traces at most one bad argument. An
    // empty list skips the loop and leaves the answer to valid alone.
    for (const char *text : texts)
        if (db_HasLineBreak(text)) return api_BadArgument(site);
    // The caller computes valid before this function is entered, so its check has already run even
    // when a text is refused above. A bad text and a false valid give the same result.
    return valid ? ANT_OK : api_BadArgument(site);
}

}  // namespace

extern "C" GNSSANT_API int ANT_CALL ant_CreateAntennaGroup(const char *group) {
    // Taken outside the lambdas and passed both to CheckTexts and to api_Run, so that an error is
    // traced to this exported function and not to the helper. The other edits in this file follow
    // the same pattern.
    const ApiSite site = API_SITE;
    // The name is judged in the preparation, before db_RunEdit is entered, so a refused name
    // starts no edit.
    return api_Run(
        {ANT_E_STATE, {group}, ApiState::Ready},
        [&] { return CheckTexts(site, {}, db_IsNewGroupName(group)); },
        [&] { return db_RunEdit([&] { return db_CreateAntennaGroup(group); }); }, site);
}

extern "C" GNSSANT_API int ANT_CALL ant_DeleteAntennaGroup(const char *group) {
    const ApiSite site = API_SITE;
    // A deletion checks just that the name can be written as text. Whether the group exists is
    // left to db_DeleteAntennaGroup inside the edit.
    return api_Run(
        {ANT_E_STATE, {group}, ApiState::Ready}, [&] { return CheckTexts(site, {group}); },
        [&] { return db_RunEdit([&] { return db_DeleteAntennaGroup(group); }); }, site);
}

extern "C" GNSSANT_API int ANT_CALL ant_CreateAntenna(const char *antenna) {
    const ApiSite site = API_SITE;
    // Two conditions must hold: the name has no line break and db_IsNewAntennaName accepts it.
    // Failing either gives the same argument error.
    return api_Run(
        {ANT_E_STATE, {antenna}, ApiState::Ready},
        [&] { return CheckTexts(site, {antenna}, db_IsNewAntennaName(antenna)); },
        [&] { return db_RunEdit([&] { return db_CreateAntenna(antenna); }); }, site);
}

extern "C" GNSSANT_API int ANT_CALL ant_DeleteAntenna(const char *antenna) {
    const ApiSite site = API_SITE;
    return api_Run(
        {ANT_E_STATE, {antenna}, ApiState::Ready}, [&] { return CheckTexts(site, {antenna}); },
        [&] { return db_RunEdit([&] { return db_DeleteAntenna(antenna); }); }, site);
}

extern "C" GNSSANT_API int ANT_CALL ant_UpdateGroupEntry(const char *group,
                                                         const AntNextEntry *entry) {
    const ApiSite site = API_SITE;
    // The entry is checked as a whole by db_CheckGroupEntry, and any status other than ANT_OK from
    // it becomes a plain argument error. The group name is the one text tested directly here.
    return api_Run(
        {ANT_E_STATE, {group, entry}, ApiState::Ready},
        [&] { return CheckTexts(site, {group}, db_CheckGroupEntry(entry) == ANT_OK); },
        [&] { return db_RunEdit([&] { return db_UpdateGroupEntry(group, entry, true); }); }, site);
}

extern "C" GNSSANT_API int ANT_CALL ant_RemoveAntennaFromGroup(const char *group,
                                                               const char *antenna) {
    const ApiSite site = API_SITE;
    return api_Run(
        {ANT_E_STATE, {group, antenna}, ApiState::Ready},
        [&] {
            // Both names are tested in the order given, so with two bad names the group is the one
            // that stops the loop.
            return CheckTexts(site, {group, antenna});
        },
        [&] { return db_RunEdit([&] { return db_RemoveAntennaFromGroup(group, antenna); }); },
        site);
}

extern "C" GNSSANT_API int ANT_CALL ant_CreateMethod(const char *antenna, const AntMethod *method) {
    const ApiSite site = API_SITE;
    // The method is validated before the edit starts, so a malformed one is reported as
    // ANT_E_ARGUMENT and not with the status db_CheckMethodValue returned.
    return api_Run(
        {ANT_E_STATE, {antenna, method}, ApiState::Ready},
        [&] { return CheckTexts(site, {antenna}, db_CheckMethodValue(method) == ANT_OK); },
        [&] { return db_RunEdit([&] { return db_CreateMethod(antenna, method); }); }, site);
}

extern "C" GNSSANT_API int ANT_CALL ant_SetAntennaMethod(const char *antenna, int16_t number,
                                                         const AntMethod *method) {
    const ApiSite site = API_SITE;
    // The preparation covers the antenna name and the method's contents, not number, which goes
    // unchecked to db_SetAntennaMethod.
    return api_Run(
        {ANT_E_STATE, {antenna, method}, ApiState::Ready},
        [&] { return CheckTexts(site, {antenna}, db_CheckMethodValue(method) == ANT_OK); },
        [&] { return db_RunEdit([&] { return db_SetAntennaMethod(antenna, number, method); }); },
        site);
}

extern "C" GNSSANT_API int ANT_CALL ant_DeleteMethod(const char *antenna, int16_t number) {
    const ApiSite site = API_SITE;
    return api_Run(
        {ANT_E_STATE, {antenna}, ApiState::Ready}, [&] { return CheckTexts(site, {antenna}); },
        [&] { return db_RunEdit([&] { return db_DeleteMethod(antenna, number); }); }, site);
}

// A query, not an edit: it asks for ReadyFresh where the edits ask for Ready, and it runs without
// db_RunEdit or a text check.
extern "C" GNSSANT_API int ANT_CALL ant_CheckMethod(const char *antenna, int16_t number) {
    return api_Run({ANT_E_STATE, {antenna}, ApiState::ReadyFresh},
                   [&] { return db_CheckMethod(antenna, number); });
}
