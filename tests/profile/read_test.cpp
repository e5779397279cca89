#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "profile/profile_support.h"
#include "support/change_reports.h"

namespace {

using namespace proftest;

class ProfileRead : public ::testing::Test {
protected:
    void SetUp() override { prof_ReleaseCache(); }
    void TearDown() override { prof_ReleaseCache(); }
    std::string file_ = Fixture("reads.ini");
};

TEST_F(ProfileRead, StringValues) {
    struct Case {
        const char *section, *key, *expected;
    } cases[] = {
        {"Values", "Plain", "value"},
        {"VALUES", "plain", "value"},  // sections and keys without regard to case
        {"Values", "Empty", ""},       // an empty value is not the default
        {"Values", "Quoted", "abc"},
        {"Values", "Single", "\""},           // one quote stays
        {"Values", "Mixed", "'abc\""},        // quotes that differ stay
        {"Values", "SingleQuoted", " x y "},  // blanks inside the quotes survive
        {"Values", "Dup", "first"},           // the first of two keys
        {"Values", "Missing", "none"},
        {"Missing", "Plain", "none"},
        {"Spaced", "Key", "none"},  // the blanks are part of the name
        {" Spaced ", "Key", "found only with the blanks"},
        {"Noted", "Key", "noted"},
        {"Numbers", "QuotedNumber", "5"},
    };
    for (const Case &c : cases) EXPECT_EQ(Get(file_, c.section, c.key), c.expected) << c.key;
}

TEST_F(ProfileRead, TheCallersWidthCutsTheValue) {
    char out[5] = "xxxx";
    EXPECT_EQ(prof_GetString("Values", "Long", "", out, sizeof out, file_.c_str()), 4);
    EXPECT_STREQ(out, "abcd");
    EXPECT_EQ(prof_GetString("Values", "Missing", "defaults", out, sizeof out, file_.c_str()), 4);
    EXPECT_STREQ(out, "defa");
    char one[1] = {'x'};
    EXPECT_EQ(prof_GetString("Values", "Long", "", one, 1, file_.c_str()), 0);
    EXPECT_EQ(one[0], '\0');
    // No room at all: nothing is written.
    EXPECT_EQ(prof_GetString("Values", "Long", "", one, 0, file_.c_str()), 0);
}

TEST_F(ProfileRead, SectionExists) {
    EXPECT_EQ(prof_SectionExists("Values", file_.c_str()), 1);
    EXPECT_EQ(prof_SectionExists("numbers", file_.c_str()), 1);
    EXPECT_EQ(prof_SectionExists("Spaced", file_.c_str()), 0);
    EXPECT_EQ(prof_SectionExists("Nothing", file_.c_str()), 0);
    EXPECT_EQ(prof_SectionExists("Values", (file_ + ".missing").c_str()), 0);
}

TEST_F(ProfileRead, Integers) {
    struct Case {
        const char *key;
        int32_t expected;
    } cases[] = {
        {"Twelve", 12},   {"Minus", -12},    {"Hex", 31},           {"MinusHex", -16},
        {"Octal", 7},     {"TwoMinus", 5},   {"LoneX", 0},          {"QuotedNumber", 0},
        {"Trailing", 42}, {"UpperHex", 255}, {"Lowest", INT32_MIN}, {"AllBits", -1},
        {"Empty", 0},     {"Missing", -77},
    };
    for (const Case &c : cases)
        EXPECT_EQ(prof_GetInt("Numbers", c.key, -77, file_.c_str()), c.expected) << c.key;
    EXPECT_EQ(prof_GetInt("NoSection", "Twelve", 9, file_.c_str()), 9);
}

TEST_F(ProfileRead, NullArgumentsAreRefused) {
    char out[8] = "keep";
    const char *f = file_.c_str();
    EXPECT_EQ(prof_GetString(nullptr, "Plain", "d", out, sizeof out, f), 0);
    EXPECT_EQ(prof_GetString("Values", "Plain", nullptr, out, sizeof out, f), 0);
    EXPECT_EQ(prof_GetString("Values", "Plain", "d", nullptr, sizeof out, f), 0);
    EXPECT_EQ(prof_GetString("Values", "Plain", "d", out, sizeof out, nullptr), 0);
    EXPECT_STREQ(out, "keep");
    EXPECT_EQ(prof_GetInt(nullptr, "Twelve", 5, f), 0);
    EXPECT_EQ(prof_GetInt("Numbers", nullptr, 5, f), 0);
    EXPECT_EQ(prof_GetInt("Numbers", "Twelve", 5, nullptr), 0);
    EXPECT_EQ(prof_SectionExists(nullptr, f), 0);
    EXPECT_EQ(prof_SectionExists("Values", nullptr), 0);
    // A read without a key delivers the default.
    EXPECT_EQ(prof_GetString("Values", nullptr, "d", out, sizeof out, f), 1);
    EXPECT_STREQ(out, "d");
}

class ProfileReadFiles : public FreshFolderTest {};

TEST_F(ProfileReadFiles, AMissingFileIsLoadedOnceItExists) {
    std::string path = Path("later.ini");
    EXPECT_EQ(Get(path, "A", "Key", "default"), "default");
    EXPECT_FALSE(FileExists(path)) << "a read creates nothing";
    WriteFile(path, "[A]\nKey=now\n");
    EXPECT_EQ(Get(path, "A", "Key", "default"), "now");
}

TEST_F(ProfileReadFiles, AFileChangedOnDiskIsReadAgainAtTheNextCall) {
    std::string first = Path("first.ini"), second = Path("second.ini");
    WriteFile(first, "[A]\nKey=old\n");
    WriteFile(second, "[A]\nKey=second\n");
    EXPECT_EQ(Get(first, "A", "Key"), "old");
    EXPECT_EQ(Get(second, "A", "Key"), "second");
    uint32_t loads = prof_LoadCount();
    EXPECT_EQ(Get(first, "A", "Key"), "old") << "both files are held";
    EXPECT_EQ(prof_LoadCount(), loads);

    // Within one call a file is compared with the disk once, at its first use.
    prof_BeginCall();
    EXPECT_EQ(Get(first, "A", "Key"), "old");
    WriteFile(first, "[A]\nKey=changed by another program\n");
    EXPECT_EQ(Get(first, "A", "Key"), "old");
    prof_EndCall();
    WaitForChangeReports();
    prof_BeginCall();
    EXPECT_EQ(Get(first, "A", "Key"), "changed by another program");
    prof_EndCall();
    // Outside calls every read compares.
    WriteFile(first, "[A]\nKey=again\n");
    EXPECT_EQ(Get(first, "A", "Key"), "again");
    EXPECT_EQ(Get(second, "A", "Key"), "second");
    // A file that vanished reads as empty.
    ASSERT_EQ(std::remove(first.c_str()), 0);
    EXPECT_EQ(Get(first, "A", "Key"), "none");
}

TEST_F(ProfileReadFiles, PlainNamesLiveInTheSystemFolder) {
    ScopedEnv systemFolder("GNSSANT_SYSTEM_DIR", folder_.c_str());
    WriteFile(Path("plain.ini"), "[A]\nKey=system folder\n");
    ASSERT_EQ(mkdir(Path("sub").c_str(), 0755), 0);
    WriteFile(Path("sub/nested.ini"), "[A]\nKey=nested\n");
    EXPECT_EQ(Get("plain.ini", "A", "Key"), "system folder");
    EXPECT_EQ(Get("sub/nested.ini", "A", "Key"), "nested");
#if defined(_WIN32)
    EXPECT_EQ(Get("sub\\nested.ini", "A", "Key"), "nested");  // the folder separator here
#else
    EXPECT_EQ(Get("sub\\nested.ini", "A", "Key"), "none");  // a backslash is no folder here
#endif
}

TEST_F(ProfileReadFiles, APathLongerThan259CharactersIsAMissingFile) {
    std::string longPath = "/" + std::string(300, 'p') + "/antenna.ini";
    EXPECT_EQ(Get(longPath, "A", "Key", "default"), "default");
    EXPECT_EQ(prof_SectionExists("A", longPath.c_str()), 0);
    EXPECT_EQ(prof_GetInt("A", "Key", 3, longPath.c_str()), 3);
    // The cache still holds the file it had.
    std::string path = Path("kept.ini");
    WriteFile(path, "[A]\nKey=kept\n");
    EXPECT_EQ(Get(path, "A", "Key"), "kept");
    Get(longPath, "A", "Key");
    EXPECT_TRUE(prof_IsHeld(path.c_str()));
    // Exactly 259 characters is a path like any other.
    std::string edge = folder_ + "/" + std::string(259 - folder_.size() - 1, 'e');
    ASSERT_EQ(edge.size(), 259u);
    WriteFile(edge, "[A]\nKey=edge\n");
    EXPECT_EQ(Get(edge, "A", "Key"), "edge");
}

TEST_F(ProfileReadFiles, ManySectionsAreFoundThroughTheIndex) {
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += "[Section" + std::to_string(i) + "]\nKey=" + std::to_string(i) + "\n";
    text += "[section17]\nKey=second of the name\n";
    std::string path = Path("many.ini");
    WriteFile(path, text);
    for (int i : {0, 1, 17, 1499, 2999})
        EXPECT_EQ(Get(path, ("SECTION" + std::to_string(i)).c_str(), "Key"), std::to_string(i));
    EXPECT_EQ(Get(path, "Section3000", "Key"), "none");
}

// The keys of a large section are found through its index: the first of a
// name in file order answers, and deletions and additions keep the index in
// step with the section.
TEST_F(ProfileReadFiles, KeysOfALargeSectionAreFoundThroughItsIndex) {
    std::string text = "[Big]\n";
    for (int i = 1; i <= 5000; ++i)
        text += "Ant" + std::to_string(i) + "=v" + std::to_string(i) + "\n";
    text += "ant17=second of the key\n[After]\nKey=after\n";
    std::string path = Path("big.ini");
    WriteFile(path, text);
    for (int i : {1, 2, 17, 4096, 5000})
        EXPECT_EQ(Get(path, "Big", ("ANT" + std::to_string(i)).c_str()), "v" + std::to_string(i));
    EXPECT_EQ(Get(path, "Big", "Ant5001"), "none");
    EXPECT_EQ(Get(path, "After", "Key"), "after");

    prof_BeginEdit(nullptr, 0);  // one operation: the cache changes, saved once
    const char *file = path.c_str();
    ASSERT_EQ(prof_WriteString("Big", "Ant17", nullptr, file), 1);
    EXPECT_EQ(Get(path, "Big", "Ant17"), "second of the key") << "the later key takes its place";
    ASSERT_EQ(prof_WriteString("Big", "Ant17", nullptr, file), 1);
    EXPECT_EQ(Get(path, "Big", "Ant17"), "none");
    for (int i = 1; i <= 5000; i += 2)
        ASSERT_EQ(prof_WriteString("Big", ("Ant" + std::to_string(i)).c_str(), nullptr, file), 1);
    for (int i = 5001; i <= 9000; ++i)
        ASSERT_EQ(prof_AppendString("Big", ("Ant" + std::to_string(i)).c_str(), "new", file), 1);
    ASSERT_EQ(prof_WriteString("Big", "Ant4", "renamed", file), 1);
    ASSERT_EQ(prof_CommitEdit(), 0);
    for (int i : {1, 3, 4999})
        EXPECT_EQ(Get(path, "Big", ("Ant" + std::to_string(i)).c_str()), "none") << i;
    for (int i : {2, 18, 5000})
        EXPECT_EQ(Get(path, "Big", ("Ant" + std::to_string(i)).c_str()), "v" + std::to_string(i));
    EXPECT_EQ(Get(path, "Big", "Ant4"), "renamed");
    EXPECT_EQ(Get(path, "Big", "Ant9000"), "new");
    // What the index answers is what the file reads when parsed afresh.
    std::string saved = ReadFile(path);
    prof_ReleaseCache();
    for (int i : {2, 4, 18, 5000, 5001, 9000})
        EXPECT_NE(saved.find("\nAnt" + std::to_string(i) + "="), std::string::npos) << i;
    for (int i : {1, 3, 17})
        EXPECT_EQ(saved.find("\nAnt" + std::to_string(i) + "="), std::string::npos) << i;
    EXPECT_EQ(Get(path, "Big", "Ant4"), "renamed");
    EXPECT_EQ(Get(path, "Big", "Ant17"), "none");
    EXPECT_EQ(Get(path, "Big", "Ant9000"), "new");
}

// Many sections of one name: the first answers, and when it goes the next.
TEST_F(ProfileReadFiles, SectionsOfOneNameAnswerInFileOrder) {
    std::string text;
    for (int i = 0; i < 20000; ++i) text += "[A]\nKey=" + std::to_string(i) + "\n";
    std::string path = Path("same.ini");
    WriteFile(path, text);
    EXPECT_EQ(Get(path, "a", "Key"), "0");
    prof_BeginEdit(nullptr, 0);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(prof_WriteString("A", nullptr, nullptr, path.c_str()), 1);
    ASSERT_EQ(prof_CommitEdit(), 0);
    EXPECT_EQ(Get(path, "A", "Key"), "3");
    prof_ReleaseCache();
    EXPECT_EQ(Get(path, "A", "Key"), "3");
}

#if defined(_WIN32)
// A database named by a device name (in any folder) is no disk file: it reads
// as empty, at once, and takes no write.
TEST_F(ProfileRead, DeviceNamesReadAsEmptyAndTakeNoWrite) {
    TempFolder folder;
    for (const std::string &device : {folder / "nul", folder / "NUL.ini", folder / "CON"}) {
        SCOPED_TRACE(device);
        prof_ReleaseCache();
        EXPECT_EQ(prof_SectionExists("A", device.c_str()), 0);
        EXPECT_EQ(Get(device, "A", "Key"), "none");
        EXPECT_EQ(prof_WriteString("A", "Key", "1", device.c_str()), 0);
    }
    EXPECT_EQ(FolderEntries(folder.path()).size(), 0u);
}
#endif

// A numbered list read in one pass gives what reading its keys one by one
// gives: keys in any case, the first of two equal keys, unquoted values, the
// end at a gap or at "none", and no key with a leading zero.
TEST_F(ProfileReadFiles, ANumberedListReadsAsItsKeysOneByOne) {
    const std::vector<std::pair<std::string, std::string>> sections = {
        {"Plain",
         "Ant1=A\nant2=\"B, quoted\"\nANT3=C\nAnt3=second C\nAnt04=leading zero\nAnt5=E\n"},
        {"Gap", "Ant2=B\nAnt1=A\nAnt4=D\n"},
        {"Ended", "Ant1=A\nAnt2=none\nAnt3=C\n"},
        {"Empty", "Name=nothing numbered\n"},
        {"Zero", "MeasMethod0=m0\nMeasMethod1=m1\nMeasMethod00=no\n"},
    };
    std::string text;
    for (const auto &section : sections) text += "[" + section.first + "]\n" + section.second;
    text += "[Big]\n";
    for (int i = 1; i <= 3000; ++i)
        text += "Ant" + std::to_string(i) + "=v" + std::to_string(i) + "\n";
    const std::string path = Path("lists.ini");
    WriteFile(path, text);
    for (const char *section : {"Plain", "Gap", "Ended", "Empty", "Zero", "Big", "Missing"}) {
        const bool methods = std::string(section) == "Zero";
        const int first = methods ? 0 : 1;
        const char *prefix = methods ? "MeasMethod" : "Ant";
        std::vector<std::string> oneByOne;
        for (int n = first;; ++n) {
            const std::string value = Get(path, section, (prefix + std::to_string(n)).c_str());
            if (value == "none") break;
            oneByOne.push_back(value);
        }
        std::vector<std::string> values = {"stale"};
        ASSERT_EQ(prof_ReadNumberedList(section, prefix, first, path.c_str(), values), 0);
        EXPECT_EQ(values, oneByOne) << section;
    }
    std::vector<std::string> plain;
    prof_ReadNumberedList("plain", "ant", 1, path.c_str(), plain);
    EXPECT_EQ(plain, (std::vector<std::string>{"A", "B, quoted", "C"}));
}

}  // namespace
