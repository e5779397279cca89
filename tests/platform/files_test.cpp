#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "platform/platform.h"
#include "platform/temp_folder.h"

namespace {

TEST(FileStatus, StatAccessAndExistence) {
    TempFolder folder;
    std::string file = folder / "a.ini";
    WriteFile(file, "x");
    int64_t mtime = 0;
    EXPECT_EQ(plat_Stat(file.c_str(), &mtime), 0);
    EXPECT_GT(mtime, 0);
    EXPECT_EQ(plat_Stat(folder.path().c_str(), nullptr), 0);
    EXPECT_EQ(plat_Stat((folder / "missing").c_str(), nullptr), -1);
    EXPECT_EQ(plat_Stat("", nullptr), -1);
    EXPECT_EQ(plat_Access(file.c_str(), 0), 0);
    EXPECT_EQ(plat_Access(file.c_str(), 6), 0);
    EXPECT_EQ(plat_Access((folder / "missing").c_str(), 0), -1);
#if defined(_WIN32)
    // The free-space query: the system drive exists, a letter without a drive not.
    EXPECT_EQ(plat_DriveExists("C:"), 0);
    EXPECT_EQ(plat_DriveExists("c:\\"), 0);
    DWORD drives = GetLogicalDrives();
    char missing[3] = "?:";
    for (int letter = 25; letter >= 0; --letter)
        if ((drives & (1u << letter)) == 0) missing[0] = static_cast<char>('A' + letter);
    if (missing[0] != '?') EXPECT_EQ(plat_DriveExists(missing), -1) << missing;
#else
    EXPECT_EQ(plat_DriveExists("C:"), -1);
#endif
}

TEST(FileStatus, IdentityOfAnOpenFileIsTheIdentityOfItsPath) {
    TempFolder folder;
    std::string file = folder / "a.atx";
    WriteFile(file, "first");
    plat_FileIdentity byPath{}, byFile{};
    ASSERT_EQ(plat_GetFileIdentity(file.c_str(), &byPath), 0);
    FILE *open = plat_OpenText(file.c_str(), "r");
    ASSERT_NE(open, nullptr);
    ASSERT_EQ(plat_GetOpenFileIdentity(open, &byFile), 0);
    EXPECT_TRUE(byFile == byPath);
    EXPECT_EQ(byFile.size, 5u);
#if !defined(_WIN32)   // on Windows a rename does not move a file over another
    // Replaced by another file: the open file keeps its own identity.
    WriteFile(folder / "b.atx", "second");
    ASSERT_EQ(plat_Rename((folder / "b.atx").c_str(), file.c_str()), 0);
    ASSERT_EQ(plat_GetFileIdentity(file.c_str(), &byPath), 0);
    ASSERT_EQ(plat_GetOpenFileIdentity(open, &byFile), 0);
    EXPECT_TRUE(byFile != byPath);
#endif
    std::fclose(open);
    EXPECT_EQ(plat_GetOpenFileIdentity(nullptr, &byFile), -1);
}

// A file without write bits is read-only also for a super-user, who passes
// the access test anyway.
TEST(FileStatus, WritableNeedsAWriteBit) {
    TempFolder folder;
    std::string file = folder / "a.ini";
    WriteFile(file, "x");
    EXPECT_EQ(plat_IsWritable(file.c_str()), 1);
    chmod(file.c_str(), 0444);
    EXPECT_EQ(plat_IsWritable(file.c_str()), 0);
    EXPECT_EQ(plat_IsWritable((folder / "missing").c_str()), 0);
}

TEST(FileOperations, CopyOverwritesRenameMovesDeleteRemoves) {
    TempFolder folder;
    std::string a = folder / "a", b = folder / "b", c = folder / "c";
    std::string content(20000, 'q');   // more than one copy block
    content += "\r\n\0end";
    WriteFile(a, content);
    WriteFile(b, "older and longer text that must disappear entirely............");
    EXPECT_EQ(plat_CopyFile(a.c_str(), b.c_str()), 0);
    EXPECT_EQ(ReadBytes(b), content);
    EXPECT_EQ(plat_Rename(b.c_str(), c.c_str()), 0);
    EXPECT_FALSE(FileExists(b));
    EXPECT_EQ(ReadBytes(c), content);
    EXPECT_EQ(plat_DeleteFile(c.c_str()), 0);
    EXPECT_FALSE(FileExists(c));

    EXPECT_EQ(plat_CopyFile((folder / "missing").c_str(), b.c_str()), -1);
    EXPECT_FALSE(FileExists(b));
    EXPECT_EQ(plat_CopyFile(a.c_str(), (folder / "no/such/folder").c_str()), -1);
    EXPECT_EQ(plat_Rename((folder / "missing").c_str(), b.c_str()), -1);
    EXPECT_EQ(plat_DeleteFile((folder / "missing").c_str()), -1);
}

struct TextCase {
    const char *name;
    std::string raw;
    std::string text;
};

TEST(TextReading, CarriageReturnIsDroppedOnlyBeforeALineFeed) {
    const TextCase cases[] = {
        {"windows line ends", "[A]\r\nk=v\r\n", "[A]\nk=v\n"},
        {"lone carriage return stays", "a\rb\n", "a\rb\n"},
        {"carriage return at the end stays", "a\r", "a\r"},
        {"two before a line feed keep one", "a\r\r\n", "a\r\n"},
        {"unix line ends", "a\nb", "a\nb"},
        {"empty", "", ""},
    };
    TempFolder folder;
    for (const TextCase &c : cases) {
        std::string file = folder / "t.ini";
        WriteFile(file, c.raw);
        std::string text = "stale";
        EXPECT_EQ(plat_ReadTextFile(file.c_str(), text), 0) << c.name;
        EXPECT_EQ(text, c.text) << c.name;
    }
    std::string text;
    EXPECT_EQ(plat_ReadTextFile((folder / "missing").c_str(), text), -1);
}

// The reader works in blocks; a CR LF pair split across two blocks is one line end.
TEST(TextReading, LineEndSplitAcrossReadBlocks) {
    TempFolder folder;
    std::string file = folder / "t.ini";
    for (size_t split : {8191u, 8192u, 8193u}) {
        std::string raw(split, 'x');
        raw += "\r\ny";
        WriteFile(file, raw);
        std::string text;
        ASSERT_EQ(plat_ReadTextFile(file.c_str(), text), 0);
        EXPECT_EQ(text, std::string(split, 'x') + "\ny") << split;
    }
}

TEST(TextReading, LinesOfAnyLength) {
    TempFolder folder;
    std::string file = folder / "t.ini";
    std::string longLine(100000, 'k');
    WriteFile(file, "first\r\n" + longLine + "\nmid\rdle\r\n\nlast");
    FILE *in = plat_OpenText(file.c_str(), "rt");
    ASSERT_NE(in, nullptr);
    std::string line;
    ASSERT_EQ(plat_ReadLine(in, line), 1);
    EXPECT_EQ(line, "first");
    ASSERT_EQ(plat_ReadLine(in, line), 1);
    EXPECT_EQ(line, longLine);
    ASSERT_EQ(plat_ReadLine(in, line), 1);
    EXPECT_EQ(line, "mid\rdle");
    ASSERT_EQ(plat_ReadLine(in, line), 1);
    EXPECT_EQ(line, "");
    ASSERT_EQ(plat_ReadLine(in, line), 1);
    EXPECT_EQ(line, "last");
    EXPECT_EQ(plat_ReadLine(in, line), 0);
    fclose(in);
    EXPECT_EQ(plat_OpenText((folder / "missing").c_str(), "r"), nullptr);
}

TEST(TextWriting, PlainLineFeedsAndCommit) {
    TempFolder folder;
    std::string file = folder / "w.txt";
    FILE *out = plat_OpenText(file.c_str(), "wt");
    ASSERT_NE(out, nullptr);
    fputs("one\ntwo\n", out);
    EXPECT_EQ(plat_CommitFile(out), 0);
    EXPECT_EQ(ReadFile(file), "one\ntwo\n");
    fclose(out);
    out = plat_OpenText(file.c_str(), "at");
    ASSERT_NE(out, nullptr);
    fputs("three\n", out);
    fclose(out);
    EXPECT_EQ(ReadFile(file), "one\ntwo\nthree\n");
    EXPECT_EQ(plat_CommitFile(nullptr), -1);
}

}  // namespace
