// Where a profile name points: explicit names stay as given, every other name
// is placed in the system folder.
#include <cstring>

#include "platform/platform.h"
#include "profile/profile_cache.h"
#include "util/path.h"
#include "util/text.h"

int prof_ResolveName(const char *file, char *out) {
    out[0] = '\0';
    if (ut_IsExplicitPath(file)) {
        if (std::strlen(file) > PROF_PATH_SIZE - 1) return -1;
        ut_CopyText(out, PROF_PATH_SIZE, file);
        return 0;
    }
    char folder[PROF_PATH_SIZE];
    plat_SystemFolder(folder, sizeof folder);
    if (folder[0] == '\0') return -1;  // no system folder: the name stays unplaced
    return ut_JoinPath(out, PROF_PATH_SIZE, folder, file);
}
