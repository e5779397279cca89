// Absolute paths and the loaded module's own file.
#include <dlfcn.h>
#include <unistd.h>

#include <cstring>

#include "platform/platform.h"

char plat_Separator() { return '/'; }

namespace {

// Removes "." and ".." parts and repeated separators of an absolute path, in
// place and by the text alone (as GetFullPathName does on Windows): ".." takes
// away the part before it and stays at the root. A separator at the end stays.
void RemoveDotParts(char *path) {
    size_t length = strlen(path);
    bool trailing = length > 1 && path[length - 1] == '/';
    size_t write = 1;  // after the root
    size_t read = 1;
    while (read < length) {
        while (read < length && path[read] == '/') ++read;
        size_t start = read;
        while (read < length && path[read] != '/') ++read;
        size_t part = read - start;
        if (part == 0 || (part == 1 && path[start] == '.')) continue;
        if (part == 2 && path[start] == '.' && path[start + 1] == '.') {
            while (write > 1 && path[write - 1] != '/') --write;
            if (write > 1) --write;
            continue;
        }
        if (write > 1) path[write++] = '/';
        memmove(path + write, path + start, part);
        write += part;
    }
    if (trailing && write > 1) path[write++] = '/';
    path[write] = '\0';
}

}  // namespace

int plat_MakeAbsolute(const char *in, char *out, size_t size) {
    if (out == nullptr || size == 0) return -1;
    out[0] = '\0';
    if (in == nullptr) return -1;
    // Fixed buffers: this runs at load, where nothing may throw. A path longer
    // than them would not fit any caller's result anyway.
    char joined[8192];
    int written;
    if (in[0] == '/') {
        written = snprintf(joined, sizeof joined, "%s", in);
    } else {
        char current[4096];
        if (getcwd(current, sizeof current) == nullptr) return -1;
        written = in[0] == '\0' ? snprintf(joined, sizeof joined, "%s", current)
                                : snprintf(joined, sizeof joined, "%s/%s", current, in);
    }
    if (written < 0 || static_cast<size_t>(written) >= sizeof joined) return -1;
    RemoveDotParts(joined);
    size_t length = strlen(joined);
    if (length >= size) return -1;
    memcpy(out, joined, length + 1);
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
