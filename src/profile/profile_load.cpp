// Keeping the one cached file: loading it, and deciding when it must be loaded again.
#include <cstring>
#include <new>
#include <string>

#include "frame/trace.h"
#include "platform/platform.h"
#include "profile/profile.h"
#include "profile/profile_cache.h"
#include "util/text.h"

namespace {

bool s_releaseRegistered = false;

// A copy taken when the file was missing is out of date once the file exists.
bool OutOfDate() {
    if (g_profile.modified != 0) return false;
    int64_t modified = 0;
    return plat_Stat(g_profile.path, &modified) == 0 && modified > 0;
}

bool Load(const char *path) {
    prof_ClearCache();
    if (!s_releaseRegistered) {
        if (plat_AtUnload(prof_ReleaseCache) != 0) {
            UT_TRACE();
            return false;
        }
        s_releaseRegistered = true;
    }
    ut_CopyText(g_profile.path, sizeof g_profile.path, path);
    g_profile.loaded = true;
    ++g_profile.loadSerial;
    int64_t modified = 0;
    bool exists = plat_Stat(path, &modified) == 0;
    g_profile.modified = exists ? modified : 0;

    try {
        std::string text;
        if (plat_ReadTextFile(path, text) != 0) {
            // No file, or one that cannot be read: an empty profile. A file
            // that is there keeps its content: the cache is never saved over it.
            g_profile.unreadable = exists;
            return true;
        }
        if (prof_ParseText(text.data(), text.size()) != 0) {
            UT_TRACE();
            return false;
        }
    } catch (const std::bad_alloc &) {
        UT_TRACE();
        return false;
    }
    return true;
}

}  // namespace

bool prof_HoldsCurrent(const char *resolvedPath) {
    return g_profile.loaded && std::strcmp(g_profile.path, resolvedPath) == 0 && !OutOfDate();
}

ProfileAccess prof_Acquire(const char *file) {
    char path[PROF_PATH_SIZE];
    if (prof_ResolveName(file, path) != 0) return PROF_NO_FILE;
    if (prof_HoldsCurrent(path)) return PROF_LOADED;
    if (!Load(path)) {
        // Half a file is never served: a later write would save it without the rest.
        prof_ClearCache();
        return PROF_FAILED;
    }
    return PROF_LOADED;
}

int prof_Hold(const char *file) { return prof_Acquire(file) == PROF_FAILED ? -1 : 0; }
