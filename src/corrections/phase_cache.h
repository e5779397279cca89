// The phase table cache: one calibration per antenna name (any case), kept from
// the first successful load until the active set changes, the antenna is
// deleted or the library is uninitialised. The cache owns the grids; copies
// handed out share them.
#pragma once

#include "gnssant.h"

// True when the antenna's table is cached; the record is then copied to `out`.
bool LookupCachedPhaseTable(const char *antenna, AntPhaseTable *out);

// Caches a copy of `table` under the antenna name; the cache takes over its
// grids. 0, or -1 when there is no cache or memory runs out (the grids then
// still belong to the caller).
int CachePhaseTable(const char *antenna, const AntPhaseTable &table);

// Removes the antenna's entry, releasing its grids; nothing when not cached.
void RemoveCachedPhaseTable(const char *antenna);

// Discards every cached table (releasing the grids) and starts an empty cache.
// 0, or -1 when the new cache cannot be created.
int ResetPhaseTableCache();
