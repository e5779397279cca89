// An exclusive lock between processes: flock on the file that a path resolves
// to, which the kernel releases when the holding process ends, however it ends.
//
// A lock file beside the database would exclude only while its name stays put:
// once a clean-up deletes it, each writer locks a file of its own. The file
// itself has no such name to lose. Its name changes only when a save renames
// the new content over it, and a save runs under the lock; so a writer that
// took the lock checks that the path still names the file it locked, and
// starts again on the new file when a save has replaced it meanwhile. While
// there is no file yet, its folder is locked instead (a folder with files in
// it cannot be deleted), and the check is that there is still no file.
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/platform.h"

namespace {

// The objects this process holds locked: one flock per object, however many
// names and locks lead to it (a second flock of the same file through another
// descriptor would wait for the first).
struct HeldObject {
    int descriptor;
    int count;
    uint64_t device;
    uint64_t inode;
};
const int kMostHeld = 16;
HeldObject s_held[kMostHeld];
int s_heldCount = 0;

// A child of fork shares the parent's locked descriptors: it forgets them
// without unlocking (an unlock through its copy would free the parent's lock).
void ForgetInChild() {
    for (int i = 0; i < s_heldCount; ++i) close(s_held[i].descriptor);
    s_heldCount = 0;
}

bool RegisteredForFork() {
    static bool registered = false;
    if (!registered) registered = pthread_atfork(nullptr, nullptr, ForgetInChild) == 0;
    return registered;
}

long NowMs() {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void SleepMilliseconds(long milliseconds) {
    struct timespec pause = {milliseconds / 1000, (milliseconds % 1000) * 1000000L};
    while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {}
}

// The folder of `path` into `folder` ("." when it has none). False when it does not fit.
bool FolderOf(const char *path, char *folder, size_t size) {
    const char *slash = std::strrchr(path, '/');
    if (slash == nullptr) {
        std::strncpy(folder, ".", size);
        return true;
    }
    size_t length = slash == path ? 1 : static_cast<size_t>(slash - path);
    if (length >= size) return false;
    std::memcpy(folder, path, length);
    folder[length] = '\0';
    return true;
}

bool SameObject(const struct stat &a, const struct stat &b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

HeldObject *HeldOf(const struct stat &status) {
    for (int i = 0; i < s_heldCount; ++i)
        if (s_held[i].device == static_cast<uint64_t>(status.st_dev) &&
            s_held[i].inode == static_cast<uint64_t>(status.st_ino))
            return &s_held[i];
    return nullptr;
}

// What the path names now, opened without waiting on it: the file (only a
// regular one), or the folder while there is no file. The descriptor, or a
// plat_Status.
int OpenLockedObject(const char *path, bool *isFolder) {
    *isFolder = false;
    int descriptor = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0 && errno == ENOENT) {
        char folder[4096];
        if (!FolderOf(path, folder, sizeof folder)) return PLAT_FAILED;
        descriptor = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (descriptor < 0) return PLAT_FAILED;
        *isFolder = true;
        return descriptor;
    }
    if (descriptor < 0) return PLAT_FAILED;
    struct stat status;
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(descriptor);
        return PLAT_NOT_A_FILE;
    }
    return descriptor;
}

// Under the lock: the path still leads to what was locked.
bool StillAtThePath(const char *path, int descriptor, bool isFolder) {
    struct stat locked, now;
    if (fstat(descriptor, &locked) != 0) return false;
    if (!isFolder) return stat(path, &now) == 0 && SameObject(locked, now);
    char folder[4096];
    if (!FolderOf(path, folder, sizeof folder)) return false;
    return stat(path, &now) != 0 && errno == ENOENT && stat(folder, &now) == 0 &&
           SameObject(locked, now);
}

// flock without waiting: 0 taken, 1 held by another, -1 not lockable here.
// A file system that emulates flock by byte-range locks (NFS) wants a
// descriptor open for writing for an exclusive lock: the file is opened so
// once more when that is what it refuses.
int TryLock(int *descriptor, const char *path, bool isFolder) {
    for (;;) {
        if (flock(*descriptor, LOCK_EX | LOCK_NB) == 0) return 0;
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK) return 1;
        if (errno != EBADF || isFolder) return -1;
        int writable = open(path, O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        struct stat before, after;
        if (writable < 0 || fstat(*descriptor, &before) != 0 || fstat(writable, &after) != 0 ||
            !SameObject(before, after)) {
            if (writable >= 0) close(writable);
            return -1;
        }
        close(*descriptor);
        *descriptor = writable;
        if (flock(*descriptor, LOCK_EX | LOCK_NB) == 0) return 0;
        return errno == EWOULDBLOCK ? 1 : -1;
    }
}

}  // namespace

int plat_Lock(const char *path, unsigned timeoutMs, plat_FileLock *lock) {
    lock->handle = -1;
    if (path == nullptr || path[0] == '\0' || !RegisteredForFork()) return PLAT_FAILED;
    const long start = NowMs();
    const long step = 5;
    for (;;) {
        bool isFolder = false;
        int descriptor = OpenLockedObject(path, &isFolder);
        if (descriptor < 0) return descriptor;
        struct stat status;
        if (fstat(descriptor, &status) != 0) {
            close(descriptor);
            return PLAT_FAILED;
        }
        if (HeldObject *held = HeldOf(status)) {
            close(descriptor);
            ++held->count;
            lock->handle = held->descriptor;
            return PLAT_OK;
        }
        if (s_heldCount >= kMostHeld) {
            close(descriptor);
            return PLAT_FAILED;
        }
        int taken;
        bool replaced = false;
        while ((taken = TryLock(&descriptor, path, isFolder)) == 1) {
            if (NowMs() - start >= static_cast<long>(timeoutMs)) break;
            SleepMilliseconds(step);
            // A save may have replaced the file meanwhile: the lock is then
            // waited for on the new file.
            if (!StillAtThePath(path, descriptor, isFolder)) {
                replaced = true;
                break;
            }
        }
        if (taken == 0 && StillAtThePath(path, descriptor, isFolder)) {
            s_held[s_heldCount++] = HeldObject{descriptor, 1, static_cast<uint64_t>(status.st_dev),
                                               static_cast<uint64_t>(status.st_ino)};
            lock->handle = descriptor;
            return PLAT_OK;
        }
        if (taken == 0) flock(descriptor, LOCK_UN);
        close(descriptor);
        if (taken < 0) return PLAT_FAILED;
        if (!replaced && taken == 1) return PLAT_TIMED_OUT;
        if (NowMs() - start >= static_cast<long>(timeoutMs)) return PLAT_TIMED_OUT;
    }
}

void plat_Unlock(plat_FileLock *lock) {
    if (lock->handle < 0) return;
    int descriptor = static_cast<int>(lock->handle);
    lock->handle = -1;
    for (int i = 0; i < s_heldCount; ++i) {
        if (s_held[i].descriptor != descriptor) continue;
        if (--s_held[i].count > 0) return;
        s_held[i] = s_held[--s_heldCount];
        flock(descriptor, LOCK_UN);
        close(descriptor);
        return;
    }
}
