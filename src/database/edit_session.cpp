// Editing operations as a whole.
#include "database/edit_session.h"

#include <cstring>

#include "database/lifecycle.h"
#include "diagnostics/trace.h"
#include "gnssant.h"
#include "profile/profile.h"
#include "state/library.h"
#include "util/text.h"

namespace {

// What an operation that fails changes back besides the files and indexes.
struct Restore {
    int16_t highestType;
    char currentDatabase[LIB_PATH_SIZE];
};

// Nothing of the operation stays: the files it changed are read again, and
// the indexes are built from them.
void Abandon(const Restore &restore) {
    prof_AbortEdit();
    if (db_Rescan() != 0) return;
    g_lib.highestType = restore.highestType;
    ut_CopyText(g_lib.currentDatabase, LIB_PATH_SIZE, restore.currentDatabase);
}

}  // namespace

int db_RunEdit(const std::function<int()> &body) {
    const char *files[2] = {g_lib.databasePath[0], g_lib.databasePath[1]};
    int count = g_lib.databaseCount < 2 ? 1 : 2;
    // A lock that cannot be had lets the operation run; its save then fails.
    prof_BeginEdit(files, count);
    if (db_Refresh(true) != 0) {
        prof_AbortEdit();
        return ANT_E_STATE;
    }
    Restore restore;
    restore.highestType = g_lib.highestType;
    ut_CopyText(restore.currentDatabase, sizeof restore.currentDatabase, g_lib.currentDatabase);

    int status;
    try {
        status = body();
    } catch (...) {
        Abandon(restore);
        throw;
    }
    if (status == ANT_E_STATE || status == ANT_E_WRITE) {
        Abandon(restore);
        return status;
    }
    if (prof_CommitEdit() != 0) {
        UT_TRACE();
        Abandon(restore);
        return ANT_E_WRITE;
    }
    db_NoteSaved();
    return status;
}
