// The identity of a file's content: device, inode, size and modification time.
#include <sys/stat.h>

#include "platform/platform.h"

bool operator==(const plat_FileIdentity &a, const plat_FileIdentity &b) {
    return a.device == b.device && a.inode == b.inode && a.size == b.size &&
           a.modifiedNs == b.modifiedNs;
}

int plat_GetFileIdentity(const char *path, plat_FileIdentity *identity) {
    *identity = plat_FileIdentity{};
    struct stat status;
    if (path == nullptr || path[0] == '\0' || stat(path, &status) != 0) return -1;
    identity->device = static_cast<uint64_t>(status.st_dev);
    identity->inode = static_cast<uint64_t>(status.st_ino);
    identity->size = static_cast<uint64_t>(status.st_size);
    identity->modifiedNs = static_cast<int64_t>(status.st_mtim.tv_sec) * 1000000000 +
                           status.st_mtim.tv_nsec;
    return 0;
}
