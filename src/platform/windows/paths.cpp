// Absolute paths, the loaded module's own file and the Windows directory.
#include <windows.h>

#include <cstring>

#include "platform/platform.h"
#include "platform/windows/module_instance.h"

char plat_Separator() { return '\\'; }

int plat_MakeAbsolute(const char *in, char *out, size_t size) {
    if (out == nullptr || size == 0) return -1;
    out[0] = '\0';
    if (in == nullptr || size > 0x7fffffff) return -1;
    DWORD capacity = static_cast<DWORD>(size);
    // GetFullPathNameA joins the current folder (of the drive) and removes
    // "." and ".." parts; the empty text names the current folder itself.
    DWORD length = in[0] == '\0' ? GetCurrentDirectoryA(capacity, out)
                                 : GetFullPathNameA(in, capacity, out, nullptr);
    if (length == 0 || length >= capacity) {
        out[0] = '\0';
        return -1;
    }
    return 0;
}

int plat_ModulePath(char *path, size_t size) {
    if (path == nullptr || size == 0) return -1;
    path[0] = '\0';
    if (size > 0x7fffffff) return -1;
    DWORD capacity = static_cast<DWORD>(size);
    DWORD length = GetModuleFileNameA(plat_ModuleInstance(), path, capacity);
    // A name cut to the buffer fills it completely.
    if (length == 0 || length >= capacity) {
        path[0] = '\0';
        return -1;
    }
    return 0;
}

void plat_SystemFolder(char *path, size_t size) {
    if (path == nullptr || size == 0) return;
    path[0] = '\0';
    const char *folder = plat_GetEnv("GNSSANT_SYSTEM_DIR");
    if (folder != nullptr && folder[0] != '\0') {
        if (plat_MakeAbsolute(folder, path, size) != 0) path[0] = '\0';
        return;
    }
    if (size > 0x7fffffff) return;
    UINT length = GetWindowsDirectoryA(path, static_cast<UINT>(size));
    if (length == 0 || length >= size) path[0] = '\0';
}
