// The Profile store: the library's own reader and writer of INI-style files.
// It holds every file it has read (up to eight, the least recently used one
// released first), each parsed once and compared with the disk at the start
// of every call, and it saves the files an editing operation changed once, at
// the operation's end, under a lock shared with other processes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

struct ProfileItem;

// The key enumeration context, owned and filled by the caller except for the
// cursor fields, which the store sets.
struct ProfileKeyEnum {
    const char *file = nullptr;     // profile file name
    const char *section = nullptr;  // section to enumerate
    char *key = nullptr;            // in: the pattern (prof_FindFirstKey); out: the key found
    int32_t keySize = 0;            // 0: do not write the found key back
    ProfileItem *cursor = nullptr;  // next item to examine; null when ended
    uint64_t generation = 0;        // which load of the file the cursor belongs to
};

// Makes sure the store holds the file, loading it when needed: 0, or -1 when
// the load failed (out of memory, traced). A file that does not exist or
// cannot be opened is held as an empty profile.
int prof_Hold(const char *file);

// 1 when the section exists, else 0.
int prof_SectionExists(const char *section, const char *file);
// Characters placed in `out` (unquoted value, or the default), cut to size-1.
int prof_GetString(const char *section, const char *key, const char *defaultText, char *out,
                   int size, const char *file);
int32_t prof_GetInt(const char *section, const char *key, int32_t defaultValue, const char *file);
// 0 found, 1 no (further) matching key, -1 bad argument or load failure / stale cursor.
int prof_FindFirstKey(ProfileKeyEnum *context, char *value, int valueSize);
int prof_FindNextKey(ProfileKeyEnum *context, char *value, int valueSize);

// The values of the numbered keys PREFIX<first>, PREFIX<first + 1>, ... of a
// section (keys as "%d" numbers them, found without regard to case), each as
// prof_GetString delivers it (unquoted, whole), up to the first number whose key
// is missing or reads "none": one pass over the section. 0, or -1 when the file
// cannot be loaded (values empty).
int prof_ReadNumberedList(const char *section, const char *prefix, int first, const char *file,
                          std::vector<std::string> &values);
// The same values handed to `visit` in order (number, the value's characters,
// their count; not terminated), until it returns true.
using ProfileListVisit = std::function<bool(int number, const char *value, size_t length)>;
int prof_WalkNumberedList(const char *section, const char *prefix, int first, const char *file,
                          const ProfileListVisit &visit);
// Calls `visit` for each named section of the file that holds the key, in
// file order, with the section's name and its first value of the key as
// prof_GetString delivers it into a buffer of `size`. The visit must not use
// the store. 0, or -1 when the load failed (traced).
int prof_ForEachValue(const char *file, const char *key, int size,
                      void (*visit)(const char *section, const char *value, void *context),
                      void *context);

// key null: delete the section; value null: delete the key. 1 done (and saved,
// outside an edit), 0 failed.
int prof_WriteString(const char *section, const char *key, const char *value, const char *file);
// Adds a further line for the key. 1 done (and saved, outside an edit), 0 failed.
int prof_AppendString(const char *section, const char *key, const char *value, const char *file);

// ---- Calls ----

// An exported call begins and ends (calls may nest). Within one call each held
// file is compared with the disk at most once; outside calls at every access.
void prof_BeginCall();
void prof_EndCall();
// The serial of the running outermost call; 0 outside calls.
uint64_t prof_CallSerial();

// Makes sure the store holds the file as it is on disk (compared once per
// call; `force`: compared again) and gives the identity of what it holds
// (all zero for a missing or unnamed file), and whether the platform watches
// it (when `watched` is given). 0, or -1 when the load failed.
int prof_Refresh(const char *file, bool force, plat_FileIdentity *identity,
                 bool *watched = nullptr);
// A number that changes whenever a held file, or any other file watched with
// plat_WatchFile, may have changed (as the watch reports, taken once per
// call), was loaded, saved or released, or stopped being watched: while it
// stays the same, watched files that were found in step are still in step,
// with no comparison.
uint64_t prof_ChangeEpoch();

// ---- Editing operations ----

// When an editing operation takes the locks of its files.
enum ProfileLockTime {
    PROF_LOCK_AT_START,  // at its start, so that it works on the newest content
    PROF_LOCK_AT_SAVE,   // when it saves a changed file: an operation that changes
                         // nothing takes no lock and creates no lock file
};

// What prof_CommitEdit gives when a file the operation changed, and did not
// lock at its start, was saved by another program since the operation read it.
const int PROF_CONFLICT = -2;

// Starts an editing operation: every write until prof_CommitEdit changes the
// cache only. With PROF_LOCK_AT_START takes the lock of each named file
// (waiting a few seconds at most) and then compares it with the disk, so that
// the operation works on the newest content: 0, or -1 when a lock could not be
// had (the operation can still read, its commit fails when it has changed a
// file). With PROF_LOCK_AT_SAVE nothing is locked now: 0.
int prof_BeginEdit(const char *const *files, int count, ProfileLockTime when = PROF_LOCK_AT_START);
// Saves each file the operation changed, once, and releases the locks: first
// every changed file is locked (those not locked at the start), then each is
// saved. 0; PROF_CONFLICT when a file locked only now is no longer what the
// operation read (nothing is saved); -1 (traced) when a lock, a write or a
// save failed. Unless 0, the files still unsaved are released (read again from
// disk, unchanged), so that nothing of the operation is kept when the
// operation changed one file.
int prof_CommitEdit();
// Ends the operation without saving: the files it changed are released, the
// file on disk stays as it was.
void prof_AbortEdit();
// True while an editing operation runs.
bool prof_InEdit();

// ---- Looking at the store ----

// Frees every held file (the library releases it when it is unloaded).
void prof_ReleaseCache();
// Stops watching the held files and gives the platform's watch back: each
// is compared with the disk at its next use, and watched again then.
void prof_ReleaseWatches();
// How many times the process has loaded a file.
uint32_t prof_LoadCount();
// True when the store holds the file (compared with nothing).
bool prof_IsHeld(const char *file);
// The identity of the held content of the file; all zero when not held.
plat_FileIdentity prof_HeldIdentity(const char *file);
