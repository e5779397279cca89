#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "platform/temp_folder.h"

namespace {

TEST(MakeAbsolute, AbsoluteStaysRelativeJoinsTheCurrentFolder) {
    TempFolder folder;
    ScopedCurrentFolder here(folder.path());
    char buffer[4096];
    ASSERT_NE(getcwd(buffer, sizeof buffer), nullptr);
    std::string current = buffer;

    char out[260];
    EXPECT_EQ(plat_MakeAbsolute("/usr/share", out, sizeof out), 0);
    EXPECT_STREQ(out, "/usr/share");
    EXPECT_EQ(plat_MakeAbsolute("sub/antenna.ini", out, sizeof out), 0);
    EXPECT_EQ(std::string(out), current + "/sub/antenna.ini");
    EXPECT_EQ(plat_MakeAbsolute("", out, sizeof out), 0);
    EXPECT_EQ(std::string(out), current);
}

TEST(MakeAbsolute, ResultThatDoesNotFitFailsWithTheEmptyText) {
    char out[10];
    EXPECT_EQ(plat_MakeAbsolute("/0123456789", out, sizeof out), -1);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(plat_MakeAbsolute("/01234567", out, sizeof out), 0);
    EXPECT_EQ(plat_MakeAbsolute("relative", out, sizeof out), -1);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(plat_MakeAbsolute(nullptr, out, sizeof out), -1);
}

TEST(ModulePath, NamesAnExistingAbsoluteFile) {
    char path[4096];
    ASSERT_EQ(plat_ModulePath(path, sizeof path), 0);
    EXPECT_EQ(path[0], '/');
    EXPECT_TRUE(FileExists(path));
    char tiny[4];
    EXPECT_EQ(plat_ModulePath(tiny, sizeof tiny), -1);
    EXPECT_STREQ(tiny, "");
}

}  // namespace
