// The test programs link the internals statically, so they perform the process
// attach and detach that the shared object's constructor and destructor do.
#include <gtest/gtest.h>

#include "api/process.h"

int main(int argc, char **argv) {
    ::testing::InitGoogleTest(&argc, argv);
    api_ProcessAttach(nullptr);
    int result = RUN_ALL_TESTS();
    api_ProcessDetach();
    return result;
}
