// What the library does when it is loaded runs in the shared object's
// constructor, where an exception would end the host process. The folder
// resolution it does there must work without the C++ heap. This program
// replaces operator new so that a test can refuse it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "platform/platform.h"
#include "support/native_path.h"
#include "support/temp_folder.h"

namespace {
bool g_refuseNew = false;
}

void *operator new(std::size_t size) {
    if (!g_refuseNew) {
        if (void *block = std::malloc(size == 0 ? 1 : size)) return block;
    }
    throw std::bad_alloc();
}
void operator delete(void *block) noexcept { std::free(block); }
void operator delete(void *block, std::size_t) noexcept { std::free(block); }

namespace {

// Runs `body` with operator new refused; true when nothing was thrown.
template <class Body>
bool RunsWithoutTheHeap(Body body) {
    g_refuseNew = true;
    bool thrown = false;
    try {
        body();
    } catch (...) {
        thrown = true;
    }
    g_refuseNew = false;
    return !thrown;
}

TEST(LoadTime, RelativeFoldersAreResolvedWithoutTheHeap) {
    TempFolder folder;
    ScopedCurrentFolder here(folder.path());
    ScopedEnv config("GNSSANT_CONFIG_DIR", "config");
    char path[260] = "";
    EXPECT_TRUE(RunsWithoutTheHeap([&] { plat_ResolveMainDatabase(path, sizeof path); }));
    EXPECT_EQ(std::string(path), folder.path() + NativeSeparators("/config/antenna.ini"));

    char absolute[260] = "";
    EXPECT_TRUE(RunsWithoutTheHeap([&] { plat_MakeAbsolute("lib", absolute, sizeof absolute); }));
    EXPECT_EQ(std::string(absolute), folder.path() + NativeSeparators("/lib"));
    char module[260] = "";
    EXPECT_TRUE(RunsWithoutTheHeap([&] { plat_ModulePath(module, sizeof module); }));
#if defined(_WIN32)
    EXPECT_EQ(module[1], ':');
#else
    EXPECT_EQ(module[0], '/');
#endif
}

}  // namespace
