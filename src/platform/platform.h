// The operating-system layer. No other folder calls POSIX (or, later, Windows)
// directly: everything that touches files, the environment, the loaded module or
// the host's echo window goes through these functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// ---- Folder resolution (stands in for the host suite's resolver library) ----

// The main database in the suite's configuration folder:
// $GNSSANT_CONFIG_DIR/antenna.ini, else the empty text. Always terminated.
void plat_ResolveMainDatabase(char *path, size_t size);
// The custom database: $GNSSANT_CUSTOM_DIR/antenna.ini, else
// $XDG_CONFIG_HOME/gnssant/antenna.ini, else $HOME/.config/gnssant/antenna.ini,
// else the empty text.
void plat_ResolveCustomDatabase(char *path, size_t size);
// A calibration file name in the suite's calibration folder:
// $GNSSANT_PCV_DIR/<name>, else the empty text.
void plat_ResolveCalibrationFile(const char *name, char *path, size_t size);
// Paths from the environment are made absolute; a result that does not fit
// `size` gives the empty text.

// ---- Paths ----

// Makes `in` absolute against the current folder into `out`.
// 0 on success, -1 when the result does not fit (out is then empty).
int plat_MakeAbsolute(const char *in, char *out, size_t size);
// The full path of the loaded library (the shared object that holds this code).
// 0 on success, -1 when it cannot be found or does not fit.
int plat_ModulePath(char *path, size_t size);
// The system folder that profile names without a folder are placed in:
// $GNSSANT_SYSTEM_DIR, else "/etc".
void plat_SystemFolder(char *path, size_t size);
// The platform's own folder separator ('/' on POSIX).
char plat_Separator();

// ---- Files ----

// 0 when something exists at the path (file or folder); fills *mtime (seconds)
// when mtime is not null. -1 otherwise.
int plat_Stat(const char *path, int64_t *mtime);
// The access test: mode 0 existence, 2 write, 4 read, 6 both. 0 when allowed.
int plat_Access(const char *path, int mode);
// 1 when the file counts as writable: the access test for writing succeeds and
// its mode has at least one write bit (so mode 0444 is read-only also for root).
int plat_IsWritable(const char *path);
// 1 when the file at `path` is a regular file (links followed) that a safe
// save can replace: its folder allows creating a file and renaming it over
// the file. 0 otherwise, also when nothing is there.
int plat_CanReplace(const char *path);
// 0 when the bare drive exists (never on POSIX, which has no drives).
int plat_DriveExists(const char *drive);
int plat_Rename(const char *from, const char *to);    // 0 or -1
int plat_CopyFile(const char *from, const char *to);  // 0 or -1; overwrites
int plat_DeleteFile(const char *path);                // 0 or -1

// Reads a whole file in text mode: a carriage return directly before a line
// feed is dropped; a lone carriage return stays. 0, or -1 when it cannot be opened.
int plat_ReadTextFile(const char *path, std::string &text);
// Opens a file in text mode for reading ("r") or writing ("w", "a"). Text mode
// writes a line feed as the platform's line end (CR LF on Windows).
FILE *plat_OpenText(const char *path, const char *mode);
// Reads one line of any length in text mode, without its line end.
// Returns 1 when a line was read, 0 at the end of the file.
int plat_ReadLine(FILE *file, std::string &line);
// Flushes a stream's data to the disk. 0 or -1.
int plat_CommitFile(FILE *file);

// Replaces the file at `path` with the text `content` without ever leaving it
// half written: the content goes to a temporary file in the same folder (in
// text mode: CR LF line ends on Windows), is flushed and synced, and is renamed
// over the file, which keeps its permission bits (attributes on Windows).
// On failure the file is unchanged and the temporary file is removed. 0 or -1.
int plat_ReplaceFile(const char *path, const std::string &content);

// What identifies the content of a file on disk: two identities that compare
// equal name the same, unchanged file (device, inode or file index, size and the
// modification time in nanoseconds).
struct plat_FileIdentity {
    uint64_t device;
    uint64_t inode;
    uint64_t size;
    int64_t modifiedNs;
};
bool operator==(const plat_FileIdentity &a, const plat_FileIdentity &b);
inline bool operator!=(const plat_FileIdentity &a, const plat_FileIdentity &b) { return !(a == b); }
// Fills *identity for the file at `path` (links followed). 0, or -1 when there
// is nothing there (the identity is then all zero).
int plat_GetFileIdentity(const char *path, plat_FileIdentity *identity);
// The same for an open file: the identity of the file it reads. 0, or -1.
int plat_GetOpenFileIdentity(FILE *file, plat_FileIdentity *identity);

// An exclusive lock between processes, held on a lock file (the file itself is
// created when missing and left in place). A lock dies with the process that
// holds it. plat_Lock waits at most `timeoutMs` milliseconds: 0 when the lock
// is held, -1 when it could not be taken in time or the lock file cannot be
// opened. plat_Unlock releases it; a released or never taken lock is ignored.
struct plat_FileLock {
    intptr_t handle = -1;
};
int plat_Lock(const char *lockPath, unsigned timeoutMs, plat_FileLock *lock);
void plat_Unlock(plat_FileLock *lock);

// Heap memory for the library's own structures (keyed tables, profile items,
// calibration grids); null when memory runs out or a failure is injected.
void *plat_Alloc(size_t size);
void *plat_Calloc(size_t count, size_t size);
void plat_Free(void *block);

// ---- Module, string table, echo window ----

typedef void *plat_Module;  // opaque module instance
// The module instance of this library.
plat_Module plat_ThisModule();
// Loads string `id` of the module's compiled-in string table into `buffer`,
// at most size-1 characters. Returns the number of characters, 0 when missing.
int plat_LoadString(plat_Module module, unsigned id, char *buffer, int size);

// POSIX has no windows: a "window" is an opaque handle, and sending it a
// message calls the handler a host (or a test) installed; none installed, nothing happens.
typedef void (*plat_MessageHandler)(void *window, unsigned message, intptr_t wparam,
                                    const char *lparam);
void plat_SetMessageHandler(plat_MessageHandler handler);
void plat_SendMessage(void *window, unsigned message, intptr_t wparam, const char *lparam);

// The environment: the value of a variable, or null when it is not set.
const char *plat_GetEnv(const char *name);

// ---- Watching files for changes ----

// A cheap test of whether files may have changed, for callers that would
// otherwise compare a file's identity at every use. A change of a watched file
// (written, replaced by a rename, moved, removed, created) is reported by the
// next plat_TakeChanges. A file the platform cannot watch reliably (a link, a
// file on a network file system, no watch left) is refused: the caller then
// compares it every time.
// 0 watched; -1 not watched.
int plat_WatchFile(const char *path);
// Stops watching the file.
void plat_UnwatchFile(const char *path);
// Stops watching every file and gives the platform's watch back (the library
// is unloaded); the next plat_WatchFile sets it up again.
void plat_StopWatching();
// Reports through `changed` each watched file that may have changed since the
// last call. 0, or -1 when changes may have been lost (every watched file may
// have changed, and none is watched any more).
int plat_TakeChanges(void (*changed)(const char *path, void *context), void *context);
