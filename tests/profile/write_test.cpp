#include <sys/stat.h>

#include <string>
#include <vector>

#include "diagnostics/log.h"
#include "platform/failure_injection.h"
#include "platform/platform.h"
#include "profile/profile_support.h"

namespace {

using namespace proftest;

class ProfileWrite : public FreshFolderTest {
protected:
    void SetUp() override {
        FreshFolderTest::SetUp();
        file_ = Copy("edit.ini");
        original_ = ReadFile(file_);
    }
    void TearDown() override {
        plat_FailWritesAfter(-1);
        plat_FailReads(false);
        FreshFolderTest::TearDown();
    }
    int Write(const char *section, const char *key, const char *value) {
        return prof_WriteString(section, key, value, file_.c_str());
    }
    std::string file_;
    std::string original_;
};

// The database, and on Windows the lock file beside it that saves take
// (POSIX locks the file itself).
#if defined(_WIN32)
const std::vector<std::string> kSavedFolder = {"edit.ini", "edit.ini.lock"};
#else
const std::vector<std::string> kSavedFolder = {"edit.ini"};
#endif

const char kEditedLayout[] =
    "; gnssant test database\n"
    "; keep these lines at the top\n"
    "\n"
    "[AntennaGroup]\n"
    "Group1=Rovers\n"
    "; the group of rovers\n"  // a line after a blank line takes the blank line's place
    "\n"
    "[Rovers]\n"
    "Name=Rovers\n"
    "Ant1=ROVER ONE\n"
    "Ant2=ROVER TWO\n"
    "\n"
    "[ROVER ONE]\n"
    "Name=Rover One\n"
    "RINEXName=ROV1            NONE\n"
    "RINEXName=ROV1            SCIS\n"
    "Type=12\n"
    "\n"
    "[ROVER TWO]\n"
    "Name=Rover Two\n"
    "Type=13\n";

TEST_F(ProfileWrite, ANewKeyInANewSectionOfAMissingFile) {
    std::string path = Path("new.ini");
    EXPECT_EQ(prof_WriteString("AntennaGroup", "Group1", "Rovers", path.c_str()), 1);
    EXPECT_EQ(ReadFile(path), "[AntennaGroup]\nGroup1=Rovers\n");
    EXPECT_EQ(prof_WriteString("Rovers", "Name", "Rovers", path.c_str()), 1);
    EXPECT_EQ(ReadFile(path), "[AntennaGroup]\nGroup1=Rovers\n\n[Rovers]\nName=Rovers\n");
}

TEST_F(ProfileWrite, CommentsAndPlacesStayWhenAValueChanges) {
    ASSERT_EQ(Write("ROVER TWO", "Type", "14"), 1);
    std::string expected = kEditedLayout;
    expected.replace(expected.find("Type=13"), 7, "Type=14");
    EXPECT_EQ(ReadFile(file_), expected);
    prof_ReleaseCache();
    EXPECT_EQ(Get(file_, "ROVER TWO", "Type"), "14");
}

TEST_F(ProfileWrite, ShorterThenLongerValues) {
    ASSERT_EQ(Write("ROVER ONE", "Name", "R1"), 1);
    EXPECT_EQ(Get(file_, "ROVER ONE", "Name"), "R1");
    ASSERT_EQ(Write("ROVER ONE", "Name", "Rover One, a much longer display name"), 1);
    EXPECT_EQ(Get(file_, "ROVER ONE", "Name"), "Rover One, a much longer display name");
    ASSERT_EQ(Write("ROVER ONE", "Name", "Mid"), 1);
    EXPECT_EQ(Get(file_, "ROVER ONE", "Name"), "Mid");
    prof_ReleaseCache();
    EXPECT_EQ(Get(file_, "ROVER ONE", "Name"), "Mid");
}

TEST_F(ProfileWrite, DeletingARepeatedKeyTakesOneAtATime) {
    ASSERT_EQ(Write("ROVER ONE", "rinexname", nullptr), 1);
    EXPECT_EQ(Get(file_, "ROVER ONE", "RINEXName"), "ROV1            SCIS");
    EXPECT_EQ(ReadFile(file_).find("ROV1            NONE"), std::string::npos);
    ASSERT_EQ(Write("ROVER ONE", "RINEXName", nullptr), 1);
    EXPECT_EQ(Get(file_, "ROVER ONE", "RINEXName"), "none");
    EXPECT_EQ(ReadFile(file_).find("RINEXName"), std::string::npos);
}

TEST_F(ProfileWrite, DeletingASectionTakesItsCommentsAndBlankLines) {
    ASSERT_EQ(Write("AntennaGroup", nullptr, nullptr), 1);
    EXPECT_EQ(ReadFile(file_),
              "; gnssant test database\n"
              "; keep these lines at the top\n"
              "\n"
              "[Rovers]\n"
              "Name=Rovers\n"
              "Ant1=ROVER ONE\n"
              "Ant2=ROVER TWO\n"
              "\n"
              "[ROVER ONE]\n"
              "Name=Rover One\n"
              "RINEXName=ROV1            NONE\n"
              "RINEXName=ROV1            SCIS\n"
              "Type=12\n"
              "\n"
              "[ROVER TWO]\n"
              "Name=Rover Two\n"
              "Type=13\n");
    // The comment above [Rovers] belonged to [AntennaGroup].
    EXPECT_EQ(prof_SectionExists("AntennaGroup", file_.c_str()), 0);
}

TEST_F(ProfileWrite, ASectionWithoutItemsIsItsHeaderAlone) {
    ASSERT_EQ(Write("ROVER ONE", nullptr, nullptr), 1);
    ASSERT_EQ(Write("Rovers", "Name", nullptr), 1);
    ASSERT_EQ(Write("Rovers", "Ant1", nullptr), 1);
    ASSERT_EQ(Write("Rovers", "Ant2", nullptr), 1);
    EXPECT_EQ(ReadFile(file_),
              "; gnssant test database\n"
              "; keep these lines at the top\n"
              "\n"
              "[AntennaGroup]\n"
              "Group1=Rovers\n"
              "; the group of rovers\n"
              "\n"
              "[Rovers]\n"
              "\n"
              "[ROVER TWO]\n"
              "Name=Rover Two\n"
              "Type=13\n");
}

TEST_F(ProfileWrite, DeletionsOfWhatDoesNotExist) {
    // A missing section is deleted by saving the file as it is.
    ASSERT_EQ(Write("No Such Section", nullptr, nullptr), 1);
    EXPECT_EQ(ReadFile(file_), kEditedLayout);
    // Deleting a key of a missing section leaves the section behind.
    ASSERT_EQ(Write("Empty Section", "Key", nullptr), 1);
    EXPECT_EQ(ReadFile(file_), std::string(kEditedLayout) + "\n[Empty Section]\n");
    EXPECT_EQ(prof_SectionExists("Empty Section", file_.c_str()), 1);
}

// Deleting a key that is not there first adds it, as every write of a key
// does, so the added item takes the place of the section's trailing blank
// line before it goes. Between sections the line end is written anyway; at
// the end of the file the blank line is gone.
TEST_F(ProfileWrite, DeletingAMissingKeyTakesATrailingBlankLine) {
    std::string path = Path("trailing.ini");
    WriteFile(path, "[A]\nKey=1\n\n[B]\nKey=2\n\n");
    ASSERT_EQ(prof_WriteString("A", "Missing", nullptr, path.c_str()), 1);
    EXPECT_EQ(ReadFile(path), "[A]\nKey=1\n\n[B]\nKey=2\n\n");
    ASSERT_EQ(prof_WriteString("B", "Missing", nullptr, path.c_str()), 1);
    EXPECT_EQ(ReadFile(path), "[A]\nKey=1\n\n[B]\nKey=2\n");
    // Nothing was added in the end.
    EXPECT_EQ(Get(path, "B", "Missing"), "none");
    EXPECT_EQ(Get(path, "B", "Key"), "2");
}

TEST_F(ProfileWrite, AppendAddsAFurtherLine) {
    ASSERT_EQ(prof_AppendString("ROVER TWO", "RINEXName", "ROV2            NONE", file_.c_str()),
              1);
    ASSERT_EQ(prof_AppendString("ROVER TWO", "RINEXName", "ROV2            SCIS", file_.c_str()),
              1);
    EXPECT_EQ(ReadFile(file_), std::string(kEditedLayout) +
                                   "RINEXName=ROV2            NONE\n"
                                   "RINEXName=ROV2            SCIS\n");
    // In a section that ends in a blank line the new line takes its place.
    ASSERT_EQ(prof_AppendString("Rovers", "Ant3", "ROVER THREE", file_.c_str()), 1);
    EXPECT_NE(ReadFile(file_).find("Ant2=ROVER TWO\nAnt3=ROVER THREE\n\n[ROVER ONE]"),
              std::string::npos);
    ASSERT_EQ(prof_AppendString("New", "Key", "v", file_.c_str()), 1);
    EXPECT_EQ(Get(file_, "New", "Key"), "v");
}

TEST_F(ProfileWrite, AWriteLoadsTheFileItNames) {
    std::string other = Path("other.ini");
    WriteFile(other, "[A]\nKey=other\n");
    EXPECT_EQ(Get(other, "A", "Key"), "other");
    ASSERT_EQ(Write("ROVER TWO", "Type", "14"), 1);
    EXPECT_NE(ReadFile(file_).find("[ROVER ONE]"), std::string::npos)
        << "the rest of the file stays";
    EXPECT_EQ(ReadFile(other), "[A]\nKey=other\n");
}

TEST_F(ProfileWrite, TheCacheIsCurrentAfterASave) {
    ASSERT_EQ(Write("ROVER TWO", "Type", "14"), 1);
    plat_FileIdentity onDisk;
    ASSERT_EQ(plat_GetFileIdentity(file_.c_str(), &onDisk), 0);
    EXPECT_TRUE(prof_HeldIdentity(file_.c_str()) == onDisk);
    // A file created by a write is not taken for one that appeared since.
    std::string path = Path("created.ini");
    ASSERT_EQ(prof_WriteString("A", "Key", "1", path.c_str()), 1);
    uint32_t loads = prof_LoadCount();
    EXPECT_EQ(Get(path, "A", "Key"), "1");
    EXPECT_EQ(prof_LoadCount(), loads);
}

TEST_F(ProfileWrite, PermissionBitsAreKept) {
#if defined(_WIN32)
    GTEST_SKIP() << "permission bits are POSIX's; Windows has the read-only attribute "
                    "(AReadOnlyFileIsRefusedUntouched)";
#endif
    ASSERT_EQ(chmod(file_.c_str(), 0640), 0);
    ASSERT_EQ(Write("ROVER TWO", "Type", "14"), 1);
    struct stat status;
    ASSERT_EQ(stat(file_.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

TEST_F(ProfileWrite, AReadOnlyFileIsRefusedUntouched) {
    ASSERT_EQ(chmod(file_.c_str(), 0444), 0);
    EXPECT_EQ(Write("ROVER TWO", "Type", "14"), 0);
    EXPECT_EQ(ReadFile(file_), original_) << "not a byte changed";
    EXPECT_EQ(FolderEntries(folder_), kSavedFolder);
    // Nothing of the refused write stays in the cache either.
    EXPECT_EQ(Get(file_, "ROVER TWO", "Type"), "13");
}

TEST_F(ProfileWrite, ASaveThatFailsPartWayLeavesTheFileAsItWas) {
    for (long budget : {0L, 1L, 100L, static_cast<long>(original_.size()) - 1}) {
        plat_FailWritesAfter(budget);
        EXPECT_EQ(Write("ROVER TWO", "Type", "14"), 0) << budget;
        plat_FailWritesAfter(-1);
        EXPECT_EQ(ReadFile(file_), original_) << budget;
        EXPECT_EQ(FolderEntries(folder_), kSavedFolder) << "no temporary file left";
        EXPECT_EQ(Get(file_, "ROVER TWO", "Type"), "13") << "the cache is the file";
    }
    // The next write saves its own change only.
    ASSERT_EQ(Write("ROVER TWO", "Name", "Rover 2"), 1);
    prof_ReleaseCache();
    EXPECT_EQ(Get(file_, "ROVER TWO", "Type"), "13");
    EXPECT_EQ(Get(file_, "ROVER TWO", "Name"), "Rover 2");
}

// A file that is there but could not be read is served as an empty profile;
// a write must not replace the whole database with the one key it holds.
TEST_F(ProfileWrite, AFileThatCouldNotBeReadIsNotOverwritten) {
    plat_FailReads(true);
    EXPECT_EQ(Get(file_, "ROVER TWO", "Type"), "none");
    EXPECT_EQ(Write("ROVER TWO", "Type", "14"), 0);
    EXPECT_EQ(prof_AppendString("ROVER TWO", "RINEXName", "X", file_.c_str()), 0);
    EXPECT_EQ(Write("ROVER ONE", nullptr, nullptr), 0);
    plat_FailReads(false);
    EXPECT_EQ(ReadFile(file_), original_);
    EXPECT_EQ(FolderEntries(folder_), kSavedFolder);
    // Once it reads, the file is read again before the next write.
    ASSERT_EQ(Write("ROVER TWO", "Type", "14"), 1);
    std::string expected = kEditedLayout;
    expected.replace(expected.find("Type=13"), 7, "Type=14");
    EXPECT_EQ(ReadFile(file_), expected);
}

// A key line that starts with Ctrl-Z after its white space stays a line of
// its own: saved as a key, it would end the file there and the next save
// would drop every section after it.
TEST_F(ProfileWrite, ACtrlZKeyLineKeepsTheRestOfTheFile) {
    const std::string path = Path("ctrl_z.ini");
    WriteFile(path,
              "[A]\n \x1a"
              "foo=1\n[B]\nKey=2\n");
    ASSERT_EQ(prof_WriteString("A", "New", "1", path.c_str()), 1);
    prof_ReleaseCache();
    ASSERT_EQ(prof_WriteString("A", "New", "2", path.c_str()), 1);
    prof_ReleaseCache();
    EXPECT_EQ(Get(path, "B", "Key"), "2");
    EXPECT_EQ(Get(path, "A",
                  "\x1a"
                  "foo"),
              "none")
        << "the line is no key";
    EXPECT_EQ(ReadFile(path),
              "[A]\n \x1a"
              "foo=1\nNew=2\n\n[B]\nKey=2\n");
}

TEST_F(ProfileWrite, AFileThatCannotBeCreated) {
    std::string path = Path("missing folder/new.ini");
    EXPECT_EQ(prof_WriteString("A", "Key", "1", path.c_str()), 0);
    EXPECT_FALSE(FileExists(path));
    std::string longPath = "/" + std::string(300, 'p') + "/antenna.ini";
    EXPECT_EQ(prof_WriteString("A", "Key", "1", longPath.c_str()), 0);
    EXPECT_EQ(prof_AppendString("A", "Key", "1", longPath.c_str()), 0);
}

TEST_F(ProfileWrite, TextThatWouldNotReadBackIsRefused) {
    Load(file_);
    std::string before = Dump();
    struct Case {
        const char *section, *key, *value;
    } cases[] = {
        {"Line\nBreak", "Key", "v"},     {"Return\rSection", "Key", "v"},
        {"Bracket]", "Key", "v"},        {"Rovers", "Key\nBroken", "v"},
        {"Rovers", "Key=Equals", "v"},   {"Rovers", ";Comment", "v"},
        {"Rovers", "  ;Comment", "v"},   {"Rovers", "[Header]", "v"},
        {"Rovers", "[Open", "v"},        {"Rovers", "\x1aStop", "v"},
        {"Rovers", "Key", "two\nlines"}, {"Rovers", "Key", "carriage\rreturn"},
        {"Bracket]", "Key", nullptr},  // deleting a key may add the section
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Write(c.section, c.key, c.value), 0) << c.section << "/" << c.key;
        if (c.value != nullptr) {
            EXPECT_EQ(prof_AppendString(c.section, c.key, c.value, file_.c_str()), 0) << c.key;
        }
    }
    EXPECT_EQ(Dump(), before) << "the cache is unchanged";
    EXPECT_EQ(ReadFile(file_), original_) << "the file is unchanged";
    // What is only deleted is never written, so it needs no check.
    EXPECT_EQ(Write("Rovers", "Key=Equals", nullptr), 1);
    EXPECT_EQ(Write("Bracket]", nullptr, nullptr), 1);
    // Texts that read back as written.
    EXPECT_EQ(Write("Rovers", "Key;Semicolon", "a=b;c [d]"), 1);
    EXPECT_EQ(Write("Odd [Name", "Key", "v"), 1);
    prof_ReleaseCache();
    EXPECT_EQ(Get(file_, "Rovers", "Key;Semicolon"), "a=b;c [d]");
    EXPECT_EQ(Get(file_, "Odd [Name", "Key"), "v");
}

TEST_F(ProfileWrite, NullArguments) {
    EXPECT_EQ(prof_WriteString(nullptr, "Key", "v", file_.c_str()), 0);
    EXPECT_EQ(prof_WriteString("Rovers", "Key", "v", nullptr), 0);
    EXPECT_EQ(prof_AppendString(nullptr, "Key", "v", file_.c_str()), 0);
    EXPECT_EQ(prof_AppendString("Rovers", nullptr, "v", file_.c_str()), 0);
    EXPECT_EQ(prof_AppendString("Rovers", "Key", nullptr, file_.c_str()), 0);
    EXPECT_EQ(prof_AppendString("Rovers", "Key", "v", nullptr), 0);
    EXPECT_EQ(ReadFile(file_), original_);
}

TEST_F(ProfileWrite, RefusalsAndFailuresLeaveATrace) {
    std::string log = Path("trace.log");
    ut_SetLogFile(log.c_str());
    EXPECT_EQ(Write("Rovers", "Key", "two\nlines"), 0);
    char out[8];
    EXPECT_EQ(prof_GetString(nullptr, "Key", "", out, sizeof out, file_.c_str()), 0);
    ASSERT_EQ(chmod(file_.c_str(), 0444), 0);
    EXPECT_EQ(Write("Rovers", "Key", "v"), 0);
    ut_ResetLog();
    std::string text = ReadFile(log);
    for (const char *source : {"(src/profile/profile_write.cpp)", "(src/profile/profile_read.cpp)",
                               "(src/profile/profile_save.cpp)"}) {
        EXPECT_NE(text.find(std::string("TRACE : Error at Line ")), std::string::npos);
        EXPECT_NE(text.find(source), std::string::npos) << source << " in\n" << text;
    }
}

// An operation that takes its locks when it saves: changing nothing takes no
// lock (no lock file appears); a change is saved under the lock; and a file
// another program saved since the operation read it is not saved over.
TEST_F(ProfileWrite, AnOperationLockedAtItsSaveLeavesOthersSavesAlone) {
    const char *file = file_.c_str();
    EXPECT_EQ(Get(file_, "ROVER TWO", "Type"), "13");
    ASSERT_EQ(prof_BeginEdit(&file, 1, PROF_LOCK_AT_SAVE), 0);
    EXPECT_EQ(Get(file_, "ROVER TWO", "Type"), "13");
    ASSERT_EQ(prof_CommitEdit(), 0);
    EXPECT_EQ(FolderEntries(folder_), std::vector<std::string>{"edit.ini"}) << "no lock file";

    ASSERT_EQ(prof_BeginEdit(&file, 1, PROF_LOCK_AT_SAVE), 0);
    ASSERT_EQ(Write("ROVER TWO", "Type", "14"), 1);
    ASSERT_EQ(prof_CommitEdit(), 0);
    EXPECT_EQ(FolderEntries(folder_), kSavedFolder);
    prof_ReleaseCache();
    EXPECT_EQ(Get(file_, "ROVER TWO", "Type"), "14");

    ASSERT_EQ(prof_BeginEdit(&file, 1, PROF_LOCK_AT_SAVE), 0);
    ASSERT_EQ(Write("ROVER TWO", "Type", "15"), 1);
    std::string theirs = ReadFile(file_);
    theirs.replace(theirs.find("Name=Rover Two"), 14, "Name=Their rover");
    WriteFile(file_, theirs);  // another program's save, after the operation read the file
    EXPECT_EQ(prof_CommitEdit(), PROF_CONFLICT);
    EXPECT_EQ(ReadFile(file_), theirs) << "not saved over";
    EXPECT_EQ(Get(file_, "ROVER TWO", "Type"), "14") << "the change is dropped";
    EXPECT_EQ(Get(file_, "ROVER TWO", "Name"), "Their rover");
}

}  // namespace
