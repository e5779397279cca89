/*
 * Lookups go through a one-entry memo in front of the keyed table in g_lib, so asking again for
 * the same name skips the hash lookup. Caching, removing and resetting do not touch the memo: each
 * of them changes the stamp of the table, and a memo with another stamp is ignored. Entries can be
 * stored once state_CreateIndexes or state_ResetPhaseTableCache has made the table.
 */
#include "state/phase_cache.h"

#include <cstring>

#include "diagnostics/trace.h"
#include "state/keyed_table.h"
#include "state/library.h"

namespace {
constexpr uint32_t kCacheBuckets = 53;

// The last entry found, under the name it was asked for (as given) and the
// stamp of the cache then: while the cache keeps that stamp it holds the same
// entries, so the same name finds the same entry.
struct LastFound {
    uint64_t stamp = 0;
    char antenna[LIB_NAME_SIZE] = {};
    const PhaseCacheEntry *entry = nullptr;
};
LastFound g_last;

}  // namespace

const PhaseCacheEntry *state_FindPhaseTable(const char *antenna) {
    if (g_lib.phaseCache == nullptr || antenna == nullptr) return nullptr;
    const uint64_t stamp = ktab_Stamp(g_lib.phaseCache);
    // The memo compares names byte for byte although the table ignores case, so another spelling
    // of the same name merely costs a table lookup.
    if (g_last.stamp == stamp && std::strcmp(g_last.antenna, antenna) == 0) return g_last.entry;
    KeyedNode *node = ktab_Lookup(g_lib.phaseCache, antenna, nullptr);
    if (node == nullptr || ktab_NodeSize(node) != sizeof(PhaseCacheEntry)) return nullptr;
    const auto *entry = static_cast<const PhaseCacheEntry *>(ktab_NodeData(node));
    const size_t length = std::strlen(antenna);
    // A name of more than 40 characters does not fit the memo with its terminator, so it is looked
    // up in the table each time.
    if (length < sizeof g_last.antenna) {
        std::memcpy(g_last.antenna, antenna, length + 1);
        g_last.entry = entry;
        g_last.stamp = stamp;
    }
    return entry;
}

bool state_LookupPhaseTable(const char *antenna, AntPhaseTable *out) {
    const PhaseCacheEntry *entry = state_FindPhaseTable(antenna);
    if (entry == nullptr) return false;
    if (out != nullptr) *out = entry->table;
    return true;
}

int state_CachePhaseTable(const char *antenna, const PhaseCacheEntry &entry, KeyedFree release) {
    if (g_lib.phaseCache == nullptr || antenna == nullptr) {
        UT_TRACE();
        return -1;
    }
    if (ktab_Insert(g_lib.phaseCache, antenna, &entry, sizeof entry, release) != 0) {
        UT_TRACE();
        return -1;
    }
    return 0;
}

void state_RemovePhaseTable(const char *antenna) {
    if (g_lib.phaseCache == nullptr || antenna == nullptr) return;
    KeyedNode *node = ktab_Lookup(g_lib.phaseCache, antenna, nullptr);
    if (node != nullptr) ktab_Remove(g_lib.phaseCache, antenna, node);
}

int state_ResetPhaseTableCache() {
    if (g_lib.phaseCache != nullptr) ktab_Destroy(g_lib.phaseCache);
    // The result goes straight into the slot: after a failure it holds null and not the destroyed
    // table, so lookups find nothing and caching returns -1.
    g_lib.phaseCache = ktab_Create(kCacheBuckets, KTAB_TEXT);
    if (g_lib.phaseCache == nullptr) {
        UT_TRACE();
        return -1;
    }
    return 0;
}
