// Replacing a file as a whole: temporary file beside it, synced, renamed over it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/failure_injection.h"
#include "platform/platform.h"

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

// Syncs the folder, so that a rename in it survives a power loss.
void SyncFolder(const std::string &folder) {
    int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    fsync(descriptor);
    close(descriptor);
}

}  // namespace

int plat_ReplaceFile(const char *path, const std::string &content) {
    if (path == nullptr || path[0] == '\0') return -1;

    // A link is followed, so that the file it names is replaced, not the link.
    std::string target = path;
    struct stat status;
    bool exists = false;
    if (lstat(path, &status) == 0) {
        if (S_ISLNK(status.st_mode)) {
            char *resolved = realpath(path, nullptr);
            if (resolved != nullptr) {
                target = resolved;
                free(resolved);
            }
        }
        exists = stat(target.c_str(), &status) == 0;
        if (exists && !S_ISREG(status.st_mode)) return -1;
    }
    mode_t mode = exists ? (status.st_mode & 07777) : NewFileMode();

    // Whatever needs memory comes before the rename: once the file is
    // replaced, the save has happened and must not fail any more.
    const std::string folder = FolderOf(target);
    std::string temporary = target + ".XXXXXX";
    int descriptor = mkstemp(&temporary[0]);
    if (descriptor < 0) return -1;

    if (exists) KeepOwner(descriptor, status);
    bool ok = fchmod(descriptor, mode) == 0 &&
              WriteAll(descriptor, content.data(), content.size()) == 0 && fsync(descriptor) == 0;
    if (close(descriptor) != 0) ok = false;
    if (ok && rename(temporary.c_str(), target.c_str()) != 0) ok = false;
    if (!ok) {
        unlink(temporary.c_str());
        return -1;
    }
    SyncFolder(folder);
    return 0;
}
