// The identity of a file's content: volume serial number, file index, size and
// last-write time.
#include <windows.h>

#include <io.h>

#include <cstdio>

#include "platform/platform.h"

bool operator==(const plat_FileIdentity &a, const plat_FileIdentity &b) {
    return a.device == b.device && a.inode == b.inode && a.size == b.size &&
           a.modifiedNs == b.modifiedNs;
}

namespace {

// The identity of the file behind an open handle. 0 or -1.
int IdentityOfHandle(HANDLE file, plat_FileIdentity *identity) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(file, &info)) return -1;
    identity->device = info.dwVolumeSerialNumber;
    identity->inode = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    identity->size = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    // Last-write time in 100 ns steps since 1601, as nanoseconds.
    uint64_t ticks = (static_cast<uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) |
                     info.ftLastWriteTime.dwLowDateTime;
    identity->modifiedNs = static_cast<int64_t>(ticks * 100);
    return 0;
}

}  // namespace

int plat_GetFileIdentity(const char *path, plat_FileIdentity *identity) {
    *identity = plat_FileIdentity{};
    if (path == nullptr || path[0] == '\0') return -1;
    HANDLE file = CreateFileA(path, FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return -1;
    int result = IdentityOfHandle(file, identity);
    CloseHandle(file);
    if (result != 0) *identity = plat_FileIdentity{};
    return result;
}

int plat_GetOpenFileIdentity(FILE *file, plat_FileIdentity *identity) {
    *identity = plat_FileIdentity{};
    if (file == nullptr) return -1;
    int descriptor = _fileno(file);
    if (descriptor < 0) return -1;
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    if (handle == INVALID_HANDLE_VALUE) return -1;
    int result = IdentityOfHandle(handle, identity);
    if (result != 0) *identity = plat_FileIdentity{};
    return result;
}
