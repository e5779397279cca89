// File status, access, copy, move and delete; opening files (disk files only)
// and text-mode reading.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cstring>

#include "platform/failure_injection.h"
#include "platform/platform.h"
#include "platform/text_mode.h"
#include "platform/windows/handle_identity.h"
#include "platform/windows/open_file.h"

namespace {

DWORD Attributes(const char *path) {
    if (path == nullptr || path[0] == '\0') return INVALID_FILE_ATTRIBUTES;
    return GetFileAttributesA(path);
}
}  // namespace

HANDLE plat_OpenDiskFile(const char *path, DWORD access, DWORD disposition) {
    if (path == nullptr || path[0] == '\0') return INVALID_HANDLE_VALUE;
    HANDLE file = CreateFileA(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return file;
    // Consoles, pipes and devices (CON, NUL, COM1 ...) are not files.
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        return INVALID_HANDLE_VALUE;
    }
    return file;
}

FILE *plat_StreamOnHandle(HANDLE file, int flags, const char *mode) {
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(file), flags);
    if (descriptor < 0) {
        CloseHandle(file);
        return nullptr;
    }
    FILE *stream = _fdopen(descriptor, mode);
    if (stream == nullptr) _close(descriptor);
    return stream;
}

int plat_Stat(const char *path, int64_t *mtime) {
    if (path == nullptr || path[0] == '\0') return -1;
    struct _stat64 status;
    if (_stat64(path, &status) != 0) return -1;
    if (mtime != nullptr) *mtime = static_cast<int64_t>(status.st_mtime);
    return 0;
}

int plat_Access(const char *path, int mode) {
    if (path == nullptr || path[0] == '\0') return -1;
    return _access(path, mode & 6) == 0 ? 0 : -1;
}

// The read-only attribute decides; a folder counts as writable.
int plat_IsWritable(const char *path) {
    DWORD attributes = Attributes(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return 0;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return 1;
    return (attributes & FILE_ATTRIBUTE_READONLY) != 0 ? 0 : 1;
}

int plat_DriveExists(const char *drive) {
    if (drive == nullptr || drive[0] == '\0') return -1;
    char root[MAX_PATH];
    size_t length = strlen(drive);
    if (length + 2 > sizeof root) return -1;
    memcpy(root, drive, length);
    // The free-space query wants the root folder: "C:" becomes "C:\".
    if (root[length - 1] != '\\' && root[length - 1] != '/') root[length++] = '\\';
    root[length] = '\0';
    DWORD sectors, bytes, freeClusters, clusters;
    return GetDiskFreeSpaceA(root, &sectors, &bytes, &freeClusters, &clusters) ? 0 : -1;
}

// A move within the volume or across volumes; an existing destination makes
// it fail, as the system's move does.
int plat_Rename(const char *from, const char *to) {
    if (from == nullptr || to == nullptr) return -1;
    return MoveFileExA(from, to, MOVEFILE_COPY_ALLOWED) ? 0 : -1;
}

int plat_CopyFile(const char *from, const char *to) {
    if (from == nullptr || to == nullptr) return -1;
    return CopyFileA(from, to, FALSE) ? 0 : -1;
}

int plat_DeleteFile(const char *path) {
    if (path == nullptr) return -1;
    return DeleteFileA(path) ? 0 : -1;
}

namespace {

// Reads the open file to its end in text mode. 0 or -1.
int ReadHandle(HANDLE file, std::string &text) {
    bool failed = false;
    char block[65536];
    for (;;) {
        DWORD count = 0;
        if (!ReadFile(file, block, sizeof block, &count, nullptr)) {
            failed = true;
            break;
        }
        if (count == 0) break;
        text.append(block, count);
    }
    plat_DropCarriageReturns(text);
    if (failed || plat_ReadsFail()) {
        text.clear();
        return -1;
    }
    return 0;
}

}  // namespace

int plat_ReadTextFile(const char *path, std::string &text) {
    text.clear();
    HANDLE file = plat_OpenDiskFile(path, GENERIC_READ, OPEN_EXISTING);
    if (file == INVALID_HANDLE_VALUE) return -1;
    int result = ReadHandle(file, text);
    CloseHandle(file);
    return result;
}

int plat_ReadHeldTextFile(const char *path, std::string &text, plat_FileIdentity *identity,
                          plat_HeldFile *held) {
    text.clear();
    *identity = plat_FileIdentity{};
    held->handle = -1;  // nothing is kept open: file indexes are never handed on
    HANDLE file = plat_OpenDiskFile(path, GENERIC_READ, OPEN_EXISTING);
    if (file == INVALID_HANDLE_VALUE) {
        plat_GetFileIdentity(path, identity);
        return -1;
    }
    int result = plat_GetHandleIdentity(file, identity) == 0 ? ReadHandle(file, text) : -1;
    CloseHandle(file);
    return result;
}

void plat_ReleaseHeldFile(plat_HeldFile *held) { held->handle = -1; }

FILE *plat_OpenText(const char *path, const char *mode) {
    if (path == nullptr || mode == nullptr || path[0] == '\0') return nullptr;
    // Reading is bytes: the readers drop the carriage return of a CR LF pair
    // (a lone one stays, and Ctrl-Z is an ordinary byte). Writing is text mode:
    // each line feed goes out as CR LF.
    bool plus = strchr(mode, '+') != nullptr;
    DWORD access = GENERIC_READ;
    DWORD disposition = OPEN_EXISTING;
    int flags = _O_BINARY;
    const char *streamMode = plus ? "r+b" : "rb";
    switch (mode[0]) {
    case 'r':
        flags |= plus ? _O_RDWR : _O_RDONLY;
        if (plus) access |= GENERIC_WRITE;
        break;
    case 'w':
        access = plus ? (GENERIC_READ | GENERIC_WRITE) : GENERIC_WRITE;
        disposition = CREATE_ALWAYS;
        flags = _O_TEXT | (plus ? _O_RDWR : _O_WRONLY);
        streamMode = plus ? "w+t" : "wt";
        break;
    case 'a':
        access = plus ? (GENERIC_READ | GENERIC_WRITE) : GENERIC_WRITE;
        disposition = OPEN_ALWAYS;
        flags = _O_TEXT | _O_APPEND | (plus ? _O_RDWR : _O_WRONLY);
        streamMode = plus ? "a+t" : "at";
        break;
    default:
        return nullptr;
    }
    return plat_StreamOnHandle(plat_OpenDiskFile(path, access, disposition), flags, streamMode);
}

int plat_CommitFile(FILE *file) {
    if (file == nullptr) return -1;
    if (fflush(file) != 0) return -1;
    int descriptor = _fileno(file);
    if (descriptor < 0) return -1;
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    if (handle == INVALID_HANDLE_VALUE) return -1;
    return FlushFileBuffers(handle) ? 0 : -1;
}
