// The library's heap, with an injectable failure in the build for tests.
#include <cstdint>
#include <cstdlib>

#include "platform/failure_injection.h"
#include "platform/platform.h"

void *plat_Alloc(size_t size) {
    if (plat_AllocationFails()) return nullptr;
    return malloc(size == 0 ? 1 : size);
}

void *plat_Calloc(size_t count, size_t size) {
    if (plat_AllocationFails()) return nullptr;
    if (size != 0 && count > SIZE_MAX / size) return nullptr;
    if (count == 0 || size == 0) return calloc(1, 1);
    return calloc(count, size);
}

void plat_Free(void *block) { free(block); }
