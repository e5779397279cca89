// Editing operations as a whole.
#include "database/edit_session.h"

#include <cstring>

#include "database/lifecycle.h"
#include "diagnostics/trace.h"
#include "gnssant.h"
#include "profile/profile.h"
#include "state/library.h"
#include "util/text.h"

namespace {

// What an operation that fails changes back besides the files and indexes.
struct Restore {
    int16_t highestType;
    char currentDatabase[LIB_PATH_SIZE];
};

// The operation that several editing calls make one.
struct OpenOperation {
    bool open;
    bool failed;  // an editing call within it failed: nothing of it is kept
    uint64_t serial;
    Restore restore;
};
OpenOperation s_operation;

Restore Remember() {
    Restore restore;
    restore.highestType = g_lib.highestType;
    ut_CopyText(restore.currentDatabase, sizeof restore.currentDatabase, g_lib.currentDatabase);
    return restore;
}

// Nothing of the operation stays: the files it changed are read again, and
// the indexes are built from them.
void Abandon(const Restore &restore) {
    prof_AbortEdit();
    if (db_Rescan() != 0) return;
    g_lib.highestType = restore.highestType;
    ut_CopyText(g_lib.currentDatabase, LIB_PATH_SIZE, restore.currentDatabase);
}

// Starts the store's editing operation on the databases and brings the store
// and the indexes up to the disk. ANT_OK; ANT_E_WRITE when `lockRequired` and
// a lock taken at the start cannot be had (otherwise the operation runs and
// its save fails); ANT_E_STATE when the indexes cannot be built. The store's
// operation is ended when it is not ANT_OK.
int Begin(ProfileLockTime when, bool lockRequired) {
    const char *files[2] = {g_lib.databasePath[0], g_lib.databasePath[1]};
    int count = g_lib.databaseCount < 2 ? 1 : 2;
    const bool locked = prof_BeginEdit(files, count, when) == 0;
    if (!locked && lockRequired) {
        prof_AbortEdit();
        return ANT_E_WRITE;
    }
    if (db_Refresh(true) != 0) {
        prof_AbortEdit();
        return ANT_E_STATE;
    }
    return ANT_OK;
}

bool Failed(int status) { return status == ANT_E_STATE || status == ANT_E_WRITE; }

// One attempt of a single call's operation. `conflict` tells that another
// program saved a changed file in between: nothing was saved, try again.
int RunOnce(const std::function<int()> &body, ProfileLockTime when, bool &conflict) {
    conflict = false;
    if (int status = Begin(when, false)) return status;
    const Restore restore = Remember();
    int status;
    try {
        status = body();
    } catch (...) {
        Abandon(restore);
        throw;
    }
    if (Failed(status)) {
        Abandon(restore);
        return status;
    }
    const int committed = prof_CommitEdit();
    if (committed != 0) {
        conflict = committed == PROF_CONFLICT;
        if (!conflict) UT_TRACE();
        Abandon(restore);
        return ANT_E_WRITE;
    }
    db_NoteSaved();
    return status;
}

// An editing call within an open operation: the store only.
int RunWithin(const std::function<int()> &body) {
    if (s_operation.failed) return ANT_E_WRITE;
    int status;
    try {
        status = body();
    } catch (...) {
        Abandon(s_operation.restore);
        s_operation.failed = true;
        throw;
    }
    if (Failed(status)) {
        Abandon(s_operation.restore);
        s_operation.failed = true;
    }
    return status;
}

}  // namespace

int db_RunEdit(const std::function<int()> &body) {
    if (s_operation.open) return RunWithin(body);
    // Most calls find nobody else saving: they lock only to save. When
    // another program saved in between, the call runs again on its content,
    // this time locked from the start.
    bool conflict = false;
    const int status = RunOnce(body, PROF_LOCK_AT_SAVE, conflict);
    if (!conflict) return status;
    return RunOnce(body, PROF_LOCK_AT_START, conflict);
}

int db_BeginOperation() {
    if (s_operation.open) return ANT_E_IN_USE;
    if (int status = Begin(PROF_LOCK_AT_START, true)) return status;
    s_operation.open = true;
    s_operation.failed = false;
    ++s_operation.serial;
    s_operation.restore = Remember();
    return ANT_OK;
}

int db_EndOperation(bool commit) {
    if (!s_operation.open) return ANT_E_STATE;
    s_operation.open = false;
    if (s_operation.failed) {
        prof_AbortEdit();  // the failure has dropped the changes already
        return ANT_E_WRITE;
    }
    if (!commit) {
        Abandon(s_operation.restore);
        return ANT_OK;
    }
    if (prof_CommitEdit() != 0) {
        UT_TRACE();
        Abandon(s_operation.restore);
        return ANT_E_WRITE;
    }
    db_NoteSaved();
    return ANT_OK;
}

bool db_InOperation() { return s_operation.open; }

uint64_t db_OperationSerial() { return s_operation.open ? s_operation.serial : 0; }

void db_DropOperation() {
    if (!s_operation.open) return;
    s_operation.open = false;
    prof_AbortEdit();
}
