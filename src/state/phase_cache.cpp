#include "state/phase_cache.h"

#include <cstring>

#include "diagnostics/trace.h"
#include "state/keyed_table.h"
#include "state/library.h"

namespace {
constexpr uint32_t kCacheBuckets = 53;

// The last table found, under the name it was asked for (as given) and the
// stamp of the cache then: while the cache keeps that stamp it holds the same
// entries, grids included, so the same name finds the same table.
struct LastFound {
    uint64_t stamp = 0;
    char antenna[LIB_NAME_SIZE] = {};
    AntPhaseTable table{};
};
LastFound g_last;

}  // namespace

bool state_LookupPhaseTable(const char *antenna, AntPhaseTable *out) {
    if (g_lib.phaseCache == nullptr || antenna == nullptr) return false;
    const uint64_t stamp = ktab_Stamp(g_lib.phaseCache);
    if (g_last.stamp == stamp && std::strcmp(g_last.antenna, antenna) == 0) {
        if (out != nullptr) *out = g_last.table;
        return true;
    }
    KeyedNode *node = ktab_Lookup(g_lib.phaseCache, antenna, out);
    if (node == nullptr) return false;
    const void *data = ktab_NodeData(node);
    if (out != nullptr && data != nullptr && ktab_NodeSize(node) == sizeof(AntPhaseTable) &&
        std::strlen(antenna) < sizeof g_last.antenna) {
        std::memcpy(&g_last.table, data, sizeof g_last.table);
        std::memcpy(g_last.antenna, antenna, std::strlen(antenna) + 1);
        g_last.stamp = stamp;
    }
    return true;
}

int state_CachePhaseTable(const char *antenna, const AntPhaseTable &table, KeyedFree release) {
    if (g_lib.phaseCache == nullptr || antenna == nullptr) {
        UT_TRACE();
        return -1;
    }
    if (ktab_Insert(g_lib.phaseCache, antenna, &table, sizeof table, release) != 0) {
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
    g_lib.phaseCache = ktab_Create(kCacheBuckets, KTAB_TEXT);
    if (g_lib.phaseCache == nullptr) {
        UT_TRACE();
        return -1;
    }
    return 0;
}
