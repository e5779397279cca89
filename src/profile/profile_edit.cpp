// Editing operations: the writes of one operation change the cache only, and
// the files they changed are saved once at its end, each under its lock, or
// not at all.
#include <cstring>

#include "diagnostics/trace.h"
#include "profile/profile.h"
#include "profile/profile_cache.h"
#include "profile/profile_edit.h"
#include "util/text.h"

namespace {

const unsigned kLockWaitMs = 5000;

struct HeldLock {
    char path[PROF_PATH_SIZE] = {};  // the resolved path of the file it guards
    plat_FileLock lock;
};

struct EditState {
    bool active = false;
    bool failed = false;
    bool lockRefused = false;  // a lock could not be had at the start: none is waited for again
    HeldLock locks[PROF_MAX_FILES];
    int lockCount = 0;
};
EditState s_edit;

HeldLock *LockOf(const char *path) {
    for (int i = 0; i < s_edit.lockCount; ++i)
        if (std::strcmp(s_edit.locks[i].path, path) == 0) return &s_edit.locks[i];
    return nullptr;
}

// Takes the lock that guards replacing the file at a resolved path, which
// does not depend on any name staying put (see plat_Lock). 0 or -1 (traced
// with the reason).
int TakeLock(const char *path) {
    if (LockOf(path) != nullptr) return 0;
    if (s_edit.lockCount >= PROF_MAX_FILES) return -1;
    HeldLock &held = s_edit.locks[s_edit.lockCount];
    const int status = plat_Lock(path, kLockWaitMs, &held.lock);
    if (status != PLAT_OK) {
        prof_TraceRefusal(__FILE__, __LINE__, status, path);
        return -1;
    }
    ut_CopyText(held.path, sizeof held.path, path);
    ++s_edit.lockCount;
    return 0;
}

void ReleaseLocks() {
    for (int i = 0; i < s_edit.lockCount; ++i) plat_Unlock(&s_edit.locks[i].lock);
    s_edit.lockCount = 0;
}

void DropChanged(ProfileFile *file, void *) {
    if (file->dirty) prof_ReleaseFile(file);
}

// Each file the operation changed, under its lock before anything is saved.
// A file the operation did not lock at its start is locked now, and must be
// on disk as the operation read it: another program's save since then cannot
// be merged any more (PROF_CONFLICT).
void LockChanged(ProfileFile *file, void *context) {
    auto *result = static_cast<int *>(context);
    if (!file->dirty || *result != 0 || LockOf(file->path) != nullptr) return;
    if (s_edit.lockRefused || TakeLock(file->path) != 0) {
        UT_TRACE();
        *result = -1;
        return;
    }
    plat_FileIdentity now;
    plat_GetFileIdentity(file->path, &now);
    if (now != file->identity) *result = PROF_CONFLICT;
}

void SaveChanged(ProfileFile *file, void *context) {
    auto *result = static_cast<int *>(context);
    if (!file->dirty || *result != 0) return;
    if (prof_Save(file) != 0) {
        UT_TRACE();
        *result = -1;
        return;
    }
    file->dirty = false;
}

}  // namespace

int prof_BeginEdit(const char *const *files, int count, ProfileLockTime when) {
    if (s_edit.active) return 0;
    s_edit.active = true;
    s_edit.failed = false;
    s_edit.lockRefused = false;
    if (when == PROF_LOCK_AT_SAVE) return 0;
    int status = 0;
    for (int i = 0; i < count; ++i) {
        char path[PROF_PATH_SIZE];
        if (files[i] == nullptr || prof_ResolveName(files[i], path) != 0) continue;
        if (TakeLock(path) != 0) {
            s_edit.lockRefused = true;
            status = -1;
            continue;
        }
        // Under the lock: what another process saved before is read now.
        ProfileFile *held = nullptr;
        if (prof_AcquireChecked(path, &held) == PROF_FAILED) status = -1;
    }
    return status;
}

int prof_CommitEdit() {
    if (!s_edit.active) return 0;
    int result = s_edit.failed ? -1 : 0;
    prof_ForEachFile(LockChanged, &result);
    prof_ForEachFile(SaveChanged, &result);
    if (result != 0) prof_ForEachFile(DropChanged, nullptr);
    ReleaseLocks();
    s_edit.active = false;
    return result;
}

void prof_AbortEdit() {
    if (!s_edit.active) return;
    prof_ForEachFile(DropChanged, nullptr);
    ReleaseLocks();
    s_edit.active = false;
}

bool prof_InEdit() { return s_edit.active; }

void prof_NoteChange(ProfileFile *file) { file->dirty = true; }

void prof_NoteFailure() {
    if (s_edit.active) s_edit.failed = true;
}
