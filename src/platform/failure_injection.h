// Failure injection for the tests of the internals: the hooks exist only in the
// build for those tests (gnssant_core_testing, GNSSANT_FAILURE_INJECTION); the
// shipped library has none, and a call of one there does not link.
#pragma once

// After `bytes` more bytes have been written through plat_ReplaceFile, the
// next write fails (as a full disk would). -1 switches the injection off.
void plat_FailWritesAfter(long bytes);
// The `count`-th allocation from now through plat_Alloc fails (1 = the next).
// 0 switches the injection off.
void plat_FailAllocation(long count);
// While on, plat_ReadTextFile fails on every file it opens, as a read error
// would.
void plat_FailReads(bool fail);
