/*
 * Checks how paths are made absolute, and the module and system folder paths built on the same
 * layer. The relative cases first switch into a temporary folder and then build their expected
 * texts from what getcwd reports. Failure is tested as a result of -1 together with an emptied
 * buffer, so a caller never finds half a path.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "support/native_path.h"
#include "support/temp_folder.h"

namespace {

TEST(MakeAbsolute, AbsoluteStaysRelativeJoinsTheCurrentFolder) {
    TempFolder folder;
    ScopedCurrentFolder here(folder.path());
    char buffer[4096];
    // The expected value comes from getcwd rather than from folder.path(), because the two can
    // differ when a link is part of the temporary path.
    ASSERT_NE(getcwd(buffer, sizeof buffer), nullptr);
    std::string current = buffer;

    char out[260];
    EXPECT_EQ(plat_MakeAbsolute(NativePath("/usr/share").c_str(), out, sizeof out), 0);
    EXPECT_EQ(std::string(out), NativePath("/usr/share"));
    EXPECT_EQ(plat_MakeAbsolute("sub/antenna.ini", out, sizeof out), 0);
    EXPECT_EQ(std::string(out), current + NativeSeparators("/sub/antenna.ini"));
    // An empty path names the current folder itself, with no separator added.
    EXPECT_EQ(plat_MakeAbsolute("", out, sizeof out), 0);
    EXPECT_EQ(std::string(out), current);
}

// "." and ".." parts go by the text alone, so a relative folder is stored as
// the folder it names.
TEST(MakeAbsolute, DotPartsAreRemoved) {
    TempFolder folder;
    MakeFolder(folder / "a");
    MakeFolder(folder / "a/b");
    ScopedCurrentFolder here(folder / "a/b");
    char buffer[4096];
    ASSERT_NE(getcwd(buffer, sizeof buffer), nullptr);
    std::string current = buffer;
    // Cutting two characters removes "/b" here and "/a" on the next line, which leaves the
    // temporary folder as top.
    std::string a = current.substr(0, current.size() - 2);  // without the separator and b
    std::string top = a.substr(0, a.size() - 2);
    struct Case {
        const char *in;
        std::string expected;
    };
    // The cases run from inside a/b. In "c/./d/../e" the ".." takes away d and leaves c/e. In
    // "/u/v/../../.." the first two ".." use up v and u, and the third stays at the root. A
    // separator at the end of the input is kept, as "../b/" shows, and doubled ones are merged.
    const Case cases[] = {
        {".", current},
        {"./x.ini", current + NativeSeparators("/x.ini")},
        {"..", a},
        {"../../other/antenna.ini", top + NativeSeparators("/other/antenna.ini")},
        {"c/./d/../e", current + NativeSeparators("/c/e")},
        {"../b/", current + NativeSeparators("/")},
        {"/u/v/../../..", NativePath("/")},
        {"/u//v/./w", NativePath("/u/v/w")},
    };
    for (const Case &c : cases) {
        char out[260];
        EXPECT_EQ(plat_MakeAbsolute(c.in, out, sizeof out), 0) << c.in;
        EXPECT_EQ(std::string(out), c.expected) << c.in;
    }
}

TEST(MakeAbsolute, ResultThatDoesNotFitFailsWithTheEmptyText) {
    TempFolder folder;
    ScopedCurrentFolder here(folder.path());
    std::string root = NativePath("/");  // "/" or a drive's root
    char out[10];
    // Root and filler make 10 characters, which need 11 bytes with the terminator; the 9
    // characters of fits fill the buffer exactly.
    std::string tooLong = root + std::string(10 - root.size(), 'x');
    EXPECT_EQ(plat_MakeAbsolute(tooLong.c_str(), out, sizeof out), -1);
    EXPECT_STREQ(out, "");
    std::string fits = root + std::string(9 - root.size(), 'x');
    EXPECT_EQ(plat_MakeAbsolute(fits.c_str(), out, sizeof out), 0);
    // With "/" as root the input has 14 characters, more than the buffer holds, but only 9 remain
    // once "a/../" is gone. The limit applies to the finished path, not to the input.
    std::string shortened = root + "a/../" + std::string(9 - root.size(), 'x');
    EXPECT_EQ(plat_MakeAbsolute(shortened.c_str(), out, sizeof out), 0);
    EXPECT_EQ(std::string(out), fits);
    // The separator and "relative" already take 9 characters, so no room is left for the name of
    // the current folder.
    EXPECT_EQ(plat_MakeAbsolute("relative", out, sizeof out), -1);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(plat_MakeAbsolute(nullptr, out, sizeof out), -1);
}

TEST(ModulePath, NamesAnExistingAbsoluteFile) {
    char path[4096];
    ASSERT_EQ(plat_ModulePath(path, sizeof path), 0);
    char absolute[4096];
    ASSERT_EQ(plat_MakeAbsolute(path, absolute, sizeof absolute), 0);
    // A path that comes back unchanged was already absolute and had no dot parts.
    EXPECT_STREQ(path, absolute);
    EXPECT_TRUE(FileExists(path));
    char tiny[4];
    EXPECT_EQ(plat_ModulePath(tiny, sizeof tiny), -1);
    EXPECT_STREQ(tiny, "");
}

#if defined(_WIN32)
// Drive letters and backslashes, as GetFullPathName reads them.
TEST(MakeAbsolute, DriveLettersAndBackslashes) {
    char out[260];
    EXPECT_EQ(plat_MakeAbsolute("C:\\data\\.\\sub\\..\\antenna.ini", out, sizeof out), 0);
    EXPECT_STREQ(out, "C:\\data\\antenna.ini");
    // The slashes are converted, but the drive letter keeps its case.
    EXPECT_EQ(plat_MakeAbsolute("c:/data/antenna.ini", out, sizeof out), 0);
    EXPECT_STREQ(out, "c:\\data\\antenna.ini");
    // The root of a drive keeps its backslash.
    EXPECT_EQ(plat_MakeAbsolute("C:\\", out, sizeof out), 0);
    EXPECT_STREQ(out, "C:\\");
    EXPECT_EQ(plat_Separator(), '\\');
}

TEST(SystemFolder, WindowsDirectoryUnlessTheVariableIsSet) {
    char path[260];
    {
        ScopedEnv none("GNSSANT_SYSTEM_DIR", nullptr);
        plat_SystemFolder(path, sizeof path);
        char windows[260];
        ASSERT_GT(GetWindowsDirectoryA(windows, sizeof windows), 0u);
        EXPECT_STREQ(path, windows);
    }
    // The value of the variable also has its ".." parts removed before it is returned.
    ScopedEnv set("GNSSANT_SYSTEM_DIR", "D:\\profiles\\..\\system");
    plat_SystemFolder(path, sizeof path);
    EXPECT_STREQ(path, "D:\\system");
}
#endif

}  // namespace
