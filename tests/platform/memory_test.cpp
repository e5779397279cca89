/*
 * Checks that the allocation wrappers can be made to fail on a chosen call, and that the
 * zero-filling one rejects a size that overflows.
 */
#include <gtest/gtest.h>

#include "platform/failure_injection.h"
#include "platform/platform.h"

namespace {

TEST(Allocation, InjectedFailureHitsExactlyTheCountedAllocation) {
    // One count runs over plat_Alloc and plat_Calloc together: the third call fails and the fourth
    // works again.
    plat_FailAllocation(3);
    void *first = plat_Alloc(8);
    void *second = plat_Calloc(2, 4);
    void *third = plat_Alloc(8);
    void *fourth = plat_Alloc(8);
    EXPECT_NE(first, nullptr);
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(third, nullptr);
    EXPECT_NE(fourth, nullptr);
    plat_Free(first);
    plat_Free(second);
    plat_Free(fourth);

    plat_FailAllocation(1);
    // Zero cancels the pending failure, which would otherwise hit the next allocation.
    plat_FailAllocation(0);
    void *block = plat_Alloc(1);
    EXPECT_NE(block, nullptr);
    plat_Free(block);
}

TEST(Allocation, CallocZeroFillsAndRefusesAnOverflowingSize) {
    unsigned char *block = static_cast<unsigned char *>(plat_Calloc(16, 4));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(block[i], 0);
    plat_Free(block);
    EXPECT_EQ(plat_Calloc(SIZE_MAX / 2, 4), nullptr);
}

}  // namespace
