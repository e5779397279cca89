// Failure injection for the tests of the internals. The hooks exist only in
// the build for those tests (gnssant_core_testing, where the heap, the reads
// and the safe save are compiled with GNSSANT_FAILURE_INJECTION); the shipped
// library has none, and a call of one there does not link.
#pragma once

#include <cstddef>

// ---- What the tests set ----

// After `bytes` more bytes have been written through plat_ReplaceFile, the
// next write fails (as a full disk would). -1 switches the injection off.
void plat_FailWritesAfter(long bytes);
// The `count`-th allocation from now through plat_Alloc fails (1 = the next).
// 0 switches the injection off.
void plat_FailAllocation(long count);
// While on, plat_ReadTextFile fails on every file it opens, as a read error
// would.
void plat_FailReads(bool fail);

// ---- What the platform code asks ----

#if GNSSANT_FAILURE_INJECTION
// True when this allocation is the one chosen to fail.
bool plat_AllocationFails();
// True while reads are made to fail.
bool plat_ReadsFail();
// How much of a chunk the write budget lets through: 0 when it is spent, the
// whole chunk without a budget. plat_NoteWritten spends it.
size_t plat_WritableBytes(size_t chunk);
void plat_NoteWritten(size_t bytes);
#else
constexpr bool plat_AllocationFails() { return false; }
constexpr bool plat_ReadsFail() { return false; }
constexpr size_t plat_WritableBytes(size_t chunk) { return chunk; }
constexpr void plat_NoteWritten(size_t) {}
#endif
