// Absolute paths and the loaded module's own file.
#include <dlfcn.h>
#include <unistd.h>

#include <cstring>

#include "platform/platform.h"

char plat_Separator() { return '/'; }

int plat_MakeAbsolute(const char *in, char *out, size_t size) {
    if (out == nullptr || size == 0) return -1;
    out[0] = '\0';
    if (in == nullptr) return -1;
    if (in[0] == '/') {
        size_t length = strlen(in);
        if (length >= size) return -1;
        memcpy(out, in, length + 1);
        return 0;
    }
    // A fixed buffer: this runs at load, where nothing may throw. A current
    // folder longer than it would not fit any caller's result anyway.
    char current[4096];
    if (getcwd(current, sizeof current) == nullptr) return -1;
    const char *folder = current;
    size_t folderLength = strlen(folder);
    bool needsSeparator = folderLength == 0 || folder[folderLength - 1] != '/';
    int written;
    if (in[0] == '\0')
        written = snprintf(out, size, "%s", folder);
    else
        written = snprintf(out, size, "%s%s%s", folder, needsSeparator ? "/" : "", in);
    if (written < 0 || static_cast<size_t>(written) >= size) {
        out[0] = '\0';
        return -1;
    }
    return 0;
}

int plat_ModulePath(char *path, size_t size) {
    if (path == nullptr || size == 0) return -1;
    path[0] = '\0';
    Dl_info info;
    if (dladdr(reinterpret_cast<void *>(&plat_ModulePath), &info) == 0 ||
        info.dli_fname == nullptr || info.dli_fname[0] == '\0')
        return -1;
    return plat_MakeAbsolute(info.dli_fname, path, size);
}
