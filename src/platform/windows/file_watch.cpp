// Watching files for changes through the system's change notifications: on the
// folder that holds each file, and on every folder on the way to it from the
// drive's root, so that whatever changes what the path names is reported, not
// only a change of the file: the file written or replaced, but also a folder
// on the way renamed, moved away and back or swapped for another.
//
// The notifications are asked with a wait that does not wait, at the first
// comparison of each call: no file is opened to learn that nothing changed.
// No thread of its own drains them, as one does on POSIX: a DLL that is
// unloaded runs its teardown under the loader lock, where a thread of its own
// could not be joined (its exit waits for that lock).
//
// Only local drives are watched: a network drive's changes made on another
// machine are never reported. Paths through links or junctions (reparse
// points) are not watched either: the folders behind them are not on the way.
#include <windows.h>

#include <cstring>

#include "platform/platform.h"

namespace {

const size_t kMostFiles = 16;
const size_t kMostLinks = 32;    // folders on the way to one file
const size_t kMostFolders = 96;  // watched folders of all files

struct WatchedFolder {
    bool used;
    bool dead;       // its notification ended (the folder is gone): never asked again
    bool holdsFile;  // the folder of a file: its writes count too
    HANDLE change;
    int users;  // links of the files that lead through it
    char path[MAX_PATH];
};

struct WatchedFile {
    bool used;
    bool armed;    // watched since the last report
    bool changed;  // reported, not yet taken
    size_t linkCount;
    int links[kMostLinks];  // the folders on the way, by their place in s_folders
    char path[MAX_PATH];
};

WatchedFile s_files[kMostFiles];
WatchedFolder s_folders[kMostFolders];
bool s_lost = false;

const DWORD kNameChanges = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME;
const DWORD kFileChanges = kNameChanges | FILE_NOTIFY_CHANGE_ATTRIBUTES | FILE_NOTIFY_CHANGE_SIZE |
                           FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_CREATION;

void CloseFolder(WatchedFolder &folder) {
    if (folder.change != INVALID_HANDLE_VALUE && folder.change != nullptr)
        FindCloseChangeNotification(folder.change);
    folder = WatchedFolder{};
}

// The place of a watch on the folder in s_folders, or -1 when it cannot be watched.
int WatchFolder(const char *path, bool holdsFile) {
    int free = -1;
    for (size_t i = 0; i < kMostFolders; ++i) {
        WatchedFolder &folder = s_folders[i];
        if (!folder.used) {
            if (free < 0) free = static_cast<int>(i);
            continue;
        }
        if (folder.dead || lstrcmpiA(folder.path, path) != 0) continue;
        if (holdsFile && !folder.holdsFile) {
            // Watched for its names only so far: the writes of its file count now.
            HANDLE change = FindFirstChangeNotificationA(path, FALSE, kFileChanges);
            if (change == INVALID_HANDLE_VALUE) return -1;
            FindCloseChangeNotification(folder.change);
            folder.change = change;
            folder.holdsFile = true;
        }
        ++folder.users;
        return static_cast<int>(i);
    }
    if (free < 0) return -1;
    HANDLE change =
        FindFirstChangeNotificationA(path, FALSE, holdsFile ? kFileChanges : kNameChanges);
    if (change == INVALID_HANDLE_VALUE) return -1;
    WatchedFolder &folder = s_folders[free];
    folder.used = true;
    folder.holdsFile = holdsFile;
    folder.change = change;
    folder.users = 1;
    lstrcpynA(folder.path, path, MAX_PATH);
    return free;
}

void DropLinks(WatchedFile &file) {
    for (size_t i = 0; i < file.linkCount; ++i) {
        WatchedFolder &folder = s_folders[file.links[i]];
        if (folder.used && --folder.users <= 0) CloseFolder(folder);
    }
    file.linkCount = 0;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Watches every folder on the way to the file, from the drive's root down, so
// that each folder is watched before what is in it is looked at. A folder that
// is missing ends the way: its creation in the folder above is reported.
// False when the file cannot be watched reliably.
bool Arm(WatchedFile &file) {
    DropLinks(file);
    const char *path = file.path;
    // A path on a drive ("C:\..."); a network path is never watched.
    if (!((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) ||
        path[1] != ':' || !IsSeparator(path[2]))
        return false;
    char folder[MAX_PATH] = {path[0], ':', '\\', '\0'};
    UINT drive = GetDriveTypeA(folder);
    if (drive != DRIVE_FIXED && drive != DRIVE_REMOVABLE && drive != DRIVE_RAMDISK) return false;
    size_t at = 3, length = 3;
    for (;;) {
        while (IsSeparator(path[at])) ++at;
        const char *component = path + at;
        size_t size = 0;
        while (component[size] != '\0' && !IsSeparator(component[size])) ++size;
        if (size == 0) return false;  // the path names a folder
        const bool last = component[size] == '\0';
        if ((size == 1 && component[0] == '.') ||
            (size == 2 && component[0] == '.' && component[1] == '.'))
            return false;  // made absolute by the text already
        int watched = WatchFolder(folder, last);
        if (watched < 0 || file.linkCount >= kMostLinks) {
            if (watched >= 0 && --s_folders[watched].users <= 0) CloseFolder(s_folders[watched]);
            return false;
        }
        file.links[file.linkCount++] = watched;
        if (length + (length > 3 ? 1 : 0) + size >= MAX_PATH) return false;
        if (length > 3) folder[length++] = '\\';
        std::memcpy(folder + length, component, size);
        length += size;
        folder[length] = '\0';
        DWORD attributes = GetFileAttributesA(folder);
        if (attributes == INVALID_FILE_ATTRIBUTES) return true;  // missing: watched above
        if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return false;
        const bool isFolder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (last) return !isFolder;
        if (!isFolder) return true;  // no file can be there
        at += size;
    }
}

void MarkFolderChanged(int folder) {
    for (WatchedFile &file : s_files) {
        if (!file.used || !file.armed) continue;
        for (size_t i = 0; i < file.linkCount; ++i) {
            if (file.links[i] != folder) continue;
            file.changed = true;
            file.armed = false;
            break;
        }
    }
}

void MarkAllChanged() {
    for (WatchedFile &file : s_files) {
        if (!file.used) continue;
        file.changed = true;
        file.armed = false;
    }
}

// Takes the notifications that the folders have given since they were last
// asked, without waiting. False when they could not be asked.
bool Poll() {
    HANDLE handles[MAXIMUM_WAIT_OBJECTS];
    int places[MAXIMUM_WAIT_OBJECTS];
    size_t next = 0;
    while (next < kMostFolders) {
        DWORD count = 0;
        for (; next < kMostFolders && count < MAXIMUM_WAIT_OBJECTS; ++next) {
            if (!s_folders[next].used || s_folders[next].dead) continue;
            handles[count] = s_folders[next].change;
            places[count++] = static_cast<int>(next);
        }
        // Each signalled folder once, and then no more in this round: a
        // wait gives the first signalled handle, and a folder that changes
        // all the time (the temporary folder) must not hide the others. Each
        // is asked for its next change first, so that a change from here on
        // signals it again.
        while (count > 0) {
            DWORD result = WaitForMultipleObjects(count, handles, FALSE, 0);
            if (result == WAIT_TIMEOUT) break;
            if (result >= WAIT_OBJECT_0 + count) return false;
            const DWORD index = result - WAIT_OBJECT_0;
            // The folder is gone when it cannot be asked again: its files are
            // watched anew from the root.
            if (!FindNextChangeNotification(handles[index])) s_folders[places[index]].dead = true;
            MarkFolderChanged(places[index]);
            handles[index] = handles[count - 1];
            places[index] = places[count - 1];
            --count;
        }
    }
    return true;
}

WatchedFile *FileOf(const char *path) {
    for (WatchedFile &file : s_files)
        if (file.used && lstrcmpiA(file.path, path) == 0) return &file;
    return nullptr;
}

}  // namespace

int plat_WatchFile(const char *path) {
    if (path == nullptr || std::strlen(path) >= MAX_PATH) return -1;
    WatchedFile *file = FileOf(path);
    if (file == nullptr) {
        for (WatchedFile &free : s_files) {
            if (free.used) continue;
            file = &free;
            *file = WatchedFile{};
            file->used = true;
            lstrcpynA(file->path, path, MAX_PATH);
            break;
        }
    }
    if (file == nullptr) return -1;
    if (file->armed && !file->changed) return 0;
    file->changed = false;
    file->armed = Arm(*file);
    if (!file->armed) {
        DropLinks(*file);
        file->used = false;
        return -1;
    }
    return 0;
}

void plat_UnwatchFile(const char *path) {
    if (path == nullptr) return;
    if (WatchedFile *file = FileOf(path)) {
        DropLinks(*file);
        *file = WatchedFile{};
    }
}

void plat_StopWatching() {
    for (WatchedFile &file : s_files) file = WatchedFile{};
    for (WatchedFolder &folder : s_folders)
        if (folder.used) CloseFolder(folder);
    s_lost = false;
}

bool plat_WatchKeepsFoldersOpen() { return true; }

// Windows signals a notification with the change itself. Wine relays them
// from its server process, which takes a moment, more on a busy machine.
unsigned plat_ChangeReportDelayMs() {
    HMODULE system = GetModuleHandleA("ntdll.dll");
    const bool relayed = system != nullptr && GetProcAddress(system, "wine_get_version") != nullptr;
    return relayed ? 500 : 0;
}

int plat_TakeChanges(void (*changed)(const char *path, void *context), void *context) {
    if (!Poll()) {
        s_lost = true;
        MarkAllChanged();
    }
    if (s_lost) {
        s_lost = false;
        for (WatchedFile &file : s_files) file.changed = false;
        return -1;
    }
    for (WatchedFile &file : s_files) {
        if (!file.used || !file.changed) continue;
        file.changed = false;
        changed(file.path, context);
    }
    return 0;
}
