// Every allocation of the cache fails in turn: the operation fails cleanly,
// with nothing half done served afterwards and nothing leaked.
#include <cstring>
#include <string>

#include "platform/failure_injection.h"
#include "platform/platform.h"
#include "profile/profile_support.h"

namespace {

using namespace proftest;

class ProfileAllocation : public FreshFolderTest {
protected:
    void TearDown() override {
        plat_FailAllocation(0);
        FreshFolderTest::TearDown();
    }
};

TEST_F(ProfileAllocation, EachFailedAllocationFailsTheLoad) {
    const std::string file = Fixture("basic.ini");
    const std::string expected = ReadFile(Fixture("basic.dump"));
    long failures = 0;
    for (long n = 1; n < 10000; ++n) {
        prof_ReleaseCache();
        plat_FailAllocation(n);
        char out[16] = "untouched";
        int result = prof_GetString("ROVER ONE", "Type", "default", out, sizeof out, file.c_str());
        plat_FailAllocation(0);
        if (result == 0 && std::strcmp(out, "untouched") == 0) {
            ++failures;
            EXPECT_FALSE(prof_IsHeld(file.c_str()))
                << "allocation " << n << ": no half file is kept";
            // The next read loads the file again, whole.
            EXPECT_EQ(Get(file, "rover one", "Type"), "-12") << n;
            EXPECT_EQ(Dump(), expected) << n;
            continue;
        }
        EXPECT_STREQ(out, "-12") << "allocation " << n << " was not needed";
        EXPECT_EQ(Dump(), expected);
        break;
    }
    EXPECT_GE(failures, 3) << "the file's record, its arena and the section index allocate";
}

TEST_F(ProfileAllocation, AFailedLoadEndsTheEnumerationAndTheIntegerRead) {
    const std::string file = Fixture("keys.ini");
    char key[8] = "Set*";
    ProfileKeyEnum context;
    context.file = file.c_str();
    context.section = "PhaseCorrTables";
    context.key = key;
    context.keySize = sizeof key;
    prof_ReleaseCache();
    plat_FailAllocation(3);
    EXPECT_EQ(prof_FindFirstKey(&context, nullptr, 0), -1);
    plat_FailAllocation(3);
    EXPECT_EQ(prof_GetInt("Other", "Missing", 5, file.c_str()), 0);
    plat_FailAllocation(3);
    EXPECT_EQ(prof_SectionExists("Other", file.c_str()), 0);
    plat_FailAllocation(0);
    EXPECT_EQ(prof_SectionExists("Other", file.c_str()), 1);
}

// A write whose allocations fail in turn: it reports 0 and leaves the file
// untouched until the attempt that has every allocation it needs.
void WriteUntilItSucceeds(const std::string &file, const std::string &original,
                          int (*write)(const char *file), long *failures) {
    *failures = 0;
    for (long n = 1; n < 100; ++n) {
        prof_ReleaseCache();  // every attempt starts from the file as loaded
        Load(file);
        plat_FailAllocation(n);
        int result = write(file.c_str());
        plat_FailAllocation(0);
        if (result == 1) return;
        ++*failures;
        EXPECT_EQ(ReadFile(file), original) << "allocation " << n;
    }
    ADD_FAILURE() << "the write never succeeded";
}

TEST_F(ProfileAllocation, EachFailedAllocationFailsAWrite) {
    // 64 sections fill the first index, so a new section grows it.
    std::string text;
    for (int i = 0; i < 64; ++i) text += "[S" + std::to_string(i) + "]\nKey=short\n";
    std::string file = Path("sections.ini");
    WriteFile(file, text);
    ASSERT_EQ(Get(file, "S63", "Key"), "short");
    std::string original = ReadFile(file);

    long failures = 0;
    WriteUntilItSucceeds(
        file, original, [](const char *f) { return prof_WriteString("New", "Key", "value", f); },
        &failures);
    EXPECT_GE(failures, 1) << "the section index grows; sections and items come from the arena";
    EXPECT_EQ(Get(file, "New", "Key"), "value");
    EXPECT_EQ(Get(file, "S0", "Key"), "short");

    original = ReadFile(file);
    WriteUntilItSucceeds(
        file, original,
        [](const char *f) {
            return prof_WriteString("S1", "Key", "a value longer than the one before", f);
        },
        &failures);
    EXPECT_EQ(failures, 1) << "the longer value";

    original = ReadFile(file);
    // An item larger than what is left of the arena takes a new block.
    WriteUntilItSucceeds(
        file, original,
        [](const char *f) {
            return prof_AppendString("S2", "Key", ("second" + std::string(8000, 'x')).c_str(), f);
        },
        &failures);
    EXPECT_EQ(failures, 1) << "the arena's new block";

    prof_ReleaseCache();
    EXPECT_EQ(Get(file, "S1", "Key"), "a value longer than the one before");
    EXPECT_EQ(Get(file, "New", "Key"), "value");
    EXPECT_NE(ReadFile(file).find("[S2]\nKey=short\nKey=second" + std::string(8000, 'x') + "\n"),
              std::string::npos);
}

}  // namespace
