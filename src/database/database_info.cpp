// Information about the database files and their read-only state.
#include "database/database_info.h"

#include <cstring>

#include "database/attributes.h"
#include "gnssant.h"
#include "platform/platform.h"
#include "profile/profile.h"
#include "state/library.h"
#include "util/path.h"
#include "util/text.h"

namespace {

// One text key of the AntDatabaseInfo section. The width leaves out the terminator, so a caller's
// buffer needs width + 1 bytes, 11 for Version.
struct InfoRow {
    const char *key;
    const char *defaultText;
    int width;
};

// Attributes 0 to 2 (main database) and 5 to 7 (custom database).
const InfoRow kInfoRows[3] = {
    {"Version", "0.0", 10},
    {"Language", "Unknown", 8},
    {"Comment", "Unknown", 80},
};

// Index in g_lib.sets of the set to deliver next. It moves only after a delivery, so asking again
// at the end gives -3 again.
int32_t g_setCursor = 0;  // attributes 9 and 10; survives re-initialisation

int ReadInfo(int database, int row, char *out) {
    const InfoRow &info = kInfoRows[row];
    // A missing key delivers the row's default text, so the status is 0 either way.
    db_GetString("AntDatabaseInfo", info.key, info.defaultText, out, info.width + 1,
                 g_lib.databasePath[database]);
    return 0;
}

int NextSet(AntPhaseSetInfo *info) {
    // Tested on each call, because the cursor outlives the set list it was started on and may lie
    // beyond a shorter one.
    if (g_setCursor < 0 || g_setCursor >= g_lib.setCount || g_setCursor >= LIB_MAX_SETS)
        return ANT_E_ABSENT;
    const PhaseCorrSet &set = g_lib.sets[g_setCursor];
    // With duplicate names each such set is reported active here, while db_ActiveSetModel takes
    // the first.
    info->active = std::strcmp(set.name, g_lib.activeSetName) == 0 ? 1 : 0;
    ut_CopyText(info->model, sizeof info->model, set.model);
    ut_CopyText(info->name, sizeof info->name, set.name);
    ut_CopyText(info->description, sizeof info->description, set.description);
    ++g_setCursor;
    return 0;
}

}  // namespace

int db_ActiveSetModel(char *model, size_t size) {
    for (int32_t i = 0; i < g_lib.setCount && i < LIB_MAX_SETS; ++i) {
        if (std::strcmp(g_lib.sets[i].name, g_lib.activeSetName) == 0) {
            ut_CopyText(model, size, g_lib.sets[i].model);
            return 0;
        }
    }
    return ANT_E_ABSENT;
}

int db_GetFileAttribute(uint32_t attribute, void *value) {
    char *text = static_cast<char *>(value);
    switch (attribute) {
    case ANT_FILE_ATTR_VERSION:
    case ANT_FILE_ATTR_LANGUAGE:
    case ANT_FILE_ATTR_COMMENT:
        return ReadInfo(0, static_cast<int>(attribute - ANT_FILE_ATTR_VERSION), text);
    case ANT_FILE_ATTR_CUSTOM_VERSION:
    case ANT_FILE_ATTR_CUSTOM_LANGUAGE:
    case ANT_FILE_ATTR_CUSTOM_COMMENT:
        if (g_lib.databaseCount < 2) return ANT_E_ABSENT;
        // The distance from the first number of the group is the row in kInfoRows: attribute 6
        // less 5 gives row 1, Language. The constants must therefore stay consecutive and in row
        // order.
        return ReadInfo(1, static_cast<int>(attribute - ANT_FILE_ATTR_CUSTOM_VERSION), text);
    case ANT_FILE_ATTR_PATH:
        ut_CopyText(text, LIB_PATH_SIZE, g_lib.databasePath[0]);
        return 0;
    case ANT_FILE_ATTR_CUSTOM_PATH:
        ut_CopyText(text, LIB_PATH_SIZE, g_lib.databasePath[1]);
        return 0;
    case ANT_FILE_ATTR_CUSTOM_IN_USE:
        *static_cast<int16_t *>(value) = g_lib.databaseCount >= 2 ? 1 : 0;
        return 0;
    case ANT_FILE_ATTR_FIRST_SET:
        // Reading the first set is a rewind followed by the ordinary step. The cursor is shared by
        // all callers, so a rewind here also restarts a walk that another one has begun.
        g_setCursor = 0;
        return NextSet(static_cast<AntPhaseSetInfo *>(value));
    case ANT_FILE_ATTR_NEXT_SET:
        return NextSet(static_cast<AntPhaseSetInfo *>(value));
    case ANT_FILE_ATTR_ACTIVE_MODEL:
        // Room for 20 characters and the terminator.
        return db_ActiveSetModel(text, 21);
    default:
        return ANT_E_ARGUMENT;
    }
}

int db_CurrentDatabaseReadOnly() {
    // A save writes a new file beside the database and renames it over the
    // old one: a writable file in a folder that refuses this cannot be saved.
    const char *file = g_lib.currentDatabase;
    // Only an answer of exactly 1 from plat_CanReplace counts as replaceable; any other result
    // reports the database as read-only.
    return ut_CanWrite(file, 2) && plat_CanReplace(file) == 1 ? 0 : 1;
}
