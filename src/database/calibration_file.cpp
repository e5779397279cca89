/*
 * Tests the disk to turn a calibration file name into a path, then opens that path; the current
 * database in g_lib decides the fallback folder.
 */
#include "database/calibration_file.h"

#include "diagnostics/trace.h"
#include "platform/platform.h"
#include "state/library.h"
#include "util/path.h"

int db_ResolveCalibrationPath(const char *name, char *path, size_t size) {
    if (name == nullptr || path == nullptr || size == 0) {
        UT_TRACE();
        return -1;
    }
    plat_ResolveCalibrationFile(name, path, size);
    if (ut_Exists(path)) return 0;
    char folder[LIB_PATH_SIZE];
    ut_FolderOf(g_lib.currentDatabase, folder);
    // This second path is not tested for existence, so a missing file shows only when opening it
    // fails.
    return ut_JoinPath(path, size, folder, name);
}

FILE *OpenCalibrationFile(const char *name, const char *mode) {
    if (name == nullptr || mode == nullptr) {
        UT_TRACE();
        return nullptr;
    }
    char path[LIB_PATH_SIZE];
    if (db_ResolveCalibrationPath(name, path, sizeof path) != 0) return nullptr;
    return plat_OpenText(path, mode);
}
