// File status, access, copy, move and delete; text-mode reading.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/failure_injection.h"
#include "platform/platform.h"
#include "platform/posix/descriptor_identity.h"
#include "platform/text_mode.h"

namespace {

// Opens a file without waiting: the open of a FIFO without a peer would hold
// the caller for ever. Only a regular file (links followed) is taken for
// reading: a FIFO, a device or a socket is refused before a read could block
// on it or never end (/dev/zero). A file opened for writing only may also be a
// device (a log on /dev/full). The descriptor blocks again once it is taken.
// The descriptor, or -1 when the file cannot be opened or is refused.
int OpenFile(const char *path, int flags) {
    int descriptor = open(path, flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (descriptor < 0) return -1;
    struct stat status;
    bool reading = (flags & O_ACCMODE) != O_WRONLY;
    if (fstat(descriptor, &status) != 0 || (reading && !S_ISREG(status.st_mode))) {
        close(descriptor);
        return -1;
    }
    int current = fcntl(descriptor, F_GETFL);
    if (current == -1 || fcntl(descriptor, F_SETFL, current & ~O_NONBLOCK) == -1) {
        close(descriptor);
        return -1;
    }
    return descriptor;
}

// The open flags of a stdio mode ("r", "w", "a", each with "+" and "b").
int ModeFlags(const char *mode) {
    bool plus = std::strchr(mode, '+') != nullptr;
    switch (mode[0]) {
    case 'r':
        return plus ? O_RDWR : O_RDONLY;
    case 'w':
        return (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
    case 'a':
        return (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
    default:
        return -1;
    }
}
}  // namespace

int plat_Stat(const char *path, int64_t *mtime) {
    if (path == nullptr || path[0] == '\0') return -1;
    struct stat status;
    if (stat(path, &status) != 0) return -1;
    if (mtime != nullptr) *mtime = static_cast<int64_t>(status.st_mtime);
    return 0;
}

int plat_Access(const char *path, int mode) {
    if (path == nullptr || path[0] == '\0') return -1;
    int how = F_OK;
    if (mode & 2) how |= W_OK;
    if (mode & 4) how |= R_OK;
    return access(path, how) == 0 ? 0 : -1;
}

int plat_IsWritable(const char *path) {
    if (path == nullptr || path[0] == '\0') return 0;
    struct stat status;
    if (stat(path, &status) != 0) return 0;
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return 0;
    return access(path, W_OK) == 0 ? 1 : 0;
}

int plat_CanReplace(const char *path) {
    if (path == nullptr || path[0] == '\0') return 0;
    struct stat file;
    if (stat(path, &file) != 0 || !S_ISREG(file.st_mode)) return 0;
    // A file with further names is never replaced: that would split them.
    if (file.st_nlink > 1) return 0;
    // The save replaces the file a link names, in that file's folder.
    std::string folder(path);
    if (char *resolved = realpath(path, nullptr)) {
        folder = resolved;
        free(resolved);
    }
    size_t slash = folder.find_last_of('/');
    if (slash == std::string::npos)
        folder = ".";
    else
        folder.resize(slash == 0 ? 1 : slash);
    struct stat status;
    if (stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return 0;
    // Creating the temporary file and renaming it need write and search
    // access to the folder (the test also fails on a read-only file system).
    if (access(folder.c_str(), W_OK | X_OK) != 0) return 0;
    // In a sticky folder only the owner of the folder or of the file may
    // rename over the file.
    uid_t user = geteuid();
    if ((status.st_mode & S_ISVTX) != 0 && user != 0 && status.st_uid != user &&
        file.st_uid != user)
        return 0;
    return 1;
}

int plat_DriveExists(const char *) { return -1; }

int plat_Rename(const char *from, const char *to) {
    if (from == nullptr || to == nullptr) return -1;
    return rename(from, to) == 0 ? 0 : -1;
}

int plat_CopyFile(const char *from, const char *to) {
    if (from == nullptr || to == nullptr) return -1;
    FILE *source = plat_OpenText(from, "rb");
    if (source == nullptr) return -1;
    FILE *target = plat_OpenText(to, "wb");
    if (target == nullptr) {
        fclose(source);
        return -1;
    }
    char block[8192];
    int result = 0;
    size_t count;
    while ((count = fread(block, 1, sizeof block, source)) > 0) {
        if (fwrite(block, 1, count, target) != count) {
            result = -1;
            break;
        }
    }
    if (ferror(source)) result = -1;
    fclose(source);
    if (fclose(target) != 0) result = -1;
    return result;
}

int plat_DeleteFile(const char *path) {
    if (path == nullptr) return -1;
    return unlink(path) == 0 ? 0 : -1;
}

namespace {

// Reads the open file to its end in text mode. 0 or -1.
int ReadDescriptor(int descriptor, std::string &text) {
    char block[65536];
    bool failed = false;
    for (;;) {
        ssize_t count = read(descriptor, block, sizeof block);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) failed = true;
        if (count <= 0) break;
        text.append(block, static_cast<size_t>(count));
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
    if (path == nullptr || path[0] == '\0') return -1;
    int descriptor = OpenFile(path, O_RDONLY);
    if (descriptor < 0) return -1;
    int result = ReadDescriptor(descriptor, text);
    close(descriptor);
    return result;
}

int plat_ReadHeldTextFile(const char *path, std::string &text, plat_FileIdentity *identity,
                          plat_HeldFile *held) {
    text.clear();
    *identity = plat_FileIdentity{};
    held->handle = -1;
    if (path == nullptr || path[0] == '\0') return -1;
    int descriptor = OpenFile(path, O_RDONLY);
    if (descriptor < 0) {
        plat_GetFileIdentity(path, identity);
        return -1;
    }
    if (plat_GetDescriptorIdentity(descriptor, identity) != 0 ||
        ReadDescriptor(descriptor, text) != 0) {
        close(descriptor);
        return -1;
    }
    held->handle = descriptor;
    return 0;
}

void plat_ReleaseHeldFile(plat_HeldFile *held) {
    if (held->handle >= 0) close(static_cast<int>(held->handle));
    held->handle = -1;
}

FILE *plat_OpenText(const char *path, const char *mode) {
    if (path == nullptr || mode == nullptr || path[0] == '\0') return nullptr;
    // POSIX streams have no text mode: "t" is dropped, line ends are
    // handled by the readers.
    char plain[8];
    size_t n = 0;
    for (const char *m = mode; *m != '\0' && n + 1 < sizeof plain; ++m)
        if (*m != 't') plain[n++] = *m;
    plain[n] = '\0';
    int flags = ModeFlags(plain);
    if (flags == -1) return nullptr;
    int descriptor = OpenFile(path, flags);
    if (descriptor < 0) return nullptr;
    FILE *stream = fdopen(descriptor, plain);
    if (stream == nullptr) close(descriptor);
    return stream;
}

int plat_CommitFile(FILE *file) {
    if (file == nullptr) return -1;
    if (fflush(file) != 0) return -1;
    int descriptor = fileno(file);
    if (descriptor < 0) return -1;
    // Streams on devices and pipes cannot be synced; their data is already out.
    if (fsync(descriptor) != 0 && errno != EINVAL && errno != EROFS) return -1;
    return 0;
}
