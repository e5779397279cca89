// The library's heap, with an injectable failure in the build for tests.
#include <cstdint>
#include <cstdlib>

#include "platform/failure_injection.h"
#include "platform/platform.h"

namespace {

#if GNSSANT_FAILURE_INJECTION
long g_failCountdown = 0;   // 0 = no failure injected

// True when this allocation is the one chosen to fail.
bool InjectedFailure() {
    if (g_failCountdown <= 0) return false;
    return --g_failCountdown == 0;
}
#else
constexpr bool InjectedFailure() { return false; }
#endif

}  // namespace

#if GNSSANT_FAILURE_INJECTION
void plat_FailAllocation(long count) { g_failCountdown = count < 0 ? 0 : count; }
#endif

void *plat_Alloc(size_t size) {
    if (InjectedFailure()) return nullptr;
    return malloc(size == 0 ? 1 : size);
}

void *plat_Calloc(size_t count, size_t size) {
    if (InjectedFailure()) return nullptr;
    if (size != 0 && count > SIZE_MAX / size) return nullptr;
    if (count == 0 || size == 0) return calloc(1, 1);
    return calloc(count, size);
}

void plat_Free(void *block) { free(block); }
