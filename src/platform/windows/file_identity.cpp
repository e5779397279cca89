// The identity of a file's content: volume serial number, file index, size and
// last-write and change time.
#include <windows.h>

#include <io.h>

#include <cstdio>

#include "platform/platform.h"
#include "platform/windows/handle_identity.h"

bool operator==(const plat_FileIdentity &a, const plat_FileIdentity &b) {
    return a.device == b.device && a.inode == b.inode && a.size == b.size &&
           a.modifiedNs == b.modifiedNs && a.changedNs == b.changedNs;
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
    // The change time, which every change of the file sets and no program
    // sets back; a file system without one leaves it 0.
    FILE_BASIC_INFO basic;
    if (GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic))
        identity->changedNs = static_cast<int64_t>(basic.ChangeTime.QuadPart) * 100;
    return 0;
}

// The handle of the file at `path` for its attributes, or INVALID_HANDLE_VALUE.
HANDLE AttributesHandle(const char *path) {
    return CreateFileA(path, FILE_READ_ATTRIBUTES,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

}  // namespace

int plat_GetFileIdentity(const char *path, plat_FileIdentity *identity) {
    *identity = plat_FileIdentity{};
    if (path == nullptr || path[0] == '\0') return -1;
    HANDLE file = AttributesHandle(path);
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

unsigned plat_NameCount(const char *path) {
    if (path == nullptr || path[0] == '\0') return 0;
    HANDLE file = AttributesHandle(path);
    if (file == INVALID_HANDLE_VALUE) return 0;
    BY_HANDLE_FILE_INFORMATION info;
    unsigned count = GetFileInformationByHandle(file, &info) ? info.nNumberOfLinks : 0;
    CloseHandle(file);
    return count;
}

int plat_GetHandleIdentity(HANDLE file, plat_FileIdentity *identity) {
    *identity = plat_FileIdentity{};
    int result = IdentityOfHandle(file, identity);
    if (result != 0) *identity = plat_FileIdentity{};
    return result;
}
