// Watching files for changes through inotify on the folders that hold them.
// Only local file systems are watched: a network file system's changes made
// on another machine are never reported.
#include <pthread.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/platform.h"

namespace {

// Plain records in a fixed table: a watch may be set up while the library is
// loaded, before the constructors of objects with dynamic initialisation run.
struct WatchedFile {
    bool used;
    int folderWatch;
    size_t nameAt;  // where the file's name within its folder begins in `path`
    char path[4096];
};

const size_t kMostFiles = 16;

const uint32_t kFolderEvents = IN_CLOSE_WRITE | IN_MODIFY | IN_ATTRIB | IN_CREATE | IN_DELETE |
                               IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;

int s_descriptor = -1;
bool s_forked = false;  // the watch belongs to the parent of this process
WatchedFile s_files[kMostFiles];

// A child of fork shares the parent's inotify queue: it must never read from it.
void AfterForkInChild() { s_forked = true; }

bool LocalFileSystem(const char *folder) {
    struct statfs status;
    if (statfs(folder, &status) != 0) return false;
    switch (static_cast<unsigned long>(status.f_type)) {
    case 0xEF53UL:      // ext2, ext3, ext4
    case 0x58465342UL:  // xfs
    case 0x9123683EUL:  // btrfs
    case 0x01021994UL:  // tmpfs
    case 0x794C7630UL:  // overlay
    case 0x2FC12FC1UL:  // zfs
    case 0xF2F52010UL:  // f2fs
        return true;
    default:
        return false;
    }
}

// Drops the watch. In a child of fork only its own copy of the descriptor is
// closed; the parent's queue stays as it is.
void Forget() {
    if (s_descriptor >= 0) close(s_descriptor);
    s_descriptor = -1;
    s_forked = false;
    for (WatchedFile &file : s_files) file.used = false;
}

bool Open() {
    if (s_forked) Forget();
    if (s_descriptor >= 0) return true;
    static bool registered = false;
    if (!registered) {
        if (pthread_atfork(nullptr, nullptr, AfterForkInChild) != 0) return false;
        registered = true;
    }
    s_descriptor = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    return s_descriptor >= 0;
}

}  // namespace

int plat_WatchFile(const char *path) {
    if (path == nullptr || path[0] != '/') return -1;
    struct stat status;
    if (lstat(path, &status) == 0 && S_ISLNK(status.st_mode)) return -1;
    const char *slash = std::strrchr(path, '/');
    size_t length = std::strlen(path);
    if (length >= sizeof s_files[0].path) return -1;
    // The folder in a buffer of its own: a watch asks no memory, so a load
    // that sets one up cannot fail half way.
    char folder[sizeof s_files[0].path];
    size_t folderLength = slash == path ? 1 : static_cast<size_t>(slash - path);
    std::memcpy(folder, path, folderLength);
    folder[folderLength] = '\0';
    if (!LocalFileSystem(folder) || !Open()) return -1;
    WatchedFile *free = nullptr;
    for (WatchedFile &file : s_files) {
        if (file.used && std::strcmp(file.path, path) == 0) return 0;
        if (!file.used && free == nullptr) free = &file;
    }
    if (free == nullptr) return -1;
    int watch = inotify_add_watch(s_descriptor, folder, kFolderEvents | IN_ONLYDIR);
    if (watch < 0) return -1;
    std::memcpy(free->path, path, length + 1);
    free->nameAt = static_cast<size_t>(slash + 1 - path);
    free->folderWatch = watch;
    free->used = true;
    return 0;
}

void plat_UnwatchFile(const char *path) {
    if (path == nullptr) return;
    // The folder's watch stays: it may serve other files, and costs nothing
    // when it serves none.
    for (WatchedFile &file : s_files)
        if (file.used && std::strcmp(file.path, path) == 0) file.used = false;
}

void plat_StopWatching() { Forget(); }

int plat_TakeChanges(void (*changed)(const char *path, void *context), void *context) {
    if (s_forked) {
        Forget();
        return -1;
    }
    if (s_descriptor < 0) return 0;
    alignas(struct inotify_event) char buffer[16384];
    for (;;) {
        ssize_t length = read(s_descriptor, buffer, sizeof buffer);
        if (length < 0 && errno == EINTR) continue;
        if (length < 0 && errno == EAGAIN) return 0;
        if (length <= 0) {
            Forget();
            return -1;
        }
        for (ssize_t at = 0; at < length;) {
            const auto *event = reinterpret_cast<const struct inotify_event *>(buffer + at);
            at += static_cast<ssize_t>(sizeof(struct inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW) {
                Forget();
                return -1;
            }
            bool folderGone = (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) != 0;
            for (WatchedFile &file : s_files) {
                if (!file.used || file.folderWatch != event->wd) continue;
                if (!folderGone &&
                    (event->len == 0 || std::strcmp(file.path + file.nameAt, event->name) != 0))
                    continue;
                changed(file.path, context);
                if (folderGone) file.used = false;
            }
        }
    }
}
