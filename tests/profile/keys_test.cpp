/*
 * Checks how the profile store walks the keys of a section that match a pattern, using
 * prof_FindFirstKey to start and prof_FindNextKey to go on. The caller's key buffer carries the
 * pattern in and the found key out, while the cursor in ProfileKeyEnum holds the position between
 * calls. Both calls give 0 for a delivered key, 1 at the end and -1 for bad arguments or a cursor
 * that cannot be followed. The store remembers the pattern, so a new walk needs it written into
 * the buffer again.
 */
#include <string>
#include <vector>

#include "profile/profile_support.h"

namespace {

using namespace proftest;

// Every key and value an enumeration delivers, until it ends with `last`.
std::vector<std::string> Enumerate(const std::string &file, const char *section,
                                   const char *pattern, int *last = nullptr) {
    // In and out: the first find reads the pattern here and then overwrites it with the key it
    // found.
    char key[64];
    ut_CopyText(key, sizeof key, pattern);
    ProfileKeyEnum context;
    context.file = file.c_str();
    context.section = section;
    context.key = key;
    context.keySize = sizeof key;
    char value[64];
    std::vector<std::string> found;
    int result = prof_FindFirstKey(&context, value, sizeof value);
    // key and value are read only after a 0; on 1 or -1 the loop stops without using them.
    while (result == 0) {
        found.push_back(std::string(key) + "=" + value);
        result = prof_FindNextKey(&context, value, sizeof value);
    }
    // Lets the caller tell a normal end (1) from a failure (-1), which would both show as a short
    // list.
    if (last != nullptr) *last = result;
    return found;
}

// Each test works on its own copy of keys.ini, since some of them write to it.
class ProfileKeys : public FreshFolderTest {
protected:
    void SetUp() override {
        FreshFolderTest::SetUp();
        file_ = Copy("keys.ini");
    }
    // The context holds bare pointers to file_ and to the caller's key, so both must outlive the
    // enumeration.
    ProfileKeyEnum Context(const char *section, char *key, int keySize) {
        ProfileKeyEnum context;
        context.file = file_.c_str();
        context.section = section;
        context.key = key;
        context.keySize = keySize;
        return context;
    }
    std::string file_;
};

TEST_F(ProfileKeys, PatternsDeliverKeysInFileOrder) {
    using List = std::vector<std::string>;
    // Matching ignores case but covers the whole key: "Set*" takes "settings" but not "XSet", and
    // "*name" takes "rinexname" but not "RINEXName2". Keys that differ only in case are delivered
    // separately.
    struct Case {
        const char *pattern;
        List expected;
    } cases[] = {
        {"Set*", {"Set1=IGS05,igs05.atx", "settings=x", "Set2=quoted set"}},
        {"RINEXName", {"RINEXName=A", "rinexname=B"}},
        {"*name", {"RINEXName=A", "rinexname=B"}},
        {"*",
         {"Active=IGS05", "Set1=IGS05,igs05.atx", "settings=x", "XSet=no", "Set2=quoted set",
          "RINEXName=A", "rinexname=B", "RINEXName2=C"}},
        {"Nothing", {}},
        {"", {}},
    };
    for (const Case &c : cases) {
        int last = 0;
        EXPECT_EQ(Enumerate(file_, "PhaseCorrTables", c.pattern, &last), c.expected) << c.pattern;
        EXPECT_EQ(last, 1) << c.pattern;
    }
    int last = 0;
    EXPECT_TRUE(Enumerate(file_, "Missing", "*", &last).empty());
    EXPECT_EQ(last, 1);
    // A missing file counts as an empty enumeration, just like a missing section: 1, not -1.
    EXPECT_TRUE(Enumerate(Path("missing.ini"), "PhaseCorrTables", "*", &last).empty());
    EXPECT_EQ(last, 1);
}

// A line "=value" gives an item with an empty key; no pattern finds it, not
// even the empty one.
TEST_F(ProfileKeys, AnEmptyKeyNeverMatches) {
    std::string path = Path("empty_key.ini");
    WriteFile(path, "[S]\n=no key\nKey=v\n");
    using List = std::vector<std::string>;
    for (const char *pattern : {"", "*", "*y"}) {
        int last = 0;
        List expected = std::string(pattern) == "" ? List{} : List{"Key=v"};
        EXPECT_EQ(Enumerate(path, "S", pattern, &last), expected) << "'" << pattern << "'";
        EXPECT_EQ(last, 1) << "'" << pattern << "'";
    }
    EXPECT_EQ(Get(path, "S", "Key"), "v");
}

TEST_F(ProfileKeys, KeyAndValueBuffers) {
    char key[5] = "Set*";
    ProfileKeyEnum context = Context("PhaseCorrTables", key, 0);
    // A key buffer size of 0 keeps the pattern; the store remembers it anyway.
    EXPECT_EQ(prof_FindFirstKey(&context, nullptr, 0), 0);
    EXPECT_STREQ(key, "Set*");
    char value[4];
    // keySize is still 0, so this match, "settings=x", shows up only in the value.
    EXPECT_EQ(prof_FindNextKey(&context, value, sizeof value), 0);
    EXPECT_STREQ(value, "x");
    // Size 4 leaves room for three characters and the terminator; a cut key or value still returns
    // 0.
    context.keySize = 4;
    EXPECT_EQ(prof_FindNextKey(&context, value, sizeof value), 0);
    EXPECT_STREQ(key, "Set");  // "Set2" cut to the buffer
    EXPECT_STREQ(value, "quo");
    EXPECT_EQ(prof_FindNextKey(&context, value, sizeof value), 1);
    // The end clears the cursor, and further calls keep answering 1.
    EXPECT_EQ(context.cursor, nullptr);
    EXPECT_EQ(prof_FindNextKey(&context, value, sizeof value), 1);
    // An enumeration that found nothing stays ended.
    ut_CopyText(key, sizeof key, "None");
    EXPECT_EQ(prof_FindFirstKey(&context, value, sizeof value), 1);
    EXPECT_EQ(prof_FindNextKey(&context, value, sizeof value), 1);
}

TEST_F(ProfileKeys, BadArguments) {
    char key[200] = "*";
    ProfileKeyEnum context = Context("PhaseCorrTables", key, sizeof key);
    EXPECT_EQ(prof_FindFirstKey(nullptr, nullptr, 0), -1);
    EXPECT_EQ(prof_FindNextKey(nullptr, nullptr, 0), -1);
    for (int field = 0; field < 3; ++field) {
        ProfileKeyEnum broken = context;
        if (field == 0) broken.file = nullptr;
        if (field == 1) broken.section = nullptr;
        if (field == 2) broken.key = nullptr;
        EXPECT_EQ(prof_FindFirstKey(&broken, nullptr, 0), -1) << field;
        EXPECT_EQ(prof_FindNextKey(&broken, nullptr, 0), -1) << field;
    }
    // The longest pattern accepted is 128 characters: it gives 1, as no key matches it, while one
    // more character gives -1. The key buffer of 200 keeps ut_CopyText from cutting either one.
    std::string pattern(128, 'k');
    ut_CopyText(key, sizeof key, pattern.c_str());
    EXPECT_EQ(prof_FindFirstKey(&context, nullptr, 0), 1);  // 128 characters: a pattern
    pattern += '*';
    ut_CopyText(key, sizeof key, pattern.c_str());
    EXPECT_EQ(prof_FindFirstKey(&context, nullptr, 0), -1);
}

TEST_F(ProfileKeys, ACursorOfAnotherLoadIsNotFollowed) {
    std::string other = Path("other.ini");
    WriteFile(other, "[PhaseCorrTables]\nSet1=other file\n");
    char key[16] = "Set*";
    ProfileKeyEnum context = Context("PhaseCorrTables", key, sizeof key);
    ASSERT_EQ(prof_FindFirstKey(&context, nullptr, 0), 0);
    Get(other, "A", "B");  // the store holds both files
    EXPECT_EQ(prof_FindNextKey(&context, nullptr, 0), 0);

    // The buffer now holds "settings", the last key delivered, so the pattern must be put back
    // before a new start.
    ut_CopyText(key, sizeof key, "Set*");
    ASSERT_EQ(prof_FindFirstKey(&context, nullptr, 0), 0);
    prof_ReleaseCache();
    Get(file_, "A", "B");  // the same file again, but loaded anew
    EXPECT_EQ(prof_FindNextKey(&context, nullptr, 0), -1);

    // Changed on disk by another program: read again, and the cursor of the
    // older load is not followed.
    ut_CopyText(key, sizeof key, "Set*");
    ASSERT_EQ(prof_FindFirstKey(&context, nullptr, 0), 0);
    // PhaseCorrTables keeps its content here, so the -1 below comes from the reload alone and not
    // from a key that has gone.
    WriteFile(file_, ReadFile(file_) + "\n[Added]\nKey=1\n");
    EXPECT_EQ(prof_FindNextKey(&context, nullptr, 0), -1);
    ut_CopyText(key, sizeof key, "Set*");
    EXPECT_EQ(prof_FindFirstKey(&context, nullptr, 0), 0) << "a new enumeration runs";

    // A context that was never started gives -1, unlike one that has ended, which gives 1.
    ProfileKeyEnum fresh = Context("PhaseCorrTables", key, sizeof key);
    EXPECT_EQ(prof_FindNextKey(&fresh, nullptr, 0), -1) << "never started";
}

TEST_F(ProfileKeys, TheLatestPatternServesEveryEnumeration) {
    char first[16] = "Set*", second[16] = "RINEXName";
    ProfileKeyEnum a = Context("PhaseCorrTables", first, sizeof first);
    ProfileKeyEnum b = Context("PhaseCorrTables", second, sizeof second);
    ASSERT_EQ(prof_FindFirstKey(&a, nullptr, 0), 0);
    ASSERT_EQ(prof_FindFirstKey(&b, nullptr, 0), 0);
    // The position belongs to the context but the pattern does not: a goes on from after "Set1"
    // with b's pattern, passes over "settings" and "Set2", and delivers "RINEXName".
    EXPECT_EQ(prof_FindNextKey(&a, nullptr, 0), 0);
    EXPECT_STREQ(first, "RINEXName");
}

TEST_F(ProfileKeys, WritesDuringAnEnumeration) {
    char key[16] = "Set*";
    ProfileKeyEnum context = Context("PhaseCorrTables", key, sizeof key);
    ASSERT_EQ(prof_FindFirstKey(&context, nullptr, 0), 0);
    // Writes that release nothing the cursor could point at leave it valid.
    ASSERT_EQ(prof_WriteString("Other", "Added", "1", file_.c_str()), 1);
    ASSERT_EQ(prof_WriteString("Other", "Set9", nullptr, file_.c_str()), 1);
    EXPECT_EQ(prof_FindNextKey(&context, nullptr, 0), 0);
    EXPECT_STREQ(key, "settings");

    // The item under the cursor is released: it is not followed.
    ut_CopyText(key, sizeof key, "Set*");
    ASSERT_EQ(prof_FindFirstKey(&context, nullptr, 0), 0);
    // After "Set1" the cursor waits on "settings", the next match. A null value deletes that item,
    // so the next call fails even though "Set2" would still match.
    ASSERT_EQ(prof_WriteString("PhaseCorrTables", "settings", nullptr, file_.c_str()), 1);
    EXPECT_EQ(prof_FindNextKey(&context, nullptr, 0), -1);

    // The section is gone: the enumeration has ended.
    ut_CopyText(key, sizeof key, "Set*");
    ASSERT_EQ(prof_FindFirstKey(&context, nullptr, 0), 0);
    // A null key deletes the whole section. The next call then reports a normal end, as for a
    // section that was missing from the start, rather than the -1 of a released item.
    ASSERT_EQ(prof_WriteString("PhaseCorrTables", nullptr, nullptr, file_.c_str()), 1);
    EXPECT_EQ(prof_FindNextKey(&context, nullptr, 0), 1);
    EXPECT_EQ(context.cursor, nullptr);
}

}  // namespace
