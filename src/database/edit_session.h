// One editing operation as a whole: its writes change the cache, and the
// database files it changed are saved once at its end, under the lock that
// keeps other processes' saves out, or not at all.
#pragma once

#include <functional>

// Runs `body` as one editing operation: takes the lock of each database,
// brings the store and the indexes up to what is on disk now, runs the body,
// and saves what it changed. A body that returns -1 or -9, throws, or whose
// writes or save fail, leaves nothing behind: the files stay as they were and
// the indexes are built again from them. Returns the body's status, or -9
// when the save failed.
int db_RunEdit(const std::function<int()> &body);
