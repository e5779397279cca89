// The C boundary of the catalogue functions: a null pointer is traced and gives
// -2 before the library state is looked at; an uninitialised library gives -1.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "database/catalogue_fixture.h"
#include "diagnostics/log.h"
#include "gnssant.h"

namespace {

// Runs one table of calls against the library in two ways. An entry pairs a call that passes a
// null pointer with, where one is given, a call whose pointers get past the null check. The first
// kind must return -2 and leave a trace naming the source file; the second must return -1 while no
// database is open, whether initialisation was never done or has failed. The fixture sends the log
// into its own folder and uninitialises the library before each test, so the two answers can be
// told apart.
struct Call {
    const char *what;
    const char *source;   // the file whose check traces a null pointer
    std::function<int()> withNull;
    std::function<int()> withPointers;
};

// Targets for the calls in the table. They are globals because the lambdas capture nothing and can
// then name only objects of static storage. Their contents are never checked.
char g_text[400];
uint16_t g_cursor;
AntNextEntry g_entry;
AntMethod g_method;
double g_height;
int16_t g_type, g_dcid;

// Rows that test a further pointer of a function already listed mostly leave the second call
// empty. ant_Correct and ant_Uncorrect have no second call in any row, so the tests of the
// uninitialised state do not reach them. The entry row passes a null group in both calls and
// expects -1 from the second, which makes a null group acceptable there. A new function needs one
// row per checked pointer, with the source path spelled as the trace prints it.
std::vector<Call> Calls() {
    return {
        {"GetNextAntennaGroup", "src/api/enumeration.cpp",
         [] { return ant_GetNextAntennaGroup(nullptr, g_text); },
         [] { return ant_GetNextAntennaGroup(&g_cursor, g_text); }},
        {"GetNextAntennaGroup name", "src/api/enumeration.cpp",
         [] { return ant_GetNextAntennaGroup(&g_cursor, nullptr); }, nullptr},
        {"GetNextAntennaEntry", "src/api/enumeration.cpp",
         [] { return ant_GetNextAntennaEntry("G", nullptr, &g_entry); },
         [] { return ant_GetNextAntennaEntry("G", &g_cursor, &g_entry); }},
        {"GetNextAntennaEntry entry", "src/api/enumeration.cpp",
         [] { return ant_GetNextAntennaEntry(nullptr, &g_cursor, nullptr); },
         [] { return ant_GetNextAntennaEntry(nullptr, &g_cursor, &g_entry); }},
        {"GetAntennaAttribute", "src/api/attributes.cpp",
         [] { return ant_GetAntennaAttribute(nullptr, 1, g_text); },
         [] { return ant_GetAntennaAttribute("A", 1, g_text); }},
        {"GetAntennaAttribute value", "src/api/attributes.cpp",
         [] { return ant_GetAntennaAttribute("A", 1, nullptr); }, nullptr},
        {"GetGroupAttribute", "src/api/attributes.cpp",
         [] { return ant_GetGroupAttribute(nullptr, 0, g_text); },
         [] { return ant_GetGroupAttribute("G", 0, g_text); }},
        {"GetGroupAttribute value", "src/api/attributes.cpp",
         [] { return ant_GetGroupAttribute("G", 0, nullptr); }, nullptr},
        {"GetNameByType", "src/api/lookups.cpp",
         [] { return ant_GetNameByType(1, nullptr); },
         [] { return ant_GetNameByType(1, g_text); }},
        {"GetTypeByCode", "src/api/lookups.cpp", [] { return ant_GetTypeByCode(nullptr); },
         [] { return ant_GetTypeByCode("AB"); }},
        {"MapTypeAlias type", "src/api/lookups.cpp",
         [] { return ant_MapTypeAlias(nullptr, &g_dcid, 1); },
         [] { return ant_MapTypeAlias(&g_type, &g_dcid, 1); }},
        {"MapTypeAlias dcid", "src/api/lookups.cpp",
         [] { return ant_MapTypeAlias(&g_type, nullptr, 1); }, nullptr},
        {"GetDescriptor", "src/api/lookups.cpp",
         [] { return ant_GetDescriptor("G", 0, nullptr); },
         [] { return ant_GetDescriptor("G", 0, &g_entry); }},
        {"GetAntennaByRinexName", "src/api/lookups.cpp",
         [] { return ant_GetAntennaByRinexName(nullptr, g_text); },
         [] { return ant_GetAntennaByRinexName("R", g_text); }},
        {"GetAntennaByRinexName name", "src/api/lookups.cpp",
         [] { return ant_GetAntennaByRinexName("R", nullptr); }, nullptr},
        {"GetCodeByRinexName", "src/api/lookups.cpp",
         [] { return ant_GetCodeByRinexName(nullptr, g_text); },
         [] { return ant_GetCodeByRinexName("R", g_text); }},
        {"GetCodeByRinexName code", "src/api/lookups.cpp",
         [] { return ant_GetCodeByRinexName("R", nullptr); }, nullptr},
        {"GetFileAttribute", "src/api/database_info.cpp",
         [] { return ant_GetFileAttribute(0, nullptr); },
         [] { return ant_GetFileAttribute(0, g_text); }},
        {"GetAntennaMethod", "src/api/heights.cpp",
         [] { return ant_GetAntennaMethod(nullptr, 0, &g_method); },
         [] { return ant_GetAntennaMethod("A", 0, &g_method); }},
        {"GetAntennaMethod method", "src/api/heights.cpp",
         [] { return ant_GetAntennaMethod("A", 0, nullptr); }, nullptr},
        {"CorrectAntHeightByName", "src/api/heights.cpp",
         [] { return ant_CorrectAntHeightByName(1.0, nullptr, "A", 0); },
         [] { return ant_CorrectAntHeightByName(1.0, &g_height, "A", 0); }},
        {"CorrectAntHeightByName antenna", "src/api/heights.cpp",
         [] { return ant_CorrectAntHeightByName(1.0, &g_height, nullptr, 0); }, nullptr},
        {"CorrectAntHeightByType", "src/api/heights.cpp",
         [] { return ant_CorrectAntHeightByType(1.0, nullptr, 1, 0); },
         [] { return ant_CorrectAntHeightByType(1.0, &g_height, 1, 0); }},
        {"CorrectAntHeightByCode", "src/api/heights.cpp",
         [] { return ant_CorrectAntHeightByCode(1.0, nullptr, "AB", 0); },
         [] { return ant_CorrectAntHeightByCode(1.0, &g_height, "AB", 0); }},
        {"CorrectAntHeightByCode code", "src/api/heights.cpp",
         [] { return ant_CorrectAntHeightByCode(1.0, &g_height, nullptr, 0); }, nullptr},
        {"Correct", "src/api/heights.cpp",
         [] { return ant_Correct(1.0, nullptr, &g_method); }, nullptr},
        {"Correct method", "src/api/heights.cpp",
         [] { return ant_Correct(1.0, &g_height, nullptr); }, nullptr},
        {"Uncorrect", "src/api/heights.cpp",
         [] { return ant_Uncorrect(1.0, nullptr, &g_method); }, nullptr},
        {"Uncorrect method", "src/api/heights.cpp",
         [] { return ant_Uncorrect(1.0, &g_height, nullptr); }, nullptr},
    };
}

class Boundary : public ::testing::Test {
protected:
    void SetUp() override {
        ut_ResetLog();
        ut_SetLogFile(log.c_str());
        // An earlier test in the same process may have left the library initialised; both the -1
        // answers and the proof that -2 comes first depend on it being closed.
        ant_Uninitialize();
    }
    // Runs before the members are destroyed, so the log is reset while the folder it was sent to
    // still exists.
    void TearDown() override {
        ut_ResetLog();
    }
    // Must stay declared before the log path, which is built from it: members are initialised in
    // the order of their declaration.
    TempFolder folder;
    std::string log = folder / "trace.log";
};

TEST_F(Boundary, NullPointersAreTracedBeforeTheStateIsTested) {
    for (const Call &call : Calls()) {
        // The log is closed before each reading of its file, so that length and text are taken
        // from finished output. The next call must still be traced, so closing may not end the
        // logging.
        ut_CloseLog();
        size_t before = ReadFile(log).size();
        // The library is uninitialised here, so -2 instead of -1 is what shows that the pointer is
        // checked before the state.
        EXPECT_EQ(call.withNull(), -2) << call.what;
        ut_CloseLog();
        // Only the text added by this call is searched. If the file had 120 bytes before and has
        // 200 now, the last 80 count, so a trace from an earlier row cannot satisfy the checks.
        std::string written = ReadFile(log).substr(before);
        // The line number itself is left open, so moving code within a source file does not break
        // the test; moving a check to another file does.
        EXPECT_NE(written.find("TRACE : Error at Line "), std::string::npos) << call.what;
        EXPECT_NE(written.find(std::string("in File (") + call.source + ")"), std::string::npos)
            << call.what << ": " << written;
    }
}

TEST_F(Boundary, AnUninitialisedLibraryGivesMinusOne) {
    for (const Call &call : Calls()) {
        // Rows without a second call hold an empty std::function, and calling one would throw
        // std::bad_function_call.
        if (call.withPointers) {
            EXPECT_EQ(call.withPointers(), -1) << call.what;
        }
    }
    // This function has no pointer to check and does not report -1: without a database it answers
    // 1, read-only.
    EXPECT_EQ(ant_DatabaseReadOnly(), 1);
}

// A failed initialisation must leave the same state as none at all, so the whole table is run
// again and has to give the same -1 answers.
TEST_F(Boundary, AFolderWithoutDatabaseLeavesTheLibraryUninitialised) {
    TempFolder empty;
    CatalogueSession session(empty.path());
    EXPECT_EQ(session.status(), -1);
    EXPECT_EQ(ant_IsInitialized(), 0);
    for (const Call &call : Calls()) {
        if (call.withPointers) {
            EXPECT_EQ(call.withPointers(), -1) << call.what;
        }
    }
}

}  // namespace
