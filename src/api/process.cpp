// The process attach and detach.
//
// The teardown releases everything explicitly, in one order, because the
// library's state is made of plain records and pointers only: no object of
// static storage duration with a destructor of its own, so the order in which
// a C++ runtime destroys static objects never matters. At the process exit the
// library frees nothing and only closes its log file (see process_events.h).
#include "api/process.h"

#include "antex/record_map.h"
#include "database/attributes.h"
#include "database/lifecycle.h"
#include "diagnostics/log.h"
#include "diagnostics/strings.h"
#include "diagnostics/trace.h"
#include "gnssant.h"
#include "platform/platform.h"
#include "profile/profile.h"
#include "state/library.h"
#include "util/path.h"
#include "util/text.h"
#include "util/trace_sink.h"

namespace {

const char kDatabaseName[] = "antenna.ini";
const char kLogFileVariable[] = "GNSSANT_LOG_FILE";

void *g_deferredModule = nullptr;

// The database beside the loaded module.
void DatabaseBesideModule(char *path, size_t size) {
    path[0] = '\0';
    char module[LIB_PATH_SIZE];
    if (plat_ModulePath(module, sizeof module) != 0) return;
    ut_FileNamePart(module)[0] = '\0';
    if (ut_Format(path, size, "%s%s", module, kDatabaseName) != 0) path[0] = '\0';
}

}  // namespace

bool g_apiAttachPending = false;

void api_ProcessAttach(void *module) {
    vs_RegisterInstance(module);
    ut_SetTraceSink(ut_TraceError);  // the helpers below the diagnostics trace through it
    // A host's user may name a log file for the error trace.
    const char *logFile = plat_GetEnv(kLogFileVariable);
    if (logFile != nullptr && logFile[0] != '\0') ut_SetLogFile(logFile);
    char path[LIB_PATH_SIZE];
    plat_ResolveMainDatabase(path, sizeof path);
    if (!ut_Exists(path)) DatabaseBesideModule(path, sizeof path);
    ut_CopyText(g_lib.databasePath[0], LIB_PATH_SIZE, path);
    state_MakeCurrent(0);
    ant_Initialize(nullptr);
}

void api_DeferAttach(void *module) {
    g_deferredModule = module;
    g_apiAttachPending = true;
}

void api_RunPendingAttach() {
    if (!g_apiAttachPending) return;
    g_apiAttachPending = false;  // before the attach: it calls ant_Initialize
    api_ProcessAttach(g_deferredModule);
}

void api_ProcessDetach() {
    g_apiAttachPending = false;
    db_Uninitialize();  // the indexes, the phase table cache, the ANTEX indexes
    db_ReleaseAttributeCursors();
    prof_ReleaseCache();  // every held database file
    plat_StopWatching();
    ut_ResetLog();  // flushes and closes the log file
    vs_ReleaseStrings();
    tAntexRecordMap::Release();
    ut_SetTraceSink(nullptr);
}

void api_ProcessExit() {
    g_apiAttachPending = false;
    ut_CloseLog();
}
