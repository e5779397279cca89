// The library state, its lifecycle, the current database and the process
// attach and detach.
#include <cstring>

#include "antex/record_map.h"
#include "corrections/antex_index.h"
#include "database/attributes.h"
#include "frame/api_guard.h"
#include "frame/keyed_table.h"
#include "frame/library.h"
#include "frame/log.h"
#include "frame/scan.h"
#include "frame/strings.h"
#include "gnssant.h"
#include "platform/platform.h"
#include "profile/profile.h"
#include "util/path.h"

LibraryState g_lib;

namespace {

const uint32_t kBuckets = 53;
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
    int written = snprintf(path, size, "%s%s%s", absolute,
                           needsSeparator ? separator : "", kDatabaseName);
    if (written < 0 || static_cast<size_t>(written) >= size) {
        path[0] = '\0';
        return false;
    }
    return true;
}

// The database beside the loaded module.
void DatabaseBesideModule(char *path, size_t size) {
    path[0] = '\0';
    char module[LIB_PATH_SIZE];
    if (plat_ModulePath(module, sizeof module) != 0) return;
    ut_FileNamePart(module)[0] = '\0';
    int written = snprintf(path, size, "%s%s", module, kDatabaseName);
    if (written < 0 || static_cast<size_t>(written) >= size) path[0] = '\0';
}

void DestroyTable(KeyedTable *&table) {
    ktab_Destroy(table);
    table = nullptr;
}

void DestroyTables() {
    DestroyTable(g_lib.typeIndex);
    DestroyTable(g_lib.codeIndex);
    DestroyTable(g_lib.rinexIndex);
    DestroyTable(g_lib.dcidIndex);
    DestroyTable(g_lib.phaseCache);
    // The antenna indexes of calibration files go with the phase table cache.
    corr_DropAntexIndexes();
    DestroyTable(g_lib.antennaOrigin);
    DestroyTable(g_lib.groupOrigin);
}

bool CreateTables() {
    g_lib.codeIndex = ktab_Create(kBuckets, KTAB_TEXT);
    g_lib.rinexIndex = ktab_Create(kBuckets, KTAB_TEXT);
    g_lib.typeIndex = ktab_Create(kBuckets, KTAB_INTEGER);
    g_lib.dcidIndex = ktab_Create(kBuckets, KTAB_INTEGER);
    g_lib.phaseCache = ktab_Create(kBuckets, KTAB_TEXT);
    g_lib.antennaOrigin = ktab_Create(kBuckets, KTAB_TEXT);
    g_lib.groupOrigin = ktab_Create(kBuckets, KTAB_TEXT);
    return g_lib.codeIndex != nullptr && g_lib.rinexIndex != nullptr &&
           g_lib.typeIndex != nullptr && g_lib.dcidIndex != nullptr &&
           g_lib.phaseCache != nullptr && g_lib.antennaOrigin != nullptr &&
           g_lib.groupOrigin != nullptr;
}

void MakeCurrent(int index) {
    snprintf(g_lib.currentDatabase, LIB_PATH_SIZE, "%s", g_lib.databasePath[index]);
}

// The custom database counts when its path names more than the bare file
// name and a file exists there.
void FindCustomDatabase() {
    char *custom = g_lib.databasePath[1];
    plat_ResolveCustomDatabase(custom, LIB_PATH_SIZE);
    if (strlen(custom) > strlen(kDatabaseName) && ut_Exists(custom)) g_lib.databaseCount = 2;
}

void Uninitialize() {
    DestroyTables();
    memset(g_lib.activeSetName, 0, sizeof g_lib.activeSetName);
    g_lib.setCount = 0;
    g_lib.activeSetFound = 0;
    g_lib.databaseCount = 1;
    g_lib.state = LIB_NOT_INITIALISED;
}

// Creates the tables and fills them from the databases (state 1 meanwhile).
// False when a table or an insertion ran out of memory.
bool BuildIndexes() {
    g_lib.state = LIB_INITIALISING;
    if (!CreateTables() || frame_ScanDatabases() != 0) return false;
    frame_NoteSaved();
    g_lib.state = LIB_READY;
    return true;
}

int Initialize(const char *folder) {
    Uninitialize();
    char *mainDatabase = g_lib.databasePath[0];
    if (folder != nullptr && !DatabaseInFolder(folder, mainDatabase, LIB_PATH_SIZE)) return -1;
    if (!ut_Exists(mainDatabase)) return -1;
    g_lib.state = LIB_INITIALISING;
    MakeCurrent(0);

    if (g_lib.customEnabled) FindCustomDatabase();

    if (!BuildIndexes()) {
        Uninitialize();
        UT_TRACE();
        return -1;
    }
    MakeCurrent(0);
    return 0;
}

}  // namespace

int frame_Rescan() {
    char current[LIB_PATH_SIZE];
    snprintf(current, sizeof current, "%s", g_lib.currentDatabase);
    // The active set is the one chosen at initialisation or since.
    char activeSet[sizeof g_lib.activeSetName];
    memcpy(activeSet, g_lib.activeSetName, sizeof activeSet);
    int32_t activeFound = g_lib.activeSetFound;
    DestroyTables();
    g_lib.setCount = 0;
    g_lib.activeSetFound = 0;
    if (!BuildIndexes()) {
        Uninitialize();
        UT_TRACE();
        return -1;
    }
    memcpy(g_lib.activeSetName, activeSet, sizeof activeSet);
    g_lib.activeSetFound = activeFound;
    snprintf(g_lib.currentDatabase, LIB_PATH_SIZE, "%s", current);
    return 0;
}

void frame_NoteSaved() {
    for (int index = 0; index < 2; ++index) {
        g_lib.scanned[index] = index < g_lib.databaseCount
                                   ? prof_HeldIdentity(g_lib.databasePath[index])
                                   : plat_FileIdentity{};
    }
}

int SelectAntennaDatabase(const char *antenna) {
    if (g_lib.state != LIB_READY) return -1;
    if (frame_Refresh(false) != 0) return -1;
    int32_t index = 0;
    if (antenna == nullptr) {
        UT_TRACE();
    } else if (ktab_Lookup(g_lib.antennaOrigin, antenna, &index) == nullptr ||
               index < 0 || index >= g_lib.databaseCount) {
        index = 0;
    }
    MakeCurrent(index);
    return index;
}

void frame_ProcessAttach(void *module) {
    vs_RegisterInstance(module);
    char path[LIB_PATH_SIZE];
    plat_ResolveMainDatabase(path, sizeof path);
    if (!ut_Exists(path)) DatabaseBesideModule(path, sizeof path);
    snprintf(g_lib.databasePath[0], LIB_PATH_SIZE, "%s", path);
    MakeCurrent(0);
    ant_Initialize(nullptr);
}

bool g_frameAttachPending = false;

namespace {
void *g_deferredModule = nullptr;
}

void frame_DeferAttach(void *module) {
    g_deferredModule = module;
    g_frameAttachPending = true;
}

void frame_RunPendingAttach() {
    if (!g_frameAttachPending) return;
    g_frameAttachPending = false;   // before the attach: it calls ant_Initialize
    frame_ProcessAttach(g_deferredModule);
}

// The teardown. The library's state is made of plain records and pointers
// only: no object of static storage duration with a destructor of its own, so
// the order in which a C++ runtime destroys static objects never matters, and
// everything below is released here, explicitly, in this order.
void frame_ProcessDetach() {
    g_frameAttachPending = false;
    Uninitialize();                // the indexes and the phase table cache
    corr_ReleaseAntexIndexes();
    db_ReleaseAttributeCursors();
    prof_ReleaseCache();           // every held database file
    plat_StopWatching();
    ut_ResetLog();                 // flushes and closes the log file
    vs_ReleaseStrings();
    tAntexRecordMap::Release();
}

void frame_ProcessExit() {
    g_frameAttachPending = false;
    ut_CloseLog();
}

extern "C" GNSSANT_API int ANT_CALL ant_Initialize(const char *folder) {
    int result = ant_Guard(-1, [&] { return Initialize(folder); });
    // Nothing half built survives a failure, also not one that threw.
    if (result != 0) ant_GuardVoid([] { Uninitialize(); });
    return result;
}

extern "C" GNSSANT_API void ANT_CALL ant_Uninitialize(void) {
    ant_GuardVoid([] { Uninitialize(); });
}

extern "C" GNSSANT_API int ANT_CALL ant_IsInitialized(void) {
    return ant_Guard(0, [] { return g_lib.state == LIB_READY ? 1 : 0; });
}

extern "C" GNSSANT_API void ANT_CALL ant_EnableCustomINI(int enable) {
    ant_GuardVoid([&] { g_lib.customEnabled = enable; });
}

extern "C" GNSSANT_API int ANT_CALL ant_IsCustomINIEnabled(void) {
    return ant_Guard(0, [] { return static_cast<int>(g_lib.customEnabled); });
}
