// Replacing a file as a whole: temporary file beside it (unnamed while it is
// written, where the file system can), synced, renamed over it.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/failure_injection.h"
#include "platform/platform.h"
#include "platform/posix/descriptor_identity.h"

namespace {

// Writes all of `data`, honouring the injected write budget. 0 or -1.
int WriteAll(int descriptor, const char *data, size_t length) {
    while (length > 0) {
        const size_t chunk = plat_WritableBytes(length);
        if (chunk == 0) {
            errno = ENOSPC;
            return -1;
        }
        ssize_t written = write(descriptor, data, chunk);
        if (written < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        plat_NoteWritten(static_cast<size_t>(written));
        data += written;
        length -= static_cast<size_t>(written);
    }
    return 0;
}

// The process's file creation mask, read without changing it (umask() can
// only be read by setting it, which races with the host's other threads).
mode_t CreationMask() {
    FILE *status = fopen("/proc/self/status", "re");
    mode_t mask = 022;
    if (status == nullptr) return mask;
    char line[128];
    while (fgets(line, sizeof line, status) != nullptr) {
        if (strncmp(line, "Umask:", 6) == 0) {
            mask = static_cast<mode_t>(strtoul(line + 6, nullptr, 8)) & 0777;
            break;
        }
    }
    fclose(status);
    return mask;
}

// The permission bits a newly created file gets.
mode_t NewFileMode() { return 0666 & ~CreationMask(); }

// The replaced file keeps its owner and group where the process may set
// them (a save by root must not hand another user's file to root).
void KeepOwner(int descriptor, const struct stat &status) {
    if (fchown(descriptor, status.st_uid, status.st_gid) == 0) return;
    // Not allowed to give the file away: the group alone, when the process is
    // one of its members; otherwise the file is the process's own.
    int groupSet = fchown(descriptor, static_cast<uid_t>(-1), status.st_gid);
    (void)groupSet;
}

// The folder that holds `path`.
std::string FolderOf(const std::string &path) {
    std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseOf(const std::string &path) {
    std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Syncs the folder, so that a rename in it survives a power loss.
void SyncFolder(const std::string &folder) {
    int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    fsync(descriptor);
    close(descriptor);
}

// The name a temporary file of a save gets beside the file: the file's name,
// a mark no other program uses, and six letters or digits. Only such names are
// ever removed as stale.
const char kTemporaryMark[] = ".gnssant-save-";
const size_t kTemporaryLetters = 6;

bool IsTemporaryOf(const char *name, const std::string &base) {
    const size_t markLength = sizeof kTemporaryMark - 1;
    if (std::strncmp(name, base.c_str(), base.size()) != 0) return false;
    name += base.size();
    if (std::strncmp(name, kTemporaryMark, markLength) != 0) return false;
    name += markLength;
    size_t letters = 0;
    for (; name[letters] != '\0'; ++letters)
        if (!std::isalnum(static_cast<unsigned char>(name[letters]))) return false;
    return letters == kTemporaryLetters;
}

// A fresh temporary name for the file at `target` (not yet taken when made).
std::string TemporaryName(const std::string &target) {
    static unsigned long counter = 0;
    const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    unsigned long long seed = static_cast<unsigned long long>(now.tv_nsec) ^
                              (static_cast<unsigned long long>(getpid()) << 20) ^
                              (static_cast<unsigned long long>(++counter) << 40);
    std::string name = target + kTemporaryMark;
    for (size_t i = 0; i < kTemporaryLetters; ++i) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        name += letters[(seed >> 33) % (sizeof letters - 1)];
    }
    return name;
}

// The temporary file of a save, open for writing: without a name while it
// is written where the file system offers that (a process killed meanwhile
// leaves nothing), else under a temporary name. The descriptor, or -1.
int OpenTemporary(const std::string &target, mode_t mode, std::string &named) {
    named.clear();
#if defined(O_TMPFILE)
    // The name is given through the process's descriptor folder.
    static const bool canName = access("/proc/self/fd", X_OK) == 0;
    if (canName) {
        int unnamed = open(FolderOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        if (unnamed >= 0) return unnamed;
    }
#endif
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = TemporaryName(target);
        int descriptor = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (descriptor >= 0) {
            named = name;
            return descriptor;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

// Gives the unnamed temporary file a temporary name beside the target, for
// the rename. 0 or -1.
int NameTemporary(int descriptor, const std::string &target, std::string &named) {
    char self[64];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", descriptor);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = TemporaryName(target);
        if (linkat(AT_FDCWD, self, AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            named = name;
            return 0;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

// The file that `path` names: a link is followed, so that the file it names
// is replaced, not the link.
std::string Resolved(const char *path) {
    struct stat status;
    if (lstat(path, &status) == 0 && S_ISLNK(status.st_mode)) {
        char *resolved = realpath(path, nullptr);
        if (resolved != nullptr) {
            std::string target = resolved;
            free(resolved);
            return target;
        }
    }
    return path;
}

}  // namespace

int plat_ReplaceFile(const char *path, const std::string &content, plat_FileIdentity *identity,
                     plat_HeldFile *held) {
    if (held != nullptr) held->handle = -1;
    if (path == nullptr || path[0] == '\0') return PLAT_FAILED;

    const std::string target = Resolved(path);
    struct stat status;
    bool exists = stat(target.c_str(), &status) == 0;
    if (exists && !S_ISREG(status.st_mode)) return PLAT_NOT_A_FILE;
    if (exists && status.st_nlink > 1) return PLAT_SEVERAL_NAMES;
    mode_t mode = exists ? (status.st_mode & 07777) : NewFileMode();

    // Whatever needs memory comes before the rename: once the file is
    // replaced, the save has happened and must not fail any more.
    const std::string folder = FolderOf(target);
    std::string temporary;
    int descriptor = OpenTemporary(target, mode, temporary);
    if (descriptor < 0) return PLAT_FAILED;

    if (exists) KeepOwner(descriptor, status);
    bool ok = fchmod(descriptor, mode) == 0 &&
              WriteAll(descriptor, content.data(), content.size()) == 0 && fsync(descriptor) == 0;
    if (ok && temporary.empty()) ok = NameTemporary(descriptor, target, temporary) == 0;
    if (ok && rename(temporary.c_str(), target.c_str()) != 0) ok = false;
    if (!ok) {
        close(descriptor);
        if (!temporary.empty()) unlink(temporary.c_str());
        return PLAT_FAILED;
    }
    // The identity of the file written, after the rename (which sets its
    // change time), from the descriptor: another writer may have replaced it
    // at the path already.
    if (identity != nullptr) plat_GetDescriptorIdentity(descriptor, identity);
    if (held != nullptr)
        held->handle = descriptor;
    else
        close(descriptor);
    SyncFolder(folder);
    return PLAT_OK;
}

void plat_RemoveStaleTemporaries(const char *path) {
    if (path == nullptr || path[0] == '\0') return;
    const std::string target = Resolved(path);
    const std::string folder = FolderOf(target), base = BaseOf(target);
    DIR *listing = opendir(folder.c_str());
    if (listing == nullptr) return;
    const int at = dirfd(listing);
    while (const struct dirent *entry = readdir(listing)) {
        if (!IsTemporaryOf(entry->d_name, base)) continue;
        struct stat status;
        if (fstatat(at, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(status.st_mode))
            unlinkat(at, entry->d_name, 0);
    }
    closedir(listing);
}
