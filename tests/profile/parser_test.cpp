// Each input file under data/profile has beside it the dump of what the cache
// must hold (.dump) and the text a save writes back (.saved).
#include <string>

#include "profile/profile_support.h"

namespace {

using namespace proftest;

class ParserBaseline : public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override { prof_ReleaseCache(); }
    void TearDown() override { prof_ReleaseCache(); }
};

TEST_P(ParserBaseline, CacheAndSavedTextMatchTheBaselines) {
    std::string name = GetParam();
    Load(Fixture(name + ".ini"));
    EXPECT_EQ(Dump(), ReadFile(Fixture(name + ".dump")));
    std::string saved;
    prof_BuildText(prof_MostRecentFile(), saved);
    EXPECT_EQ(saved, ReadFile(Fixture(name + ".saved")));
}

TEST_P(ParserBaseline, SavedTextReadsBackToTheSameText) {
    std::string name = GetParam();
    Load(Fixture(name + ".saved"));
    std::string again;
    prof_BuildText(prof_MostRecentFile(), again);
    EXPECT_EQ(again, ReadFile(Fixture(name + ".saved")));
}

INSTANTIATE_TEST_SUITE_P(Files, ParserBaseline,
                         ::testing::Values("basic", "leading_key", "leading_comment",
                                           "windows_line_ends", "long_line", "end_of_text", "empty",
                                           "blank_runs", "ctrl_z_key", "leading_section_key"));

class ParserFiles : public FreshFolderTest {};

TEST_F(ParserFiles, ALineOfAnyLengthIsOneLine) {
    std::string value(100000, 'v');
    value[0] = 'A';
    value.back() = 'Z';
    std::string path = Path("huge.ini");
    WriteFile(path, "[A]\nHuge=" + value + "\nNext=1\n[B]\nKey=2\n");
    std::string out(value.size() + 1, '\0');
    EXPECT_EQ(prof_GetString("A", "Huge", "", &out[0], static_cast<int>(out.size()), path.c_str()),
              static_cast<int>(value.size()));
    EXPECT_TRUE(out.compare(0, std::string::npos, value + '\0') == 0)
        << "the whole line is one value";
    EXPECT_EQ(Get(path, "A", "Next"), "1");
    EXPECT_EQ(Get(path, "B", "Key"), "2");
    // The caller's width still cuts the value.
    char cut[6];
    EXPECT_EQ(prof_GetString("A", "Huge", "", cut, sizeof cut, path.c_str()), 5);
    EXPECT_STREQ(cut, "Avvvv");
}

TEST_F(ParserFiles, NoTrailingLineEndAndNulBytes) {
    std::string path = Path("odd.ini");
    WriteFile(path, std::string("[A]\nCut=abc\0def\nLast=end", 24));
    EXPECT_EQ(Get(path, "A", "Cut"), "abc");
    EXPECT_EQ(Get(path, "A", "Last"), "end");
}

// A byte-order mark, as some editors write it, is no part of the first line,
// and a save keeps it; a file without one gets none.
TEST_F(ParserFiles, AByteOrderMarkIsSkippedAndKept) {
    std::string marked = Path("marked.ini");
    WriteFile(marked, "\xEF\xBB\xBF[AntennaGroup]\nGroup1=Rovers\n");
    EXPECT_EQ(prof_SectionExists("AntennaGroup", marked.c_str()), 1);
    EXPECT_EQ(Get(marked, "AntennaGroup", "Group1"), "Rovers");
    ASSERT_EQ(prof_WriteString("AntennaGroup", "Group2", "Bases", marked.c_str()), 1);
    EXPECT_EQ(ReadFile(marked), "\xEF\xBB\xBF[AntennaGroup]\nGroup1=Rovers\nGroup2=Bases\n");

    std::string plain = Path("plain.ini");
    WriteFile(plain, "[A]\nKey=1\n");
    ASSERT_EQ(prof_WriteString("A", "Key", "2", plain.c_str()), 1);
    EXPECT_EQ(ReadFile(plain), "[A]\nKey=2\n");
}

TEST_F(ParserFiles, ANoSaveRewritesAFileInTheStoreLayout) {
    std::string path = Copy("basic.ini");
    // Setting a value to what it is changes nothing but the layout.
    ASSERT_EQ(prof_WriteString("AntennaGroup", "Group2", "Reference", path.c_str()), 1);
    EXPECT_EQ(ReadFile(path), ReadFile(Fixture("basic.saved")));
}

}  // namespace
