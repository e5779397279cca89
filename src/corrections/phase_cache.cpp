/*
 * Keeps phase tables by antenna name in the keyed table at g_lib.phaseCache, which
 * ResetPhaseTableCache has to create first. Until then lookups miss, removals do nothing and
 * insertions fail.
 */
#include "corrections/phase_cache.h"

#include "corrections/phase_table.h"
#include "frame/keyed_table.h"
#include "frame/library.h"
#include "frame/trace.h"

namespace {
constexpr uint32_t kCacheBuckets = 53;
}

bool LookupCachedPhaseTable(const char *antenna, AntPhaseTable *out) {
    if (g_lib.phaseCache == nullptr || antenna == nullptr) return false;
    return ktab_Lookup(g_lib.phaseCache, antenna, out) != nullptr;
}

int CachePhaseTable(const char *antenna, const AntPhaseTable &table) {
    if (g_lib.phaseCache == nullptr || antenna == nullptr) {
        UT_TRACE();
        return -1;
    }
    // The size covers the record alone, so the grids are not duplicated: their pointers go in,
    // with the callback that releases them.
    if (ktab_Insert(g_lib.phaseCache, antenna, &table, sizeof table,
                    ReleasePhaseTableGridsCallback) != 0) {
        UT_TRACE();
        return -1;
    }
    return 0;
}

void RemoveCachedPhaseTable(const char *antenna) {
    if (g_lib.phaseCache == nullptr || antenna == nullptr) return;
    KeyedNode *node = ktab_Lookup(g_lib.phaseCache, antenna, nullptr);
    if (node != nullptr) ktab_Remove(g_lib.phaseCache, antenna, node);
}

int ResetPhaseTableCache() {
    // If creation then fails, the pointer is null and not stale, so later calls take their
    // no-cache branches.
    if (g_lib.phaseCache != nullptr) ktab_Destroy(g_lib.phaseCache);
    g_lib.phaseCache = ktab_Create(kCacheBuckets, KTAB_TEXT);
    if (g_lib.phaseCache == nullptr) {
        UT_TRACE();
        return -1;
    }
    return 0;
}
