// The identity of a file's content: device, inode, size, modification and
// change time.
#include <sys/stat.h>

#include <cstdio>

#include "platform/platform.h"
#include "platform/posix/descriptor_identity.h"

// Every field must match: a rewrite that keeps inode and size still differs once either time has
// moved. Two identities left zero by failed calls compare equal, so callers check the return value
// first.
bool operator==(const plat_FileIdentity &a, const plat_FileIdentity &b) {
    return a.device == b.device && a.inode == b.inode && a.size == b.size &&
           a.modifiedNs == b.modifiedNs && a.changedNs == b.changedNs;
}

namespace {

int64_t Nanoseconds(const struct timespec &time) {
    // Widened before multiplying, so the product is computed in 64 bits: 2 s and 5 ns give
    // 2000000005.
    return static_cast<int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

void FillIdentity(const struct stat &status, plat_FileIdentity *identity) {
    identity->device = static_cast<uint64_t>(status.st_dev);
    identity->inode = static_cast<uint64_t>(status.st_ino);
    identity->size = static_cast<uint64_t>(status.st_size);
    identity->modifiedNs = Nanoseconds(status.st_mtim);
    identity->changedNs = Nanoseconds(status.st_ctim);
}

}  // namespace

int plat_GetFileIdentity(const char *path, plat_FileIdentity *identity) {
    *identity = plat_FileIdentity{};
    struct stat status;
    // stat follows symbolic links, so a link yields its target's identity.
    if (path == nullptr || path[0] == '\0' || stat(path, &status) != 0) return -1;
    FillIdentity(status, identity);
    return 0;
}

int plat_GetOpenFileIdentity(FILE *file, plat_FileIdentity *identity) {
    *identity = plat_FileIdentity{};
    if (file == nullptr) return -1;
    // A stream without a descriptor gives -1 from fileno, which the callee turns down before
    // fstat.
    return plat_GetDescriptorIdentity(fileno(file), identity);
}

int plat_GetDescriptorIdentity(int descriptor, plat_FileIdentity *identity) {
    *identity = plat_FileIdentity{};
    struct stat status;
    if (descriptor < 0 || fstat(descriptor, &status) != 0) return -1;
    FillIdentity(status, identity);
    return 0;
}

unsigned plat_NameCount(const char *path) {
    struct stat status;
    // 0 means the lookup failed; otherwise the result counts hard links, and symbolic links to the
    // file add nothing.
    if (path == nullptr || path[0] == '\0' || stat(path, &status) != 0) return 0;
    return static_cast<unsigned>(status.st_nlink);
}
