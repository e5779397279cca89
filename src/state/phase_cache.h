// The phase table cache: one calibration per antenna name (any case), kept from
// the first successful load until the active set changes, the antenna is
// deleted or the library is uninitialised. The cache owns the grids; copies
// handed out share them.
#pragma once

#include "gnssant.h"
#include "state/keyed_table.h"

// One cached calibration: the table of the L1/L2 interface and the record of
// every frequency of the calibration that the corrections keep beside it (its
// type is theirs). Both go with the entry, through the release routine the
// entry was cached with.
struct PhaseCacheEntry {
    AntPhaseTable table;
    void *calibration;
};

// The cached entry of the antenna, or null when none is cached. It stays
// valid until the entry is removed or the cache is discarded.
const PhaseCacheEntry *state_FindPhaseTable(const char *antenna);

// True when the antenna's table is cached; the record is then copied to `out`.
bool state_LookupPhaseTable(const char *antenna, AntPhaseTable *out);

// Caches a copy of `entry` under the antenna name; the cache takes over what
// it holds, which `release` (given the cached copy) frees when the entry goes.
// 0, or -1 when there is no cache or memory runs out (all of it then still
// belongs to the caller).
int state_CachePhaseTable(const char *antenna, const PhaseCacheEntry &entry, KeyedFree release);

// Removes the antenna's entry, releasing its grids; nothing when not cached.
void state_RemovePhaseTable(const char *antenna);

// Discards every cached table (releasing the grids) and starts an empty cache.
// 0, or -1 when the new cache cannot be created.
int state_ResetPhaseTableCache();
