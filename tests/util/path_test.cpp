/*
 * Checks the path helpers with literal inputs and expected results. The string cases need no
 * files; they take both "/" and "\" as separators on every platform, while a separator that a
 * helper adds is the platform's own. The file cases work in a temporary folder that each test gets
 * anew, since they create, move and write-protect files there. The trace sink is shared by the
 * whole process, so the test that swaps it has to put the former one back.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "diagnostics/trace.h"
#include "platform/platform.h"
#include "support/temp_folder.h"
#include "util/path.h"
#include "util/text.h"
#include "util/trace_sink.h"

namespace {

// A separator is added only when the text is not empty and ends in neither a separator nor a drive
// colon. "C:" stays as it is, because "C:\" would name the drive's root instead of its current
// folder.
TEST(PathParts, AddSeparator) {
    char path[32] = "C:\\data";
    EXPECT_EQ(ut_AddBackslash(path, sizeof path), 0);
    // the platform's own separator is appended
    const std::string separated = std::string("C:\\data") + plat_Separator();
    EXPECT_EQ(std::string(path), separated);
    EXPECT_EQ(ut_AddBackslash(path, sizeof path), 0);
    EXPECT_EQ(std::string(path), separated);
    char drive[8] = "C:";
    EXPECT_EQ(ut_AddBackslash(drive, sizeof drive), 0);
    EXPECT_STREQ(drive, "C:");
    char slash[8] = "/x\\";
    EXPECT_EQ(ut_AddBackslash(slash, sizeof slash), 0);
    EXPECT_STREQ(slash, "/x\\");
    char empty[4] = "";
    EXPECT_EQ(ut_AddBackslash(empty, sizeof empty), 0);
    EXPECT_STREQ(empty, "");
    char full[8] = "/folder";  // length 7, size 8: no room for one more
    EXPECT_EQ(ut_AddBackslash(full, sizeof full), -1);
    EXPECT_STREQ(full, "/folder");
}

// The folder part keeps its last separator or drive colon, so folder and name put together give
// the path back: "a/b\c" splits into "a/b\" and "c".
TEST(PathParts, FileNameAndFolder) {
    struct Case {
        const char *path, *name, *folder;
    } cases[] = {
        {"C:\\data\\antenna.ini", "antenna.ini", "C:\\data\\"},
        {"/etc/gnssant/antenna.ini", "antenna.ini", "/etc/gnssant/"},
        {"C:name", "name", "C:"},
        {"name", "name", ""},
        {"antenna.ini", "antenna.ini", ""},
        {"/x", "/x", ""},  // a separator in the first position is not taken as one
        {"a/b\\c", "c", "a/b\\"},
        {"folder/", "", "folder/"},
        {"", "", ""},
    };
    for (const Case &c : cases) {
        EXPECT_STREQ(ut_FileNamePart(c.path), c.name) << c.path;
        // The junk shows that an empty folder part is really written to the buffer.
        char out[260] = "junk";
        EXPECT_EQ(ut_FolderOf(c.path, out), out);
        EXPECT_STREQ(out, c.folder) << c.path;
        char inPlace[260];
        ut_CopyText(inPlace, sizeof inPlace, c.path);
        // With a null output the path is cut in its own buffer, and that buffer is returned.
        EXPECT_EQ(ut_FolderOf(inPlace, nullptr), inPlace);
        EXPECT_STREQ(inPlace, c.folder) << c.path;
    }
    EXPECT_EQ(ut_FolderOf(nullptr, nullptr), nullptr);
    // The name is a pointer into the argument, not a copy: in "/a/b" it starts at index 3.
    char writable[] = "/a/b";
    EXPECT_EQ(ut_FileNamePart(writable), writable + 3);
}

// ut_FolderOf is given no size and stops at 259 characters plus the terminator, so an output
// buffer needs 260 bytes. The folder part here has 402 characters.
TEST(PathParts, FolderOfALongPathStaysInItsBuffer) {
    std::string path = "/" + std::string(400, 'f') + "/name";
    char out[260];
    ut_FolderOf(path.c_str(), out);
    EXPECT_EQ(std::string(out).size(), 259u);
}

// A path is explicit when a separator comes first or directly after a drive, "." or "..".
TEST(PathParts, ExplicitPaths) {
    for (const char *path : {"C:\\x", "\\x", ".\\x", "..\\x", "/x", "./x", "../x", "C:/x"})
        EXPECT_EQ(ut_IsExplicitPath(path), 1) << path;
    for (const char *path : {"x", "sub\\x", "sub/x", "C:x", ".x", "..x", ""})
        EXPECT_EQ(ut_IsExplicitPath(path), 0) << path;
}

TEST(PathParts, JoinFitsOrLeavesEmpty) {
    char out[16];
    EXPECT_EQ(ut_JoinPath(out, sizeof out, "/etc", "a.ini"), 0);
    EXPECT_EQ(std::string(out), std::string("/etc") + plat_Separator() + "a.ini");
    EXPECT_EQ(ut_JoinPath(out, sizeof out, "/etc/", "a.ini"), 0);
    EXPECT_STREQ(out, "/etc/a.ini");
    EXPECT_EQ(ut_JoinPath(out, sizeof out, "", "a.ini"), 0);
    EXPECT_STREQ(out, "a.ini");
    EXPECT_EQ(ut_JoinPath(out, sizeof out, "/etc", "0123456789a"), -1);  // 16 + terminator
    EXPECT_STREQ(out, "");
    EXPECT_EQ(ut_JoinPath(out, sizeof out, "/etc", "0123456789"), 0);  // exactly 15
    EXPECT_EQ(std::string(out), std::string("/etc") + plat_Separator() + "0123456789");
    // Output and folder may be the same buffer, so the folder has to be read before the output is
    // cleared.
    char same[16] = "/var";
    EXPECT_EQ(ut_JoinPath(same, sizeof same, same, "b"), 0);
    EXPECT_EQ(std::string(same), std::string("/var") + plat_Separator() + "b");
}

class PathFiles : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running; with an empty folder_, "/a.ini" would
    // land in the root folder.
    void SetUp() override { ASSERT_FALSE(folder_.empty()); }
    TempFolder temp_;
    // Refers to the string inside temp_, so it has to be declared after temp_.
    const std::string &folder_ = temp_.path();
};

TEST_F(PathFiles, ExistsForFilesAndFolders) {
    std::string file = folder_ + "/a.ini";
    WriteFile(file, "x");
    EXPECT_EQ(ut_Exists(file.c_str()), 1);
    EXPECT_EQ(ut_Exists(folder_.c_str()), 1);
    EXPECT_EQ(ut_Exists((folder_ + "/").c_str()), 1);
    EXPECT_EQ(ut_Exists((folder_ + "\\").c_str()), 1);  // either separator may end a folder
    EXPECT_EQ(ut_Exists("/"), 1);
    EXPECT_EQ(ut_Exists((folder_ + "/missing").c_str()), 0);
    EXPECT_EQ(ut_Exists(""), 0);
#if defined(_WIN32)
    EXPECT_EQ(ut_Exists("C:"), 1);  // the drive, through the free-space query
    EXPECT_EQ(ut_Exists("C:\\"), 1);
#else
    EXPECT_EQ(ut_Exists("C:"), 0);  // no drives here
#endif
}

TEST_F(PathFiles, CanWriteHonoursTheModeBits) {
    std::string file = folder_ + "/a.ini";
    WriteFile(file, "x");
    EXPECT_EQ(ut_CanWrite(file.c_str(), 2), 1);
    EXPECT_EQ(ut_CanWrite(file.c_str(), 0), 1);
    // The answer has to come from the mode bits, since access() lets root write to a 0444 file.
    ASSERT_EQ(chmod(file.c_str(), 0444), 0);
    // Read-only also when the tests run as root.
    EXPECT_EQ(ut_CanWrite(file.c_str(), 2), 0);
    EXPECT_EQ(ut_CanWrite(file.c_str(), 4), 1);
    EXPECT_EQ(ut_CanWrite((folder_ + "/missing").c_str(), 2), 0);
    EXPECT_EQ(ut_CanWrite(nullptr, 2), 0);
}

// Zero means that no report has come since the test cleared it.
int g_reportedLine = 0;
int NoteReport(const char *, int line) {
    g_reportedLine = line;
    return 0;
}

TEST_F(PathFiles, CanWriteReportsANullPathToTheSink) {
    ut_SetTraceSink(NoteReport);
    g_reportedLine = 0;
    EXPECT_EQ(ut_CanWrite(nullptr, 2), 0);
    EXPECT_GT(g_reportedLine, 0);
    ut_SetTraceSink(nullptr);
    // Without a sink a report gives -3.
    EXPECT_EQ(ut_Report("x", 1), -3);
    ut_SetTraceSink(ut_TraceError);  // as the attach left it
}

TEST_F(PathFiles, MoveRenames) {
    std::string source = folder_ + "/a.log", target = folder_ + "/a.bak";
    WriteFile(source, "new");
    WriteFile(target, "old");
    EXPECT_EQ(ut_MoveFile(source.c_str(), target.c_str()), 0);
    EXPECT_EQ(ReadFile(target), "new");
    EXPECT_EQ(ut_Exists(source.c_str()), 0);
    EXPECT_EQ(ut_MoveFile(source.c_str(), target.c_str()), -1);  // nothing at the source
}

// A rename cannot cross file systems, so the move has to copy the content and then delete the
// source.
TEST_F(PathFiles, MoveAcrossFileSystemsCopiesAndDeletes) {
    struct stat here, shm;
    if (stat("/dev/shm", &shm) != 0 || stat(folder_.c_str(), &here) != 0 ||
        here.st_dev == shm.st_dev)
        GTEST_SKIP() << "no second file system to move across";
    TempFolder otherFolder("/dev/shm");
    const std::string &other = otherFolder.path();
    ASSERT_FALSE(other.empty());
    std::string source = other + "/a.log", target = folder_ + "/a.bak";
    WriteFile(source, "content");
    // Longer than the new content, so a target that was not truncated would keep a tail of the old
    // text.
    WriteFile(target, "previous content, longer");
    EXPECT_EQ(ut_MoveFile(source.c_str(), target.c_str()), 0);
    EXPECT_EQ(ReadFile(target), "content");
    EXPECT_EQ(ut_Exists(source.c_str()), 0);
}

}  // namespace
