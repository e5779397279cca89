// The global operator new of the test programs that inject its failures.
#include "support/failing_new.h"

#include <cstdlib>
#include <new>

namespace {
long g_countdown = 0;       // calls of any form left before the failing one; 0: off
long g_arrayCountdown = 0;  // the same, counting the non-throwing array form alone
bool g_failed = false;

// True when the countdown reaches the chosen call.
bool Reached(long &countdown) {
    if (countdown == 0 || --countdown != 0) return false;
    g_failed = true;
    return true;
}

void *Allocate(std::size_t size) {
    return Reached(g_countdown) ? nullptr : std::malloc(size ? size : 1);
}
}  // namespace

void test_FailNew(long count) {
    g_countdown = count > 0 ? count : 0;
    g_failed = false;
}

void test_FailNothrowArrayNew(long count) {
    g_arrayCountdown = count > 0 ? count : 0;
    g_failed = false;
}

bool test_StopFailingNew() {
    g_countdown = 0;
    g_arrayCountdown = 0;
    bool failed = g_failed;
    g_failed = false;
    return failed;
}

void *operator new(std::size_t size) {
    if (void *block = Allocate(size)) return block;
    throw std::bad_alloc();
}
void *operator new[](std::size_t size) {
    if (void *block = Allocate(size)) return block;
    throw std::bad_alloc();
}
void *operator new(std::size_t size, const std::nothrow_t &) noexcept { return Allocate(size); }
void *operator new[](std::size_t size, const std::nothrow_t &) noexcept {
    if (Reached(g_arrayCountdown)) return nullptr;
    return Allocate(size);
}
void operator delete(void *block) noexcept { std::free(block); }
void operator delete[](void *block) noexcept { std::free(block); }
void operator delete(void *block, std::size_t) noexcept { std::free(block); }
void operator delete[](void *block, std::size_t) noexcept { std::free(block); }
void operator delete(void *block, const std::nothrow_t &) noexcept { std::free(block); }
void operator delete[](void *block, const std::nothrow_t &) noexcept { std::free(block); }
