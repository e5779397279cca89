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
// save can replace: it has no further names (hard links), and its folder (the
// folder of the file a link names) allows creating a file and renaming it
// over the file. 0 otherwise, also when nothing is there.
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

// What identifies the content of a file on disk: two identities that compare
// equal name the same, unchanged file (device, inode or file index, size, the
// modification time and the change time in nanoseconds). The change time is
// set by the system at every change of the file (its content, its names, its
// attributes) and no program can set it back, so a file written in place
// with its old size and modification time put back still counts as changed.
struct plat_FileIdentity {
    uint64_t device;
    uint64_t inode;
    uint64_t size;
    int64_t modifiedNs;
    int64_t changedNs;
};
bool operator==(const plat_FileIdentity &a, const plat_FileIdentity &b);
inline bool operator!=(const plat_FileIdentity &a, const plat_FileIdentity &b) { return !(a == b); }
// Fills *identity for the file at `path` (links followed). 0, or -1 when there
// is nothing there (the identity is then all zero).
int plat_GetFileIdentity(const char *path, plat_FileIdentity *identity);
// The same for an open file: the identity of the file it reads. 0, or -1.
int plat_GetOpenFileIdentity(FILE *file, plat_FileIdentity *identity);
// The number of names (hard links) of the file at `path` (links followed);
// 0 when there is nothing there.
unsigned plat_NameCount(const char *path);

// A file kept open while its content is held, so that its identity keeps
// naming that content: the system does not hand the inode of an open file to
// another file, as it may once a replaced file is closed (two saves in one
// tick of the file times, of one size, could then look alike). Windows file
// indexes carry a sequence number of their own and are never handed on:
// nothing is kept open there, where an open file could not be replaced.
struct plat_HeldFile {
    intptr_t handle = -1;
};
// Reads the whole file as plat_ReadTextFile does and fills *identity with the
// identity of what was read, taken before the read (a change while it reads
// shows as a change afterwards). The file stays open in *held until
// plat_ReleaseHeldFile. 0, or -1 when it cannot be opened or read (the
// identity is then what stands at the path, all zero when nothing does).
int plat_ReadHeldTextFile(const char *path, std::string &text, plat_FileIdentity *identity,
                          plat_HeldFile *held);
void plat_ReleaseHeldFile(plat_HeldFile *held);

// Why a file service refused, for the callers that say so in their trace.
enum plat_Status {
    PLAT_OK = 0,
    PLAT_FAILED = -1,         // the system refused (no such folder, no room, no right)
    PLAT_TIMED_OUT = -2,      // another holder kept the lock for the whole wait
    PLAT_NOT_A_FILE = -3,     // a FIFO, a device, a socket or a folder where a file belongs
    PLAT_SEVERAL_NAMES = -4,  // the file has further names (hard links)
};

// Replaces the file at `path` with the text `content` without ever leaving it
// half written: the content goes to a temporary file in the folder of the file
// that the path names (links followed; in text mode: CR LF line ends on
// Windows), is flushed and synced, and is renamed over the file, which keeps
// its permission bits (attributes on Windows). Where the system has them the
// temporary file has no name until it is complete, so a process killed while
// it writes leaves nothing behind. A file with further names (hard links) is
// refused: the rename would split them, each name's later edits unseen through
// the others. PLAT_OK; PLAT_NOT_A_FILE, PLAT_SEVERAL_NAMES or PLAT_FAILED, the
// file then unchanged and the temporary file removed. On success, when given,
// *identity is the identity of the new file (whatever another process has put
// at the path since) and *held keeps it open (see plat_HeldFile).
int plat_ReplaceFile(const char *path, const std::string &content,
                     plat_FileIdentity *identity = nullptr, plat_HeldFile *held = nullptr);
// Removes the temporary files that saves of the file at `path` left behind
// when their process was killed. Only the caller holding the file's lock
// (plat_Lock) may call it: then no other save of the file is under way.
void plat_RemoveStaleTemporaries(const char *path);

// The exclusive lock between processes that guards replacing the file at
// `path`; a lock dies with the process that holds it. What is locked does not
// depend on a name staying put: on POSIX the file that the path resolves to
// itself (links followed; its folder while there is no file yet), checked
// under the lock to be still the one at the path, and taken again when a save
// has replaced it meanwhile; on Windows a lock file beside the file that no
// one can delete while a process has it open. Names of one file (links) share
// one lock, and the process may take the lock it holds again. Nothing blocks
// the caller beyond `timeoutMs` milliseconds: a FIFO or a device where the
// file belongs is refused at once. PLAT_OK when the lock is held;
// PLAT_TIMED_OUT, PLAT_NOT_A_FILE or PLAT_FAILED (the lock handle is then
// -1). plat_Unlock releases it; a released or never taken lock is ignored.
struct plat_FileLock {
    intptr_t handle = -1;
};
int plat_Lock(const char *path, unsigned timeoutMs, plat_FileLock *lock);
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
// otherwise compare a file's identity at every use. Whatever changes what the
// path names is reported by a later plat_TakeChanges: the file written,
// replaced by a rename, moved, removed or created, and also a folder on the
// way to it renamed, moved away and back or swapped for another, or a link on
// the way pointed elsewhere. A report comes from a thread of the platform's
// own within moments of the change; taking none costs no system call. A
// reported file is no longer watched until plat_WatchFile is called for it
// again, which the caller does before it compares the file. A file the
// platform cannot watch reliably (on a network file system, no watch left) is
// refused: the caller then compares it every time.
// 0 watched; -1 not watched.
int plat_WatchFile(const char *path);
// Stops watching the file.
void plat_UnwatchFile(const char *path);
// Stops watching every file, stops and joins the watch's thread and gives the
// platform's watch back (the library is unloaded); the next plat_WatchFile
// sets it up again.
void plat_StopWatching();
// True where a watch keeps the watched folders open (Windows), so that they
// cannot be deleted while it lasts: the library then gives the watch back
// whenever it is not initialised. POSIX watches hold nothing.
bool plat_WatchKeepsFoldersOpen();
// The longest a change of a watched file goes unreported, in milliseconds:
// a tick of the system's coarse clock. A plat_TakeChanges that begins that
// long after a change reports it, whatever keeps the watch's thread from
// running; most reports come within microseconds.
unsigned plat_ChangeReportDelayMs();
// Reports through `changed` each watched file that may have changed since the
// last call. 0, or -1 when changes may have been lost (every watched file may
// have changed, and none is watched any more).
int plat_TakeChanges(void (*changed)(const char *path, void *context), void *context);
