/*
 * Checks how the folder functions turn environment variables into full paths. A test sets the
 * variables with ScopedEnv objects, then has a resolver fill a fixed buffer, directly or through
 * Main and Custom, and compares the text with the path expected for the platform. The variables
 * must be in place before the resolver runs, so the cases sit in blocks with their own values. A
 * folder that cannot be determined, or a path too long for the buffer, shows up as the empty text.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/platform.h"
#include "support/native_path.h"
#include "support/temp_folder.h"

namespace {

std::string CurrentFolder() {
    char buffer[4096];
    return getcwd(buffer, sizeof buffer) != nullptr ? buffer : "";
}

// The buffer starts uninitialised and no result code is looked at, so this relies on the resolver
// writing a terminated string in every case, the empty one included.
std::string Main() {
    char path[260];
    plat_ResolveMainDatabase(path, sizeof path);
    return path;
}

std::string Custom() {
    char path[260];
    plat_ResolveCustomDatabase(path, sizeof path);
    return path;
}

TEST(MainDatabaseFolder, FollowsTheConfigurationVariable) {
    {
        ScopedEnv config("GNSSANT_CONFIG_DIR", "/opt/suite/config");
        EXPECT_EQ(Main(), NativePath("/opt/suite/config/antenna.ini"));
    }
    {
        // A separator already at the end of the folder is not doubled.
        ScopedEnv config("GNSSANT_CONFIG_DIR", "/opt/suite/config/");
        EXPECT_EQ(Main(), NativePath("/opt/suite/config/antenna.ini"));
    }
    {
        ScopedEnv config("GNSSANT_CONFIG_DIR", nullptr);
        EXPECT_EQ(Main(), "");
    }
    {
        // A variable that is set but empty gives the same result as the null above, not a bare
        // file name relative to the current folder.
        ScopedEnv config("GNSSANT_CONFIG_DIR", "");
        EXPECT_EQ(Main(), "");
    }
}

TEST(MainDatabaseFolder, RelativeFolderIsMadeAbsolute) {
    ScopedEnv config("GNSSANT_CONFIG_DIR", "conf");
    EXPECT_EQ(Main(), CurrentFolder() + NativeSeparators("/conf/antenna.ini"));
}

TEST(MainDatabaseFolder, PathThatDoesNotFitGivesTheEmptyText) {
    // The folder has 251 characters and "/antenna.ini" adds 12, so the 263 characters and the
    // terminator exceed the 260 bytes in Main.
    std::string longFolder = "/" + std::string(250, 'x');
    ScopedEnv config("GNSSANT_CONFIG_DIR", longFolder.c_str());
    EXPECT_EQ(Main(), "");
    // The old text fills all 8 bytes. The 14 characters of "/a/antenna.ini" do not fit, and the
    // buffer must end up empty, neither cut short nor left as it was.
    char small[8] = "garbage";
    ScopedEnv shortConfig("GNSSANT_CONFIG_DIR", "/a");
    plat_ResolveMainDatabase(small, sizeof small);
    EXPECT_STREQ(small, "");
}

TEST(CustomDatabaseFolder, VariablesInOrderOfPrecedence) {
#if defined(_WIN32)
    GTEST_SKIP() << "the XDG folders and $HOME are POSIX's; Windows uses %APPDATA% (below)";
#endif
    // HOME stays set for the first three cases, so the first two also show that the variables
    // ahead of it win.
    ScopedEnv home("HOME", "/home/surveyor");
    {
        ScopedEnv custom("GNSSANT_CUSTOM_DIR", "/srv/custom");
        ScopedEnv xdg("XDG_CONFIG_HOME", "/xdg");
        EXPECT_EQ(Custom(), NativePath("/srv/custom/antenna.ini"));
    }
    {
        // An empty value is passed over like an unset one. The gnssant subfolder is added below
        // the XDG and home folders, but not below GNSSANT_CUSTOM_DIR, which names the final folder
        // itself.
        ScopedEnv custom("GNSSANT_CUSTOM_DIR", "");
        ScopedEnv xdg("XDG_CONFIG_HOME", "/xdg");
        EXPECT_EQ(Custom(), "/xdg/gnssant/antenna.ini");
    }
    {
        ScopedEnv custom("GNSSANT_CUSTOM_DIR", nullptr);
        ScopedEnv xdg("XDG_CONFIG_HOME", nullptr);
        EXPECT_EQ(Custom(), "/home/surveyor/.config/gnssant/antenna.ini");
    }
    {
        ScopedEnv custom("GNSSANT_CUSTOM_DIR", nullptr);
        ScopedEnv xdg("XDG_CONFIG_HOME", nullptr);
        ScopedEnv noHome("HOME", nullptr);
        EXPECT_EQ(Custom(), "");
    }
}

TEST(CalibrationFolder, NameInTheCalibrationFolderOrNothing) {
    char path[260];
    {
        ScopedEnv pcv("GNSSANT_PCV_DIR", "/data/pcv");
        plat_ResolveCalibrationFile("igs05.atx", path, sizeof path);
        EXPECT_EQ(std::string(path), NativePath("/data/pcv/igs05.atx"));
        // The buffer still holds the path from the call before, so the empty text proves that a
        // null name clears it.
        plat_ResolveCalibrationFile(nullptr, path, sizeof path);
        EXPECT_STREQ(path, "");
    }
    ScopedEnv pcv("GNSSANT_PCV_DIR", nullptr);
    plat_ResolveCalibrationFile("igs05.atx", path, sizeof path);
    EXPECT_STREQ(path, "");
}

TEST(SystemFolder, VariableElseEtc) {
    char path[260];
#if !defined(_WIN32)  // Windows: its own directory (paths_test)
    {
        ScopedEnv system("GNSSANT_SYSTEM_DIR", nullptr);
        plat_SystemFolder(path, sizeof path);
        EXPECT_STREQ(path, "/etc");
    }
#endif
    // The result is the folder alone, without a file name or a separator at the end.
    ScopedEnv system("GNSSANT_SYSTEM_DIR", "/var/lib/suite");
    plat_SystemFolder(path, sizeof path);
    EXPECT_EQ(std::string(path), NativePath("/var/lib/suite"));
}

#if defined(_WIN32)
// %APPDATA%\gnssant takes the place of the XDG folders.
TEST(CustomDatabaseFolder, ApplicationDataFolderAfterTheVariable) {
    ScopedEnv appData("APPDATA", "C:\\Users\\surveyor\\AppData\\Roaming");
    {
        ScopedEnv custom("GNSSANT_CUSTOM_DIR", "D:\\custom\\");
        EXPECT_EQ(Custom(), "D:\\custom\\antenna.ini");
    }
    {
        ScopedEnv custom("GNSSANT_CUSTOM_DIR", nullptr);
        EXPECT_EQ(Custom(), "C:\\Users\\surveyor\\AppData\\Roaming\\gnssant\\antenna.ini");
    }
    ScopedEnv custom("GNSSANT_CUSTOM_DIR", nullptr);
    ScopedEnv noAppData("APPDATA", nullptr);
    EXPECT_EQ(Custom(), "");
}

// Without Fendrel.dll (the test programs have none beside them) the
// environment decides, with drive letters and backslashes.
TEST(MainDatabaseFolder, DriveLetterFolderWithoutFendrel) {
    // The forward slashes become backslashes and the "." part disappears on the way to the result.
    ScopedEnv config("GNSSANT_CONFIG_DIR", "C:/suite/./config");
    EXPECT_EQ(Main(), "C:\\suite\\config\\antenna.ini");
    char path[260];
    ScopedEnv pcv("GNSSANT_PCV_DIR", "E:\\pcv");
    plat_ResolveCalibrationFile("igs05.atx", path, sizeof path);
    EXPECT_STREQ(path, "E:\\pcv\\igs05.atx");
}
#endif

}  // namespace
