// What only the Windows implementation has: the read-only attribute, the
// string table as a resource, device names that are no files, the echo
// window as a real window.
#include <gtest/gtest.h>

#if defined(_WIN32)

#include <windows.h>

#include <string>

#include "diagnostics/log.h"
#include "platform/platform.h"
#include "support/temp_folder.h"
#include "util/path.h"

namespace {

TEST(WindowsFiles, ReadOnlyAttributeIsTheWritableTest) {
    TempFolder folder;
    std::string file = folder / "antenna.ini";
    WriteFile(file, "[A]\n");
    EXPECT_EQ(plat_IsWritable(file.c_str()), 1);
    ASSERT_TRUE(SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(plat_IsWritable(file.c_str()), 0);
    EXPECT_EQ(ut_CanWrite(file.c_str(), 2), 0);
    EXPECT_EQ(ut_CanWrite(file.c_str(), 4), 1);
    // The safe save cannot replace it, and leaves it and the folder as they were.
    EXPECT_EQ(plat_ReplaceFile(file.c_str(), "[B]\n"), -1);
    EXPECT_EQ(ReadFile(file), "[A]\n");
    EXPECT_EQ(FolderEntries(folder.path()).size(), 1u);
    ASSERT_TRUE(SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(plat_IsWritable(file.c_str()), 1);
}

TEST(WindowsFiles, BackslashPathsAndDriveLetters) {
    TempFolder folder;
    std::string file = folder / "sub\\antenna.ini";
    MakeFolder(folder / "sub");
    WriteFile(file, "x");
    EXPECT_EQ(ut_Exists(file.c_str()), 1);
    EXPECT_EQ(ut_Exists((folder / "sub\\").c_str()), 1);
    EXPECT_EQ(ut_Exists((folder / "sub/").c_str()), 1);
    EXPECT_EQ(ut_Exists("C:\\"), 1);
    EXPECT_EQ(ut_Exists("C:"), 1);
    std::string moved = folder / "moved.ini";
    EXPECT_EQ(ut_MoveFile(file.c_str(), moved.c_str()), 0);
    EXPECT_EQ(ReadFile(moved), "x");
    EXPECT_FALSE(FileExists(file));
}

// A move onto an existing file fails on Windows; ut_MoveFile then copies and
// deletes the source.
TEST(WindowsFiles, MoveOntoAnExistingFileCopiesAndDeletes) {
    TempFolder folder;
    std::string source = folder / "a.log", target = folder / "a.bak";
    WriteFile(source, "new");
    WriteFile(target, "old");
    EXPECT_EQ(plat_Rename(source.c_str(), target.c_str()), -1);
    EXPECT_EQ(ut_MoveFile(source.c_str(), target.c_str()), 0);
    EXPECT_EQ(ReadFile(target), "new");
    EXPECT_FALSE(FileExists(source));
}

TEST(WindowsFiles, DeviceNamesAreNoFiles) {
    std::string text;
    for (const char *device : {"NUL", "CON", "\\\\.\\NUL"}) {
        EXPECT_EQ(plat_OpenText(device, "r"), nullptr) << device;
        EXPECT_EQ(plat_ReadTextFile(device, text), -1) << device;
        EXPECT_LT(plat_ReplaceFile(device, "x"), 0) << device;  // no file, or none replaced
        EXPECT_EQ(plat_CanReplace(device), 0) << device;
    }
}

// Text mode: CR LF written, both line ends read.
TEST(WindowsFiles, TextModeWritesCarriageReturnLineFeed) {
    TempFolder folder;
    std::string file = folder / "t.txt";
    FILE *out = plat_OpenText(file.c_str(), "wt");
    ASSERT_NE(out, nullptr);
    fputs("one\ntwo\n", out);
    fclose(out);
    out = plat_OpenText(file.c_str(), "a");
    ASSERT_NE(out, nullptr);
    fputs("three\n", out);
    fclose(out);
    EXPECT_EQ(ReadBytes(file), "one\r\ntwo\r\nthree\r\n");
    std::string saved = folder / "antenna.ini";
    ASSERT_EQ(plat_ReplaceFile(saved.c_str(), "[A]\nKey=1\n"), 0);
    EXPECT_EQ(ReadBytes(saved), "[A]\r\nKey=1\r\n");
    std::string text;
    ASSERT_EQ(plat_ReadTextFile(saved.c_str(), text), 0);
    EXPECT_EQ(text, "[A]\nKey=1\n");
    WriteFile(file, "a\r\nb\rc\n");
    FILE *in = plat_OpenText(file.c_str(), "rt");
    ASSERT_NE(in, nullptr);
    std::string line;
    ASSERT_EQ(plat_ReadLine(in, line), 1);
    EXPECT_EQ(line, "a");
    ASSERT_EQ(plat_ReadLine(in, line), 1);
    EXPECT_EQ(line, "b\rc");
    EXPECT_EQ(plat_ReadLine(in, line), 0);
    fclose(in);
}

// The string table is a resource of the module, read with LoadString.
TEST(WindowsModule, StringTableIsAResource) {
    HMODULE module = static_cast<HMODULE>(plat_ThisModule());
    ASSERT_NE(module, nullptr);
    // Strings are stored in blocks of 16: block 27002 / 16 + 1.
    EXPECT_NE(FindResourceA(module, MAKEINTRESOURCEA(27002 / 16 + 1), MAKEINTRESOURCEA(6)),
              nullptr);
    char buffer[256];
    ASSERT_EQ(LoadStringA(module, 27002, buffer, sizeof buffer), 15);
    EXPECT_STREQ(buffer, "Confirm cancel?");
    char through[256];
    EXPECT_EQ(plat_LoadString(module, 27000, through, sizeof through),
              LoadStringA(module, 27000, buffer, sizeof buffer));
    EXPECT_STREQ(through, buffer);
    EXPECT_EQ(through[0], '\n');
}

struct EchoSeen {
    int calls = 0;
    UINT message = 0;
    WPARAM level = 0;
    std::string text;
};
EchoSeen g_echo;

LRESULT CALLBACK EchoWindow(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == LOG_ECHO_MESSAGE) {
        ++g_echo.calls;
        g_echo.message = message;
        g_echo.level = wparam;
        g_echo.text = reinterpret_cast<const char *>(lparam);
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

// A log line with the echo bit reaches a real window as message 1032.
TEST(WindowsModule, EchoWindowReceivesTheMessage) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = EchoWindow;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "gnssant_echo_test";
    RegisterClassA(&windowClass);
    HWND window = CreateWindowExA(0, windowClass.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                  nullptr, windowClass.hInstance, nullptr);
    if (window == nullptr) GTEST_SKIP() << "no window can be made here (no window station)";
    g_echo = EchoSeen{};
    ut_SetLogWindow(window);
    ut_WriteLog(LOG_ERROR | LOG_ECHO, "echoed line");
    ut_WriteLog(LOG_ERROR, "not echoed");
    ut_SetLogWindow(nullptr);
    DestroyWindow(window);
    EXPECT_EQ(g_echo.calls, 1);
    EXPECT_EQ(g_echo.message, 1032u);
    EXPECT_EQ(g_echo.level, static_cast<WPARAM>(LOG_ERROR));
    EXPECT_EQ(g_echo.text, "echoed line");
}

}  // namespace

#endif  // _WIN32
