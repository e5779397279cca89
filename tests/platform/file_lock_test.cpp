#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "support/temp_folder.h"

namespace {

// A second lock on the same file, even from this process, waits and fails
// until the first is released.
TEST(FileLock, ExclusiveUntilUnlocked) {
    TempFolder folder;
    std::string lockFile = folder / "antenna.ini.lock";
    plat_FileLock first, second;
    ASSERT_EQ(plat_Lock(lockFile.c_str(), 0, &first), 0);
    EXPECT_TRUE(FileExists(lockFile));
    EXPECT_EQ(plat_Lock(lockFile.c_str(), 30, &second), -1);
    EXPECT_EQ(second.handle, -1);
    plat_Unlock(&first);
    EXPECT_EQ(first.handle, -1);
    plat_Unlock(&first);  // a released lock is ignored
    ASSERT_EQ(plat_Lock(lockFile.c_str(), 0, &second), 0);
    plat_Unlock(&second);
    EXPECT_TRUE(FileExists(lockFile));  // left in place
}

TEST(FileLock, LockFileThatCannotBeOpenedFails) {
    TempFolder folder;
    plat_FileLock lock;
    EXPECT_EQ(plat_Lock((folder / "no/such/folder.lock").c_str(), 0, &lock), -1);
    EXPECT_EQ(plat_Lock("", 0, &lock), -1);
    EXPECT_EQ(plat_Lock(nullptr, 0, &lock), -1);
    plat_FileLock never;
    plat_Unlock(&never);  // never taken: ignored
}

}  // namespace
