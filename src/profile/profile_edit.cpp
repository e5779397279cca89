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

struct SaveRun {
    bool failed;
};

void SaveChanged(ProfileFile *file, void *context) {
    if (!file->dirty) return;
    auto *run = static_cast<SaveRun *>(context);
    // A file the operation did not lock at its start is locked now; another
    // program's change since it was read cannot be merged any more.
    bool ok = !run->failed;
    if (ok && LockOf(file->path) == nullptr && s_edit.lockRefused) ok = false;
    if (ok && LockOf(file->path) == nullptr) {
        // Compared under the lock: a save of another writer before it is seen.
        ok = TakeLock(file->path) == 0;
        plat_FileIdentity now;
        plat_GetFileIdentity(file->path, &now);
        ok = ok && now == file->identity;
    }
    if (ok && prof_Save(file) != 0) ok = false;
    if (!ok) {
        UT_TRACE();
        run->failed = true;
        prof_ReleaseFile(file);
        return;
    }
    file->dirty = false;
}

}  // namespace

int prof_BeginEdit(const char *const *files, int count) {
    if (s_edit.active) return 0;
    s_edit.active = true;
    s_edit.failed = false;
    s_edit.lockRefused = false;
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
    SaveRun run{s_edit.failed};
    prof_ForEachFile(SaveChanged, &run);
    ReleaseLocks();
    s_edit.active = false;
    return run.failed ? -1 : 0;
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
