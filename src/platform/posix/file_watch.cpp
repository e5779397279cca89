// Watching files for changes through inotify: on the folder that holds each
// file, and on every folder on the way to it, so that whatever changes what
// the path names is reported, not only a change of the file: the file written
// or replaced, but also a folder on the way renamed, moved away and back, or
// swapped for another, a link on the way pointed elsewhere. Links are followed
// and their targets' folders watched too; a change of the mount table counts
// as a change of every file.
//
// A thread of the watch's own drains the kernel's queue into a flag per file
// and one counter, so that a caller learns that nothing changed from the
// counter alone, without a system call. The thread runs only the code of this
// file, touches only the records below, is started at the first watch and is
// stopped and joined by plat_StopWatching (the library's unload). Where it
// cannot be started the callers drain the queue themselves.
//
// Only local file systems are watched: a network file system's changes made
// on another machine are never reported.
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>

#include "platform/platform.h"

namespace {

// Plain records in fixed tables: a watch may be set up while the library is
// loaded, before the constructors of objects with dynamic initialisation run.
const size_t kMostFiles = 16;
const size_t kMostLinks = 32;    // folders on the way to one file, link targets included
const size_t kMostFolders = 96;  // watched folders of all files
const int kMostSymlinks = 8;     // links followed on the way to one file
const size_t kPathSize = 4096;

// One folder on the way to a file and the name in it that leads on.
struct WatchLink {
    int watch;       // the folder's inotify watch
    bool holdsFile;  // the folder that holds the file: every event of the name counts
    char name[NAME_MAX + 1];
};

struct WatchedFile {
    bool used;
    bool armed;    // watched since the last report; a reported file waits to be watched again
    bool changed;  // reported by the queue, not yet taken
    size_t linkCount;
    WatchLink links[kMostLinks];
    char path[kPathSize];
};

struct WatchedFolder {
    int watch;
    int users;      // links of the files that lead through it
    bool dead;      // the system dropped the watch (the folder is gone)
    bool contents;  // watched for its files' content too (kFolderEvents)
    uint64_t device, inode;
};

const uint32_t kNameEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
const uint32_t kSelfEvents = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT;
// A folder on the way is watched for its names only; the folder that holds
// a file for the changes of its files' content too. Only these make the
// kernel mark every entry of the folder when the watch is added, which takes
// long in a folder that has seen many files come and go (/tmp).
const uint32_t kWayEvents =
    kNameEvents | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_DONT_FOLLOW;
const uint32_t kFolderEvents = kWayEvents | IN_CLOSE_WRITE | IN_MODIFY | IN_ATTRIB;

pthread_mutex_t s_mutex = PTHREAD_MUTEX_INITIALIZER;  // the tables, between the thread and callers
int s_descriptor = -1;                                // the inotify queue
int s_stop[2] = {-1, -1};  // a byte written to s_stop[1] stops the thread
int s_mounts = -1;         // /proc/self/mounts: polled for changes
bool s_threaded = false;   // the thread runs
pthread_t s_thread;
std::atomic<bool> s_running{false};  // the thread has begun its loop
bool s_forked = false;               // the watch belongs to the parent of this process
bool s_lost = false;                 // changes were lost: every file counts as changed
WatchedFile s_files[kMostFiles];
WatchedFolder s_folders[kMostFolders];
size_t s_folderCount = 0;

// Bumped by the queue's reader whenever a file was found changed; a caller
// that has seen the value has nothing to take.
std::atomic<uint32_t> s_reported{0};
uint32_t s_taken = 0;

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

// ---- The folders' watches (the mutex held) ----

WatchedFolder *FolderOfWatch(int watch) {
    for (size_t i = 0; i < s_folderCount; ++i)
        if (s_folders[i].watch == watch) return &s_folders[i];
    return nullptr;
}

// A watch on the folder whose status is given (the folder itself, never a
// link's target), for its files' content too when `holdsFile`: the one the
// queue holds on it already, or a new one. A folder is watched once while a
// file leads through it. The watch, or -1 when the folder cannot be watched.
int WatchFolder(const char *folder, const struct stat &status, bool holdsFile) {
    const uint64_t device = static_cast<uint64_t>(status.st_dev);
    const uint64_t inode = static_cast<uint64_t>(status.st_ino);
    WatchedFolder *known = nullptr;
    for (size_t i = 0; i < s_folderCount && known == nullptr; ++i)
        if (!s_folders[i].dead && s_folders[i].device == device && s_folders[i].inode == inode)
            known = &s_folders[i];
    if (known != nullptr && (known->contents || !holdsFile)) {
        ++known->users;
        return known->watch;
    }
    int watch = inotify_add_watch(s_descriptor, folder, holdsFile ? kFolderEvents : kWayEvents);
    if (watch < 0) return -1;
    if (known == nullptr || known->watch != watch) known = FolderOfWatch(watch);
    if (known == nullptr) {
        if (s_folderCount >= kMostFolders) {
            inotify_rm_watch(s_descriptor, watch);
            return -1;
        }
        known = &s_folders[s_folderCount++];
        *known = WatchedFolder{watch, 0, false, false, 0, 0};
    }
    known->device = device;
    known->inode = inode;
    known->contents = known->contents || holdsFile;
    ++known->users;
    return watch;
}

void Release(const WatchLink *links, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        WatchedFolder *folder = FolderOfWatch(links[i].watch);
        if (folder == nullptr || --folder->users > 0) continue;
        if (!folder->dead) inotify_rm_watch(s_descriptor, folder->watch);
        *folder = s_folders[--s_folderCount];
    }
}

void DropLinks(WatchedFile &file) {
    Release(file.links, file.linkCount);
    file.linkCount = 0;
}

bool AddLink(WatchedFile &file, const char *folder, const struct stat &status, const char *name,
             size_t nameLength, bool holdsFile) {
    if (file.linkCount >= kMostLinks || nameLength > NAME_MAX) return false;
    int watch = WatchFolder(folder, status, holdsFile);
    if (watch < 0) return false;
    WatchLink &link = file.links[file.linkCount++];
    link.watch = watch;
    link.holdsFile = holdsFile;
    std::memcpy(link.name, name, nameLength);
    link.name[nameLength] = '\0';
    return true;
}

// Watches every folder on the way to the file at `path` (absolute), from the
// root down, so that each folder is watched before what is in it is looked
// at: a change made meanwhile is reported. Links on the way are followed, and
// the folders on the way to their targets watched as well. A folder that is
// missing ends the way: its creation in the folder above is reported. False
// when the file cannot be watched reliably.
bool Walk(WatchedFile &file) {
    char walk[kPathSize];  // the path being walked; a link's target takes its place
    std::strcpy(walk, file.path);
    int symlinks = 0;
    char folder[kPathSize] = "/";
    struct stat folderStatus;  // of `folder`
    if (lstat(folder, &folderStatus) != 0) return false;
    size_t at = 1;  // where the next component begins in `walk`
    for (;;) {
        while (walk[at] == '/') ++at;
        if (walk[at] == '\0') return false;  // the path names a folder
        const char *component = walk + at;
        size_t length = std::strcspn(component, "/");
        const bool last = component[length] == '\0';
        if (length == 1 && component[0] == '.') {
            at += length;
            continue;
        }
        if (length == 2 && component[0] == '.' && component[1] == '.') {
            // The folder walked so far has no links in it: its parent by the text.
            if (last) return false;
            char *slash = std::strrchr(folder, '/');
            if (slash != nullptr && slash != folder)
                *slash = '\0';
            else
                std::strcpy(folder, "/");
            if (lstat(folder, &folderStatus) != 0) return false;
            at += length;
            continue;
        }
        if (!AddLink(file, folder, folderStatus, component, length, last)) return false;
        char next[kPathSize];
        size_t folderLength = std::strlen(folder);
        if (folderLength + 1 + length >= sizeof next) return false;
        std::memcpy(next, folder, folderLength);
        size_t n = folderLength;
        if (next[n - 1] != '/') next[n++] = '/';
        std::memcpy(next + n, component, length);
        next[n + length] = '\0';
        struct stat status;
        if (lstat(next, &status) != 0) return last ? LocalFileSystem(folder) : true;
        if (S_ISLNK(status.st_mode)) {
            if (++symlinks > kMostSymlinks) return false;
            char target[kPathSize];
            ssize_t targetLength = readlink(next, target, sizeof target - 1);
            if (targetLength <= 0) return false;
            target[targetLength] = '\0';
            // The rest of the way after the link's target.
            char rest[kPathSize];
            std::strcpy(rest, component + length);
            char joined[kPathSize];
            int written =
                target[0] == '/'
                    ? std::snprintf(joined, sizeof joined, "%s%s", target, rest)
                    : std::snprintf(joined, sizeof joined, "%s/%s%s", folder, target, rest);
            if (written < 0 || static_cast<size_t>(written) >= sizeof joined) return false;
            std::strcpy(walk, joined);
            std::strcpy(folder, "/");
            if (lstat(folder, &folderStatus) != 0) return false;
            at = 1;
            continue;
        }
        if (last) return S_ISREG(status.st_mode) && LocalFileSystem(folder);
        if (!S_ISDIR(status.st_mode)) return true;  // no file can be there
        std::strcpy(folder, next);
        folderStatus = status;
        at += length;
    }
}

// Watches the way to the file anew. The watches of the way before are given
// back only afterwards, so that a folder on both ways keeps its watch.
bool Arm(WatchedFile &file) {
    WatchLink before[kMostLinks];
    const size_t beforeCount = file.linkCount;
    std::memcpy(before, file.links, beforeCount * sizeof before[0]);
    file.linkCount = 0;
    const bool armed = Walk(file);
    Release(before, beforeCount);
    return armed;
}

// ---- The queue (the mutex held) ----

void MarkAllChanged() {
    for (WatchedFile &file : s_files) {
        if (!file.used) continue;
        file.changed = true;
        file.armed = false;
    }
}

// Marks the files that an event concerns. True when one was marked.
bool Mark(const struct inotify_event &event) {
    if (event.mask & IN_Q_OVERFLOW) {
        s_lost = true;
        MarkAllChanged();
        return true;
    }
    if (event.mask & IN_IGNORED) {
        if (WatchedFolder *folder = FolderOfWatch(event.wd)) folder->dead = true;
    }
    bool marked = false;
    for (WatchedFile &file : s_files) {
        if (!file.used || !file.armed) continue;
        for (size_t i = 0; i < file.linkCount; ++i) {
            const WatchLink &link = file.links[i];
            if (link.watch != event.wd) continue;
            bool concerns = (event.mask & kSelfEvents) != 0;
            if (!concerns && event.len > 0 && std::strcmp(link.name, event.name) == 0)
                concerns = link.holdsFile || (event.mask & kNameEvents) != 0;
            if (!concerns) continue;
            file.changed = true;
            file.armed = false;
            marked = true;
            break;
        }
    }
    return marked;
}

// The coarse clock of the system, in nanoseconds: read without a system call,
// it advances once a tick (a few milliseconds).
int64_t CoarseNow() {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// When the queue was last read to its end: every event queued before that
// tick has been taken into the flags.
std::atomic<int64_t> s_drainedAt{-1};

// Reads what the queue holds now, to its end, without waiting; the mutex is
// held throughout, so that a reader that finds the queue empty knows that
// what was read before is marked. False when the queue is gone (every file
// then counts as changed).
bool Drain() {
    alignas(struct inotify_event) char buffer[8192];
    pthread_mutex_lock(&s_mutex);
    const int64_t started = CoarseNow();
    bool marked = false, alive = true;
    for (;;) {
        ssize_t length = read(s_descriptor, buffer, sizeof buffer);
        if (length < 0 && errno == EINTR) continue;
        if (length < 0 && errno == EAGAIN) break;
        if (length <= 0) {
            s_lost = true;
            MarkAllChanged();
            marked = true;
            alive = false;
            break;
        }
        for (ssize_t at = 0; at < length;) {
            const auto *event = reinterpret_cast<const struct inotify_event *>(buffer + at);
            at += static_cast<ssize_t>(sizeof(struct inotify_event) + event->len);
            marked = Mark(*event) || marked;
        }
    }
    pthread_mutex_unlock(&s_mutex);
    if (marked) s_reported.fetch_add(1, std::memory_order_release);
    // Published once the marks are: a caller that sees this tick finds them.
    s_drainedAt.store(started, std::memory_order_release);
    return alive;
}

void MountsChanged() {
    pthread_mutex_lock(&s_mutex);
    MarkAllChanged();
    pthread_mutex_unlock(&s_mutex);
    s_reported.fetch_add(1, std::memory_order_release);
}

// The thread: waits for the queue, the mount table or the stop byte.
void *Run(void *) {
    s_running.store(true, std::memory_order_release);
    for (;;) {
        struct pollfd waits[3] = {
            {s_descriptor, POLLIN, 0}, {s_stop[0], POLLIN, 0}, {s_mounts, POLLPRI, 0}};
        int ready = poll(waits, s_mounts >= 0 ? 3 : 2, -1);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0 || (waits[1].revents != 0)) return nullptr;
        if (waits[2].revents & (POLLPRI | POLLERR)) MountsChanged();
        if (waits[0].revents != 0 && !Drain()) return nullptr;
    }
}

// ---- Setting up and giving back ----

void CloseDescriptor(int &descriptor) {
    if (descriptor >= 0) close(descriptor);
    descriptor = -1;
}

// Stops the thread and drops the watch. In a child of fork there is no thread
// and only its own copies of the descriptors are closed; the parent's queue
// stays as it is.
void Forget() {
    if (s_threaded && !s_forked) {
        ssize_t written = write(s_stop[1], "x", 1);
        (void)written;
        pthread_join(s_thread, nullptr);
    }
    s_threaded = false;
    CloseDescriptor(s_descriptor);
    CloseDescriptor(s_stop[0]);
    CloseDescriptor(s_stop[1]);
    CloseDescriptor(s_mounts);
    s_forked = false;
    s_lost = false;
    for (WatchedFile &file : s_files) file = WatchedFile{};
    s_folderCount = 0;
}

// fork copies the tables as the caller's thread sees them: never while the
// watch's thread changes them. The child has no thread and never reads the
// parent's queue.
void BeforeFork() { pthread_mutex_lock(&s_mutex); }
void AfterForkInParent() { pthread_mutex_unlock(&s_mutex); }
void AfterForkInChild() {
    pthread_mutex_unlock(&s_mutex);
    s_forked = true;
}

void StartThread() {
    if (pipe2(s_stop, O_CLOEXEC | O_NONBLOCK) != 0) return;
    s_mounts = open("/proc/self/mounts", O_RDONLY | O_CLOEXEC);
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return;
    pthread_attr_setstacksize(&attributes, 64 * 1024);
    // The host's signals are never handled on this thread.
    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    s_running.store(false, std::memory_order_relaxed);
    s_threaded = pthread_create(&s_thread, &attributes, Run, nullptr) == 0;
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    pthread_attr_destroy(&attributes);
    // The caller goes on only once the thread's start is over: the system's
    // (and a sanitizer's) set-up of a thread takes the allocator's locks, and
    // a fork of the host's meanwhile would leave its child those locks held.
    while (s_threaded && !s_running.load(std::memory_order_acquire)) sched_yield();
}

bool Open() {
    if (s_forked) Forget();
    if (s_descriptor >= 0) return true;
    static bool registered = false;
    if (!registered) {
        if (pthread_atfork(BeforeFork, AfterForkInParent, AfterForkInChild) != 0) return false;
        registered = true;
    }
    s_descriptor = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (s_descriptor < 0) return false;
    StartThread();
    return true;
}

WatchedFile *FileOf(const char *path) {
    for (WatchedFile &file : s_files)
        if (file.used && std::strcmp(file.path, path) == 0) return &file;
    return nullptr;
}

// A file in a folder of a network file system is refused before anything is
// watched: a caller that compares it at every use asks for it every time.
bool OnNetworkFileSystem(const char *path) {
    char folder[kPathSize];
    const char *slash = std::strrchr(path, '/');
    size_t length = slash == path ? 1 : static_cast<size_t>(slash - path);
    std::memcpy(folder, path, length);
    folder[length] = '\0';
    struct statfs status;
    return statfs(folder, &status) == 0 && !LocalFileSystem(folder);
}

}  // namespace

int plat_WatchFile(const char *path) {
    if (path == nullptr || path[0] != '/' || std::strlen(path) >= kPathSize) return -1;
    if (OnNetworkFileSystem(path) || !Open()) return -1;
    pthread_mutex_lock(&s_mutex);
    WatchedFile *file = FileOf(path);
    if (file == nullptr) {
        for (WatchedFile &free : s_files) {
            if (free.used) continue;
            file = &free;
            *file = WatchedFile{};
            file->used = true;
            std::strcpy(file->path, path);
            break;
        }
    }
    int result = -1;
    if (file != nullptr && file->armed && !file->changed) {
        result = 0;
    } else if (file != nullptr) {
        // Armed before anything is read: a change from here on is reported.
        file->changed = false;
        file->armed = Arm(*file);
        if (!file->armed) {
            DropLinks(*file);
            file->used = false;
        }
        result = file->armed ? 0 : -1;
    }
    pthread_mutex_unlock(&s_mutex);
    return result;
}

void plat_UnwatchFile(const char *path) {
    if (path == nullptr || s_descriptor < 0 || s_forked) return;
    pthread_mutex_lock(&s_mutex);
    if (WatchedFile *file = FileOf(path)) {
        DropLinks(*file);
        file->used = false;
        file->armed = false;
    }
    pthread_mutex_unlock(&s_mutex);
}

void plat_StopWatching() { Forget(); }

bool plat_WatchKeepsFoldersOpen() { return false; }

unsigned plat_ChangeReportDelayMs() {
    struct timespec resolution;
    if (clock_getres(CLOCK_MONOTONIC_COARSE, &resolution) != 0) return 1000;
    const int64_t ns = static_cast<int64_t>(resolution.tv_sec) * 1000000000 + resolution.tv_nsec;
    return static_cast<unsigned>((ns + 999999) / 1000000);
}

int plat_TakeChanges(void (*changed)(const char *path, void *context), void *context) {
    if (s_forked) {
        Forget();
        return -1;
    }
    if (s_descriptor < 0) return 0;
    // The thread takes each change within moments. So that no change waits
    // longer than a tick of the coarse clock whatever keeps the thread from
    // running, the caller reads the queue itself once in a tick in which it
    // has not been read: one system call in a few milliseconds at the most.
    if (!s_threaded || s_drainedAt.load(std::memory_order_acquire) != CoarseNow()) {
        if (!Drain() && !s_threaded) {
            Forget();
            return -1;
        }
    }
    const uint32_t reported = s_reported.load(std::memory_order_acquire);
    if (reported == s_taken) return 0;
    s_taken = reported;
    // The files to report, taken under the mutex and reported outside it.
    size_t marked[kMostFiles];
    size_t count = 0;
    pthread_mutex_lock(&s_mutex);
    bool lost = s_lost;
    s_lost = false;
    for (size_t i = 0; i < kMostFiles; ++i) {
        if (!s_files[i].used || !s_files[i].changed) continue;
        s_files[i].changed = false;
        marked[count++] = i;
    }
    pthread_mutex_unlock(&s_mutex);
    if (lost) return -1;
    for (size_t i = 0; i < count; ++i) changed(s_files[marked[i]].path, context);
    return 0;
}
