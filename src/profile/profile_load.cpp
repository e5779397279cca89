// The held files: loading them, comparing them with the disk, and releasing
// the least recently used one when the store is full.
#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "diagnostics/trace.h"
#include "profile/profile.h"
#include "profile/profile_cache.h"
#include "util/path.h"
#include "util/text.h"

namespace {

ProfileFile *s_files[PROF_MAX_FILES];
int s_fileCount = 0;
uint32_t s_loads = 0;
uint64_t s_useClock = 0;
ProfileFile *s_lastUsed = nullptr;  // the held file acquired last
// Changes whenever a held file (or another watched file) may have changed,
// was loaded, saved or released, or stopped being watched (see
// prof_ChangeEpoch).
uint64_t s_epoch = 1;

// Calls: the serial of the running outermost call, 0 outside calls.
int s_callDepth = 0;
uint64_t s_callSerial = 0;
uint64_t s_lastCall = 0;
uint64_t s_changesTaken = 0;  // the call whose reported changes have been taken

// A reported file is compared at its next use, and watched again first: the
// platform watches a file only until it reports it.
void MarkChanged(const char *path, void *) {
    ++s_epoch;  // a watched file outside the store too (a calibration file)
    ProfileFile *file = prof_HeldFile(path);
    if (file == nullptr) return;
    file->mayHaveChanged = true;
    file->watched = false;
    ++s_epoch;
}

// The changes reported since the last look, taken once per call: each held
// file that may have changed is marked for a comparison.
void TakeChanges() {
    if (s_callSerial != 0 && s_changesTaken == s_callSerial) return;
    s_changesTaken = s_callSerial;
    if (plat_TakeChanges(MarkChanged, nullptr) == 0) return;
    ++s_epoch;
    for (int i = 0; i < s_fileCount; ++i) {
        s_files[i]->mayHaveChanged = true;
        s_files[i]->watched = false;
    }
}

void Forget(ProfileFile *file) {
    if (s_lastUsed == file) s_lastUsed = nullptr;
    ++s_epoch;
    for (int i = 0; i < s_fileCount; ++i) {
        if (s_files[i] == file) {
            s_files[i] = s_files[--s_fileCount];
            s_files[s_fileCount] = nullptr;
            return;
        }
    }
}

// Room for one more file: the least recently used file that no editing
// operation has changed goes. False when every held file is changed.
bool MakeRoom() {
    if (s_fileCount < PROF_MAX_FILES) return true;
    ProfileFile *oldest = nullptr;
    for (int i = 0; i < s_fileCount; ++i) {
        if (!s_files[i]->dirty && (oldest == nullptr || s_files[i]->lastUse < oldest->lastUse))
            oldest = s_files[i];
    }
    if (oldest == nullptr) return false;
    prof_ReleaseFile(oldest);
    return true;
}

// Frees a file record that the store does not hold (yet).
void FreeUnheld(ProfileFile *file) {
    plat_ReleaseHeldFile(&file->held);
    prof_ClearFile(file);
    plat_Free(file);
}

ProfileFile *Load(const char *path) {
    if (!MakeRoom()) {
        UT_TRACE();
        return nullptr;
    }
    ProfileFile *file = prof_NewFile(path);
    if (file == nullptr) {
        UT_TRACE();
        return nullptr;
    }
    file->loadSerial = ++s_loads;
    // Watched first: a change from here on is reported, whatever is read below.
    file->watched = plat_WatchFile(path) == 0;
    try {
        std::string text;
        // Room for the whole file at once: no larger copies left behind on the heap.
        plat_FileIdentity before;
        if (plat_GetFileIdentity(path, &before) == 0)
            text.reserve(static_cast<size_t>(before.size) + 1);
        // The identity is that of what is read, taken before the text: a file
        // changed in between is found changed at the next comparison.
        if (plat_ReadHeldTextFile(path, text, &file->identity, &file->held) != 0) {
            // No file, or one that cannot be read: an empty profile. A file
            // that is there keeps its content: the cache is never saved over it.
            file->unreadable = file->identity != plat_FileIdentity{};
        } else if (prof_ParseOwnText(file, std::move(text)) != 0) {
            UT_TRACE();
            // Half a file is never served: a later write would save it without the rest.
            FreeUnheld(file);
            return nullptr;
        }
    } catch (const std::bad_alloc &) {
        UT_TRACE();
        FreeUnheld(file);
        return nullptr;
    }
    s_files[s_fileCount++] = file;
    ++s_epoch;
    return file;
}

// The held file compared with the disk: still the same, or loaded again.
ProfileFile *Checked(ProfileFile *file, bool force) {
    // The changes of a running edit are the newest content: the lock keeps
    // other writers out until they are saved.
    if (file->dirty) return file;
    if (!force && s_callSerial != 0 && file->checkedCall == s_callSerial) return file;
    file->checkedCall = s_callSerial;
    TakeChanges();
    // Within a call the watch answers for a watched file; outside calls (the
    // library's own work before and after them) the file is compared.
    if (!force && s_callSerial != 0 && file->watched && !file->mayHaveChanged && !file->unreadable)
        return file;
    file->mayHaveChanged = false;
    if (!file->watched) file->watched = plat_WatchFile(file->path) == 0;
    plat_FileIdentity now;
    plat_GetFileIdentity(file->path, &now);
    if (now == file->identity && !file->unreadable) return file;
    char path[PROF_PATH_SIZE];
    ut_CopyText(path, sizeof path, file->path);
    prof_ReleaseFile(file);
    ProfileFile *loaded = Load(path);
    if (loaded != nullptr) loaded->checkedCall = s_callSerial;
    return loaded;
}

ProfileAccess Acquire(const char *name, ProfileFile **held, bool force) {
    *held = nullptr;
    // An explicit name is its own path: no copy of it is made (a name too
    // long for a path equals no held file's path, and is refused below).
    const char *path = name;
    char resolved[PROF_PATH_SIZE];
    const bool explicitName = ut_IsExplicitPath(name) != 0;
    ProfileFile *file = explicitName ? prof_HeldFile(name) : nullptr;
    if (file == nullptr) {
        if (prof_ResolveName(name, resolved) != 0) return PROF_NO_FILE;
        path = resolved;
        file = prof_HeldFile(path);
    }
    if (file != nullptr) {
        file = Checked(file, force);
    } else {
        file = Load(path);
        if (file != nullptr) file->checkedCall = s_callSerial;
    }
    if (file == nullptr) return PROF_FAILED;
    file->lastUse = ++s_useClock;
    s_lastUsed = file;
    *held = file;
    return PROF_LOADED;
}

}  // namespace

ProfileFile *prof_NewFile(const char *resolvedPath) {
    auto *file = static_cast<ProfileFile *>(plat_Alloc(sizeof(ProfileFile)));
    if (file == nullptr) return nullptr;
    new (file) ProfileFile{};
    ut_CopyText(file->path, sizeof file->path, resolvedPath);
    return file;
}

ProfileFile *prof_HeldFile(const char *resolvedPath) {
    // The file used last is asked for most often.
    if (s_lastUsed != nullptr && std::strcmp(s_lastUsed->path, resolvedPath) == 0)
        return s_lastUsed;
    for (int i = 0; i < s_fileCount; ++i) {
        if (std::strcmp(s_files[i]->path, resolvedPath) == 0) return s_files[i];
    }
    return nullptr;
}

const ProfileFile *prof_MostRecentFile() {
    const ProfileFile *newest = nullptr;
    for (int i = 0; i < s_fileCount; ++i) {
        if (newest == nullptr || s_files[i]->lastUse > newest->lastUse) newest = s_files[i];
    }
    return newest;
}

void prof_ReleaseFile(ProfileFile *file) {
    Forget(file);
    plat_UnwatchFile(file->path);
    FreeUnheld(file);
}

void prof_ForEachFile(void (*visit)(ProfileFile *file, void *context), void *context) {
    // A visit may release the file it is given.
    ProfileFile *files[PROF_MAX_FILES];
    int count = s_fileCount;
    for (int i = 0; i < count; ++i) files[i] = s_files[i];
    for (int i = 0; i < count; ++i) visit(files[i], context);
}

ProfileAccess prof_Acquire(const char *file, ProfileFile **held) {
    return Acquire(file, held, false);
}

ProfileAccess prof_AcquireChecked(const char *file, ProfileFile **held) {
    return Acquire(file, held, true);
}

void prof_BeginCall() {
    if (s_callDepth++ == 0) s_callSerial = ++s_lastCall;
}

void prof_EndCall() {
    if (s_callDepth > 0 && --s_callDepth == 0) s_callSerial = 0;
}

uint64_t prof_CallSerial() { return s_callSerial; }

int prof_Refresh(const char *name, bool force, plat_FileIdentity *identity, bool *watched) {
    *identity = plat_FileIdentity{};
    if (watched != nullptr) *watched = false;
    ProfileFile *file = nullptr;
    ProfileAccess access = Acquire(name, &file, force);
    if (access == PROF_FAILED) return -1;
    if (file != nullptr) {
        *identity = file->identity;
        if (watched != nullptr) *watched = file->watched && !file->unreadable;
    }
    return 0;
}

uint64_t prof_ChangeEpoch() {
    TakeChanges();
    return s_epoch;
}

void prof_NoteSavedContent() { ++s_epoch; }

void prof_ReleaseCache() {
    while (s_fileCount > 0) prof_ReleaseFile(s_files[s_fileCount - 1]);
}

void prof_ReleaseWatches() {
    ++s_epoch;
    for (int i = 0; i < s_fileCount; ++i) {
        s_files[i]->watched = false;
        s_files[i]->mayHaveChanged = true;
    }
    plat_StopWatching();
}

uint32_t prof_LoadCount() { return s_loads; }

bool prof_IsHeld(const char *name) {
    char path[PROF_PATH_SIZE];
    return name != nullptr && prof_ResolveName(name, path) == 0 && prof_HeldFile(path) != nullptr;
}

plat_FileIdentity prof_HeldIdentity(const char *name) {
    char path[PROF_PATH_SIZE];
    if (name == nullptr || prof_ResolveName(name, path) != 0) return plat_FileIdentity{};
    const ProfileFile *file = prof_HeldFile(path);
    return file != nullptr ? file->identity : plat_FileIdentity{};
}

int prof_Hold(const char *file) {
    ProfileFile *held = nullptr;
    return prof_Acquire(file, &held) == PROF_FAILED ? -1 : 0;
}
