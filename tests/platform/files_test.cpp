#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#if !defined(_WIN32)
#include <sys/socket.h>
#include <sys/un.h>
#endif

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "support/temp_folder.h"
#if !defined(_WIN32)
#include "support/as_nobody.h"
#endif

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
    for (int letter = 25; letter >= 0; --letter) {
        if ((drives & (1u << letter)) == 0) missing[0] = static_cast<char>('A' + letter);
    }
    if (missing[0] != '?') {
        EXPECT_EQ(plat_DriveExists(missing), -1) << missing;
    }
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
#if !defined(_WIN32)  // on Windows a rename does not move a file over another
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
    std::string content(20000, 'q');  // more than one copy block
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

namespace {

#if !defined(_WIN32)
// A listening Unix socket at `path`; the descriptor, or -1.
int MakeSocket(const std::string &path) {
    int descriptor = socket(AF_UNIX, SOCK_STREAM, 0);
    if (descriptor < 0) return -1;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return close(descriptor), -1;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    if (bind(descriptor, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
        return close(descriptor), -1;
    return descriptor;
}

// What is not a regular file reads as a file that cannot be opened, at once:
// a FIFO without a writer (whose open would wait for ever), a device whose
// content never ends, a socket, a folder; links are followed.
TEST(TextReading, OnlyRegularFilesAreRead) {
    TempFolder folder;
    const std::string fifo = folder / "fifo.ini", socketPath = folder / "socket.ini";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    ASSERT_EQ(symlink("/dev/zero", (folder / "zero.ini").c_str()), 0);
    ASSERT_EQ(symlink(fifo.c_str(), (folder / "fifo_link.ini").c_str()), 0);
    int socketDescriptor = MakeSocket(socketPath);
    ASSERT_GE(socketDescriptor, 0);
    MakeFolder(folder / "folder.ini");
    for (const char *name : {"fifo.ini", "zero.ini", "fifo_link.ini", "socket.ini", "folder.ini"}) {
        SCOPED_TRACE(name);
        const std::string path = folder / name;
        std::string text = "stale";
        EXPECT_EQ(plat_ReadTextFile(path.c_str(), text), -1);
        EXPECT_EQ(text, "");
        EXPECT_EQ(plat_OpenText(path.c_str(), "r"), nullptr);
        EXPECT_EQ(plat_OpenText(path.c_str(), "rt"), nullptr);
        EXPECT_EQ(plat_CanReplace(path.c_str()), 0);
    }
    // A FIFO without a reader is not waited for when it is opened for writing.
    EXPECT_EQ(plat_OpenText(fifo.c_str(), "w"), nullptr);
    close(socketDescriptor);

    // A link to a regular file is the file.
    WriteFile(folder / "real.ini", "[A]\n");
    ASSERT_EQ(symlink((folder / "real.ini").c_str(), (folder / "link.ini").c_str()), 0);
    std::string text;
    EXPECT_EQ(plat_ReadTextFile((folder / "link.ini").c_str(), text), 0);
    EXPECT_EQ(text, "[A]\n");
    FILE *stream = plat_OpenText((folder / "link.ini").c_str(), "r");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(std::fgetc(stream), '[');
    std::fclose(stream);
    EXPECT_EQ(plat_CanReplace((folder / "link.ini").c_str()), 1);
}
#endif  // !_WIN32

// A device still takes writes (the log on /dev/full).
TEST(TextWriting, DevicesTakeWrites) {
#if defined(_WIN32)
    GTEST_SKIP()
        << "Windows opens disk files only, for writing too (WindowsFiles.DeviceNamesAreNoFiles)";
#else
    FILE *stream = plat_OpenText("/dev/null", "w");
    ASSERT_NE(stream, nullptr);
    EXPECT_GT(std::fputs("x", stream), -1);
    std::fclose(stream);
#endif
}

// The safe save creates a file in the folder and renames it over the file:
// a folder that refuses that makes the file one that cannot be replaced.
TEST(FileStatus, ReplacingNeedsAWritableFolder) {
    TempFolder folder;
    const std::string file = folder / "a.ini";
    WriteFile(file, "x");
    EXPECT_EQ(plat_CanReplace(file.c_str()), 1);
    EXPECT_EQ(plat_CanReplace((folder / "missing.ini").c_str()), 0);
    EXPECT_EQ(plat_CanReplace(""), 0);
    EXPECT_EQ(plat_CanReplace(nullptr), 0);
    EXPECT_EQ(plat_CanReplace(folder.path().c_str()), 0);
#if !defined(_WIN32)
    // As an ordinary user (a super-user writes into any folder), of a file
    // that is not the user's own: a folder without write access, or a sticky
    // folder of someone else, takes no rename over it.
    for (mode_t mode : {mode_t(0777), mode_t(0555), mode_t(01777)}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(chmod(folder.path().c_str(), mode), 0);
        NobodyRun run = RunAsNobody([&] { return plat_CanReplace(file.c_str()); });
        if (!run.ran) GTEST_SKIP() << run.reason;
        if (geteuid() != 0 && mode == 01777) continue;  // the user owns both
        EXPECT_EQ(run.result, mode == 0777 ? 1 : 0);
    }
    ASSERT_EQ(chmod(folder.path().c_str(), 0755), 0);
#endif
}

}  // namespace
