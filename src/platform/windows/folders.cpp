// Where the databases and calibration files are looked for: through the
// host suite's folder-resolution library Fendrel.dll when it is there, else
// from the environment.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "platform/platform.h"

namespace {

const char kDatabaseName[] = "antenna.ini";
enum { kFendrelBuffer = 260 };

// Fendrel's ordinals 14 and 16 (a database in a named folder) and 6 (a file
// name in a folder of a given kind).
typedef int(WINAPI *FendrelDatabase)(char *path, int size, const char *folder, const char *name,
                                     int flags);
typedef int(WINAPI *FendrelFile)(char *path, int size, const char *name, int kind, int flags);

struct Fendrel {
    bool loaded = false;
    FendrelDatabase mainDatabase = nullptr;    // ordinal 14
    FendrelDatabase customDatabase = nullptr;  // ordinal 16
    FendrelFile file = nullptr;                // ordinal 6
};

// The export of `library` with that ordinal, as a function of type Function.
template <class Function>
Function Ordinal(HMODULE library, WORD ordinal) {
    FARPROC address =
        GetProcAddress(library, reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(ordinal)));
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(address));
}

// Loaded at the first resolution, which never runs inside DllMain: the DLL
// entry leaves all of this to the first exported call. The library stays
// loaded for the life of the process.
const Fendrel &TheFendrel() {
    static Fendrel fendrel;
    if (fendrel.loaded) return fendrel;
    fendrel.loaded = true;
    HMODULE library = LoadLibraryA("Fendrel.dll");
    if (library == nullptr) return fendrel;
    fendrel.mainDatabase = Ordinal<FendrelDatabase>(library, 14);
    fendrel.customDatabase = Ordinal<FendrelDatabase>(library, 16);
    fendrel.file = Ordinal<FendrelFile>(library, 6);
    return fendrel;
}

// Copies what Fendrel wrote into its 260-byte buffer (terminated there) into
// `path`; the empty text when it does not fit.
void TakeFendrelResult(char *buffer, char *path, size_t size) {
    buffer[kFendrelBuffer - 1] = '\0';
    size_t length = strlen(buffer);
    if (length >= size) length = 0;
    memcpy(path, buffer, length);
    path[length] = '\0';
}

// The variable's value when it is set and not empty, else null.
const char *NonEmptyVariable(const char *name) {
    const char *value = plat_GetEnv(name);
    return (value != nullptr && value[0] != '\0') ? value : nullptr;
}

// Makes `folder` absolute and appends `name` after a backslash into `path`.
// The empty text when it does not fit.
void FolderPlusName(const char *folder, const char *name, char *path, size_t size) {
    path[0] = '\0';
    char absolute[MAX_PATH];
    if (plat_MakeAbsolute(folder, absolute, sizeof absolute) != 0) return;
    size_t length = strlen(absolute);
    char last = length > 0 ? absolute[length - 1] : '\0';
    bool needsSeparator = last != '\\' && last != '/';
    int written = snprintf(path, size, "%s%s%s", absolute, needsSeparator ? "\\" : "", name);
    if (written < 0 || static_cast<size_t>(written) >= size) path[0] = '\0';
}

}  // namespace

void plat_ResolveMainDatabase(char *path, size_t size) {
    if (path == nullptr || size == 0) return;
    path[0] = '\0';
    if (FendrelDatabase resolve = TheFendrel().mainDatabase) {
        char buffer[kFendrelBuffer] = {};
        resolve(buffer, kFendrelBuffer, "Config", kDatabaseName, 0);
        TakeFendrelResult(buffer, path, size);
        return;
    }
    if (const char *folder = NonEmptyVariable("GNSSANT_CONFIG_DIR"))
        FolderPlusName(folder, kDatabaseName, path, size);
}

void plat_ResolveCustomDatabase(char *path, size_t size) {
    if (path == nullptr || size == 0) return;
    path[0] = '\0';
    if (FendrelDatabase resolve = TheFendrel().customDatabase) {
        char buffer[kFendrelBuffer] = {};
        resolve(buffer, kFendrelBuffer, nullptr, kDatabaseName, 0);
        TakeFendrelResult(buffer, path, size);
        return;
    }
    if (const char *folder = NonEmptyVariable("GNSSANT_CUSTOM_DIR"))
        FolderPlusName(folder, kDatabaseName, path, size);
    else if (const char *appData = NonEmptyVariable("APPDATA"))
        FolderPlusName(appData, "gnssant\\antenna.ini", path, size);
}

void plat_ResolveCalibrationFile(const char *name, char *path, size_t size) {
    if (path == nullptr || size == 0) return;
    path[0] = '\0';
    if (name == nullptr) return;
    if (FendrelFile resolve = TheFendrel().file) {
        char buffer[kFendrelBuffer] = {};
        resolve(buffer, kFendrelBuffer, name, 3, 0);
        TakeFendrelResult(buffer, path, size);
        return;
    }
    if (const char *folder = NonEmptyVariable("GNSSANT_PCV_DIR"))
        FolderPlusName(folder, name, path, size);
}

// The process environment itself (which a host of any language changes with
// SetEnvironmentVariable), not a C runtime's copy of it. The value lives in a
// ring of buffers, so a few results may be held at once; a value longer than a
// buffer counts as not set.
const char *plat_GetEnv(const char *name) {
    if (name == nullptr) return nullptr;
    static char ring[8][4096];
    static unsigned next = 0;
    char *buffer = ring[next];
    next = (next + 1) % 8;
    DWORD length = GetEnvironmentVariableA(name, buffer, sizeof ring[0]);
    if (length == 0) {
        // Set to the empty text, or not set at all.
        return GetLastError() == ERROR_ENVVAR_NOT_FOUND ? nullptr : (buffer[0] = '\0', buffer);
    }
    if (length >= sizeof ring[0]) return nullptr;
    return buffer;
}
