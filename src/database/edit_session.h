// One editing operation as a whole: its writes change the cache, and the
// database files it changed are saved once at its end, under the lock that
// keeps other processes' saves out, or not at all. Several editing calls can
// be made one operation (db_BeginOperation ... db_EndOperation).
#pragma once

#include <cstdint>
#include <functional>

// Runs `body` as one editing operation: brings the store and the indexes up
// to what is on disk now, runs the body, and saves what it changed. The lock
// of a database is taken only when there is a change to save; when another
// program saved the file in between, the body runs once more, under the locks
// taken before it. A body that returns -1 or -9, throws, or whose writes or
// save fail, leaves nothing behind: the files stay as they were and the
// indexes are built again from them. Returns the body's status, or -9 when
// the save failed.
//
// Within an open operation (db_BeginOperation) the body only changes the
// store; a body that fails so drops the whole operation (see there).
int db_RunEdit(const std::function<int()> &body);

// Opens an operation that makes every editing call until db_EndOperation one:
// takes the lock of each database (a few seconds at most) and brings the
// store and the indexes up to what is on disk. ANT_OK; ANT_E_IN_USE when one
// is open already (it goes on unchanged); ANT_E_WRITE when a lock cannot be
// had; ANT_E_STATE when the indexes cannot be built (nothing opened).
int db_BeginOperation();

// Ends the open operation: `commit` saves each database it changed, once;
// otherwise, and when the save fails, nothing of it stays (the files are read
// again, the indexes built from them). Releases the locks. ANT_OK; ANT_E_WRITE
// when the save failed or an editing call within it failed (nothing saved);
// ANT_E_STATE when no operation is open.
int db_EndOperation(bool commit);

// True while an operation is open.
bool db_InOperation();

// A number of the open operation, different for each operation of the
// process; 0 while none is open.
uint64_t db_OperationSerial();

// Ends an open operation without saving and without reading the files again:
// the library is being uninitialised.
void db_DropOperation();
