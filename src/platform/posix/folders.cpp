// Where the databases, calibration files and system profiles are looked for,
// driven by the environment.
#include <cstring>

#include "platform/platform.h"

namespace {

const char kDatabaseName[] = "antenna.ini";

// The variable's value when it is set and not empty, else null.
const char *NonEmptyVariable(const char *name) {
    const char *value = plat_GetEnv(name);
    return (value != nullptr && value[0] != '\0') ? value : nullptr;
}

// Makes `folder` absolute and appends `name` after a separator into `path`.
// The empty text when it does not fit.
void FolderPlusName(const char *folder, const char *name, char *path, size_t size) {
    if (path == nullptr || size == 0) return;
    path[0] = '\0';
    char absolute[4096];
    if (plat_MakeAbsolute(folder, absolute, sizeof absolute) != 0) return;
    size_t length = strlen(absolute);
    bool needsSeparator = length == 0 || absolute[length - 1] != plat_Separator();
    int written = snprintf(path, size, "%s%s%s", absolute, needsSeparator ? "/" : "", name);
    if (written < 0 || static_cast<size_t>(written) >= size) path[0] = '\0';
}

}  // namespace

void plat_ResolveMainDatabase(char *path, size_t size) {
    if (path == nullptr || size == 0) return;
    path[0] = '\0';
    if (const char *folder = NonEmptyVariable("GNSSANT_CONFIG_DIR"))
        FolderPlusName(folder, kDatabaseName, path, size);
}

void plat_ResolveCustomDatabase(char *path, size_t size) {
    if (path == nullptr || size == 0) return;
    path[0] = '\0';
    if (const char *folder = NonEmptyVariable("GNSSANT_CUSTOM_DIR")) {
        FolderPlusName(folder, kDatabaseName, path, size);
    } else if (const char *config = NonEmptyVariable("XDG_CONFIG_HOME")) {
        FolderPlusName(config, "gnssant/antenna.ini", path, size);
    } else if (const char *home = NonEmptyVariable("HOME")) {
        FolderPlusName(home, ".config/gnssant/antenna.ini", path, size);
    }
}

void plat_ResolveCalibrationFile(const char *name, char *path, size_t size) {
    if (path == nullptr || size == 0) return;
    path[0] = '\0';
    if (name == nullptr) return;
    if (const char *folder = NonEmptyVariable("GNSSANT_PCV_DIR"))
        FolderPlusName(folder, name, path, size);
}

void plat_SystemFolder(char *path, size_t size) {
    if (path == nullptr || size == 0) return;
    path[0] = '\0';
    const char *folder = NonEmptyVariable("GNSSANT_SYSTEM_DIR");
    if (folder == nullptr) folder = "/etc";
    if (plat_MakeAbsolute(folder, path, size) != 0) path[0] = '\0';
}

const char *plat_GetEnv(const char *name) { return name != nullptr ? getenv(name) : nullptr; }
