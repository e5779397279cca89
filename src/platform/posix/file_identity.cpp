// The identity of a file's content: device, inode, size and modification time.
#include <sys/stat.h>

#include <cstdio>

#include "platform/platform.h"

bool operator==(const plat_FileIdentity &a, const plat_FileIdentity &b) {
    return a.device == b.device && a.inode == b.inode && a.size == b.size &&
           a.modifiedNs == b.modifiedNs;
}

namespace {

void FillIdentity(const struct stat &status, plat_FileIdentity *identity) {
    identity->device = static_cast<uint64_t>(status.st_dev);
    identity->inode = static_cast<uint64_t>(status.st_ino);
    identity->size = static_cast<uint64_t>(status.st_size);
    identity->modifiedNs =
        static_cast<int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
}

}  // namespace

int plat_GetFileIdentity(const char *path, plat_FileIdentity *identity) {
    *identity = plat_FileIdentity{};
    struct stat status;
    if (path == nullptr || path[0] == '\0' || stat(path, &status) != 0) return -1;
    FillIdentity(status, identity);
    return 0;
}

int plat_GetOpenFileIdentity(FILE *file, plat_FileIdentity *identity) {
    *identity = plat_FileIdentity{};
    struct stat status;
    if (file == nullptr || fstat(fileno(file), &status) != 0) return -1;
    FillIdentity(status, identity);
    return 0;
}
