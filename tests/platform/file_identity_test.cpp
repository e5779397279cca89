#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "support/temp_folder.h"

namespace {

TEST(FileIdentity, SameFileSameIdentityChangedFileAnother) {
    TempFolder folder;
    std::string file = folder / "antenna.ini", other = folder / "other.ini";
    WriteFile(file, "[A]\n");
    WriteFile(other, "[A]\n");
    plat_FileIdentity first, again, second;
    ASSERT_EQ(plat_GetFileIdentity(file.c_str(), &first), 0);
    ASSERT_EQ(plat_GetFileIdentity(file.c_str(), &again), 0);
    EXPECT_TRUE(first == again);
    EXPECT_EQ(first.size, 4u);
    ASSERT_EQ(plat_GetFileIdentity(other.c_str(), &second), 0);
    EXPECT_TRUE(first != second);  // same content, another file

    // Replaced as a whole: another file (or at least another size).
    ASSERT_EQ(plat_ReplaceFile(file.c_str(), "[A]\nKey=1\n"), 0);
    ASSERT_EQ(plat_GetFileIdentity(file.c_str(), &again), 0);
    EXPECT_TRUE(first != again);
}

TEST(FileIdentity, NothingThereGivesMinusOneAndZero) {
    TempFolder folder;
    plat_FileIdentity identity;
    identity.size = 7;
    EXPECT_EQ(plat_GetFileIdentity((folder / "missing").c_str(), &identity), -1);
    EXPECT_TRUE(identity == plat_FileIdentity{});
    EXPECT_EQ(plat_GetFileIdentity("", &identity), -1);
    EXPECT_EQ(plat_GetFileIdentity(nullptr, &identity), -1);
}

}  // namespace
