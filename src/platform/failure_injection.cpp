// The failure injection hooks, in the build for the tests of the internals.
#include "platform/failure_injection.h"

#if GNSSANT_FAILURE_INJECTION

namespace {
long g_failCountdown = 0;  // 0 = no failure injected
bool g_failReads = false;
long g_writeBudget = -1;  // bytes that may still be written; -1 = no limit
}  // namespace

void plat_FailAllocation(long count) { g_failCountdown = count < 0 ? 0 : count; }
void plat_FailReads(bool fail) { g_failReads = fail; }
void plat_FailWritesAfter(long bytes) { g_writeBudget = bytes < 0 ? -1 : bytes; }

bool plat_AllocationFails() {
    if (g_failCountdown <= 0) return false;
    return --g_failCountdown == 0;
}

bool plat_ReadsFail() { return g_failReads; }

size_t plat_WritableBytes(size_t chunk) {
    if (g_writeBudget < 0) return chunk;
    return chunk > static_cast<size_t>(g_writeBudget) ? static_cast<size_t>(g_writeBudget) : chunk;
}

void plat_NoteWritten(size_t bytes) {
    if (g_writeBudget >= 0) g_writeBudget -= static_cast<long>(bytes);
}

#endif
