// Initialisation, the current database and the indexes' rebuilding.
#include "database/lifecycle.h"

#include <cstring>

#include "database/edit_session.h"
#include "database/scan.h"
#include "diagnostics/trace.h"
#include "gnssant.h"
#include "platform/platform.h"
#include "profile/profile.h"
#include "state/keyed_table.h"
#include "state/library.h"
#include "util/path.h"
#include "util/text.h"

namespace {

const char kDatabaseName[] = "antenna.ini";

// Folder (made absolute) + separator when needed + "antenna.ini" into `path`.
// False, with the empty text, when it does not fit.
bool DatabaseInFolder(const char *folder, char *path, size_t size) {
    path[0] = '\0';
    char absolute[LIB_PATH_SIZE];
    if (plat_MakeAbsolute(folder, absolute, sizeof absolute) != 0) return false;
    size_t length = strlen(absolute);
    char last = length > 0 ? absolute[length - 1] : '\0';
    // The absolute path names its drive with a folder, so a colon at its end
    // is part of a name.
    bool needsSeparator = !ut_IsSeparator(last);
    const char separator[2] = {plat_Separator(), '\0'};
    if (ut_Format(path, size, "%s%s%s", absolute, needsSeparator ? separator : "", kDatabaseName) !=
        0) {
        path[0] = '\0';
        return false;
    }
    return true;
}

// The custom database counts when its path names more than the bare file
// name and a file exists there.
void FindCustomDatabase() {
    char *custom = g_lib.databasePath[1];
    plat_ResolveCustomDatabase(custom, LIB_PATH_SIZE);
    if (strlen(custom) > strlen(kDatabaseName) && ut_Exists(custom)) g_lib.databaseCount = 2;
}

// Creates the tables and fills them from the databases (state 1 meanwhile).
// False when a table or an insertion ran out of memory.
bool BuildIndexes() {
    g_lib.state = LIB_INITIALISING;
    if (!state_CreateIndexes() || db_ScanDatabases() != ANT_OK) return false;
    db_NoteSaved();
    g_lib.state = LIB_READY;
    return true;
}

}  // namespace

int db_Initialize(const char *folder) {
    db_Uninitialize();
    char *mainDatabase = g_lib.databasePath[0];
    if (folder != nullptr && !DatabaseInFolder(folder, mainDatabase, LIB_PATH_SIZE))
        return ANT_E_STATE;
    if (!ut_Exists(mainDatabase)) return ANT_E_STATE;
    g_lib.state = LIB_INITIALISING;
    state_MakeCurrent(0);

    if (g_lib.customEnabled) FindCustomDatabase();

    if (!BuildIndexes()) {
        db_Uninitialize();
        UT_TRACE();
        return ANT_E_STATE;
    }
    state_MakeCurrent(0);
    return ANT_OK;
}

void db_Uninitialize() {
    // An open editing operation goes unsaved with the state it was made on.
    db_DropOperation();
    state_Reset();
    // Nothing keeps a folder open while the library is not initialised: the
    // held files are compared at their next use.
    if (plat_WatchKeepsFoldersOpen()) prof_ReleaseWatches();
}

int db_Rescan() {
    char current[LIB_PATH_SIZE];
    ut_CopyText(current, sizeof current, g_lib.currentDatabase);
    // The active set is the one chosen at initialisation or since.
    char activeSet[sizeof g_lib.activeSetName];
    memcpy(activeSet, g_lib.activeSetName, sizeof activeSet);
    int32_t activeFound = g_lib.activeSetFound;
    state_DestroyIndexes();
    g_lib.setCount = 0;
    g_lib.activeSetFound = 0;
    if (!BuildIndexes()) {
        db_Uninitialize();
        UT_TRACE();
        return ANT_E_STATE;
    }
    memcpy(g_lib.activeSetName, activeSet, sizeof activeSet);
    g_lib.activeSetFound = activeFound;
    ut_CopyText(g_lib.currentDatabase, LIB_PATH_SIZE, current);
    return ANT_OK;
}

void db_NoteSaved() {
    for (int index = 0; index < 2; ++index) {
        g_lib.scanned[index] = index < g_lib.databaseCount
                                   ? prof_HeldIdentity(g_lib.databasePath[index])
                                   : plat_FileIdentity{};
    }
}

namespace {

// The database of the antenna asked for last, with the stamp of the origin
// table then: a run of calls on one antenna looks it up once.
struct OriginMemo {
    uint64_t stamp;
    int32_t index;
    char antenna[LIB_NAME_SIZE + 1];
};
OriginMemo s_origin = {0, 0, {}};

int32_t OriginOf(const char *antenna) {
    const uint64_t stamp = ktab_Stamp(g_lib.antennaOrigin);
    if (stamp != 0 && stamp == s_origin.stamp && std::strcmp(antenna, s_origin.antenna) == 0)
        return s_origin.index;
    int32_t index = 0;
    if (ktab_Lookup(g_lib.antennaOrigin, antenna, &index) == nullptr || index < 0 ||
        index >= g_lib.databaseCount)
        index = 0;
    if (std::strlen(antenna) < sizeof s_origin.antenna) {
        ut_CopyText(s_origin.antenna, sizeof s_origin.antenna, antenna);
        s_origin.index = index;
        s_origin.stamp = stamp;
    }
    return index;
}

}  // namespace

int SelectAntennaDatabase(const char *antenna) {
    if (g_lib.state != LIB_READY) return -1;
    if (db_Refresh(false) != ANT_OK) return -1;
    int32_t index = 0;
    if (antenna == nullptr)
        UT_TRACE();
    else
        index = OriginOf(antenna);
    state_MakeCurrent(index);
    return index;
}
