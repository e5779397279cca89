// The phase table cache: one calibration per antenna name (any case), kept from
// the first successful load until the active set changes, the antenna is
// deleted or the library is uninitialised. The cache owns the grids; copies
// handed out share them.
#pragma once

#include "gnssant.h"
#include "state/keyed_table.h"

// True when the antenna's table is cached; the record is then copied to `out`.
bool state_LookupPhaseTable(const char *antenna, AntPhaseTable *out);

// Caches a copy of `table` under the antenna name; the cache takes over its
// grids, which `release` frees when the entry goes. 0, or -1 when there is no
// cache or memory runs out (the grids then still belong to the caller).
int state_CachePhaseTable(const char *antenna, const AntPhaseTable &table, KeyedFree release);

// Removes the antenna's entry, releasing its grids; nothing when not cached.
void state_RemovePhaseTable(const char *antenna);

// Discards every cached table (releasing the grids) and starts an empty cache.
// 0, or -1 when the new cache cannot be created.
int state_ResetPhaseTableCache();
