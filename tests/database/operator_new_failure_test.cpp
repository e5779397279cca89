// Each editing function when operator new fails at each of its calls in
// turn: it fails with -1 (out of memory) or -9 (the store could not write),
// the file stays byte for byte as it was and reads whole; nothing leaks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "database/edit_fixture.h"
#include "support/failing_new.h"
#include "util/text.h"

namespace {

class EditingWithoutMemory : public EditingTest {};

AntMethod Method() {
    AntMethod method{};
    method.radius = 0.1;
    method.verticalOffset = 0.02;
    ut_CopyText(method.description, sizeof method.description, "Added");
    return method;
}

TEST_F(EditingWithoutMemory, EachFailingNewFailsTheEditCleanly) {
    AntNextEntry entry{};
    ut_CopyText(entry.name, sizeof entry.name, "GAMMA");
    entry.defaultMethod = 1;
    entry.methods[0] = 0;
    entry.methods[1] = 1;
    for (int slot = 2; slot < 10; ++slot) entry.methods[slot] = -1;
    const AntMethod method = Method();
    struct Case {
        const char *name;
        std::function<int()> call;
        int success;
    };
    const std::vector<Case> cases = {
        {"create group", [] { return ant_CreateAntennaGroup("Added"); }, 0},
        {"delete group", [] { return ant_DeleteAntennaGroup("Rover"); }, 0},
        {"create antenna", [] { return ant_CreateAntenna("OMEGA"); }, 58},
        {"delete antenna", [] { return ant_DeleteAntenna("BETA"); }, 0},
        {"update entry", [&] { return ant_UpdateGroupEntry("Spare", &entry); }, 0},
        {"remove entry", [] { return ant_RemoveAntennaFromGroup("Rover", "ALPHA"); }, 0},
        {"create method", [&] { return ant_CreateMethod("DELTA", &method); }, 0},
        {"set method", [&] { return ant_SetAntennaMethod("ALPHA", 2, &method); }, 0},
        {"delete method", [] { return ant_DeleteMethod("BETA", 0); }, 0},
        {"set text",
         [] { return ant_SetAntennaAttribute("DELTA", ANT_ATTR_MANUFACTURER, "Maker"); }, 0},
        {"set code", [] { return ant_SetAntennaAttribute("DELTA", ANT_ATTR_CHAR_CODE, "DX"); }, 0},
        {"add RINEX name",
         [] { return ant_SetAntennaAttribute("DELTA", ANT_ATTR_RINEX_NAME, "DELTA2"); }, 0},
        {"calibration file",
         [] { return ant_SetAntennaAttribute("DELTA", ANT_ATTR_PHASE_FILE, "alpha.tbl"); }, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string edited;  // the file after the edit with all the memory it asks for
        const long failures = test_EachNewFails(
            [&] { Open(Original()); }, c.call,
            [&](int status, long n) {
                EXPECT_TRUE(status == -1 || status == -9) << n << ": " << status;
                // One save per operation, or none: a failed one wrote nothing.
                EXPECT_EQ(Text(), Original()) << n;
                // The file holds a whole database: every antenna still reads.
                prof_ReleaseCache();
                int16_t type = 0;
                EXPECT_EQ(ant_GetAntennaAttribute("ALPHA", ANT_ATTR_TYPE, &type), 0) << n;
                EXPECT_EQ(type, 10) << n;
            },
            [&](int status) {
                EXPECT_EQ(status, c.success);
                edited = Text();
            });
        EXPECT_GT(failures, 0);
        EXPECT_NE(edited, Original());
    }
}

}  // namespace
