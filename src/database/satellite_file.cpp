/*
 * Reads and writes the satellite file key in the section named by the active set's model. The path
 * lookup builds on the name lookup, which also reports the database that held the key, so that the
 * fallback path starts in that database's folder. Reading tries the custom database first, whereas
 * writing goes to the current database alone.
 */
#include "database/satellite_file.h"

#include <cstring>

#include "database/attributes.h"
#include "database/database_info.h"
#include "database/write_key.h"
#include "gnssant.h"
#include "platform/platform.h"
#include "state/library.h"
#include "util/path.h"
#include "util/text.h"

int db_SatelliteFileName(char *name, size_t size, int *database) {
    if (size > 0) name[0] = '\0';
    char model[sizeof g_lib.sets[0].model];
    if (db_ActiveSetModel(model, sizeof model) != 0 || ut_IsBlank(model)) return ANT_E_ABSENT;
    // With two databases d runs 1, 0; with one, just 0. A blank or "none" value in the custom
    // database falls through to the main one.
    for (int d = g_lib.databaseCount > 1 ? 1 : 0; d >= 0; --d) {
        char value[LIB_PATH_SIZE];
        db_GetString(model, kSatelliteFileKey, "none", value, sizeof value, g_lib.databasePath[d]);
        if (std::strcmp(value, "none") == 0 || ut_IsBlank(value)) continue;
        ut_CopyText(name, size, value);
        if (database != nullptr) *database = d;
        return 0;
    }
    return ANT_E_ABSENT;
}

int db_SatelliteFilePath(char *path, size_t size) {
    char name[LIB_PATH_SIZE];
    int database = 0;
    const int status = db_SatelliteFileName(name, sizeof name, &database);
    if (size > 0) path[0] = '\0';
    if (status != 0) return status;
    plat_ResolveCalibrationFile(name, path, size);
    if (ut_Exists(path)) return 0;
    char folder[LIB_PATH_SIZE];
    ut_FolderOf(g_lib.databasePath[database], folder);
    // This path is not tested for an existing file, so 0 here means just that it could be formed.
    return ut_JoinPath(path, size, folder, name) == 0 ? 0 : ANT_E_CALIBRATION;
}

int db_SetSatelliteFile(const char *name) {
    char model[sizeof g_lib.sets[0].model];
    if (db_ActiveSetModel(model, sizeof model) != 0 || ut_IsBlank(model)) return ANT_E_ABSENT;
    const bool remove = ut_IsBlank(name) != 0;
    return db_WriteKey(model, kSatelliteFileKey, remove ? nullptr : name, g_lib.currentDatabase);
}

int db_CheckSatelliteFileName(const char *name) {
    return std::strlen(name) >= LIB_PATH_SIZE || std::strpbrk(name, "\r\n") != nullptr
               ? ANT_E_ARGUMENT
               : 0;
}
