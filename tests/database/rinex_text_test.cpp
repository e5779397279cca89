// The one rule that finds an antenna from RINEX text: how a text is read, and
// the antenna each text of the shared table of cases finds (the command and
// the Python package are held to the same table).
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "database/catalogue_fixture.h"
#include "database/rinex_text.h"
#include "gnssant.h"

namespace {

// One row of the table. An antenna of "!" means the text is refused, "-" that it is read but finds
// no antenna; otherwise it is the name to be found and match tells how.
struct LookupCase {
    std::string text, antenna, match;
};

// The rows of cases.txt: "[TEXT] | ANTENNA | MATCH".
std::vector<LookupCase> Cases() {
    // A malformed row fails the test but does not stop the reading, so the other rows still run.
    std::vector<LookupCase> cases;
    std::istringstream lines(ReadFile(CatalogueData("rinex_text/cases.txt")));
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#') continue;
        const size_t close = line.find("] | ");
        // Without "] | " the sum wraps round to 3; the result is not used, since the check below
        // rejects such a row.
        const size_t bar = line.find(" |", close + 4);
        if (line[0] != '[' || close == std::string::npos || bar == std::string::npos) {
            ADD_FAILURE() << "not a case: " << line;
            continue;
        }
        LookupCase c;
        // The brackets keep leading and trailing blanks of the text, which matter to the cases.
        c.text = line.substr(1, close - 1);
        c.antenna = line.substr(close + 4, bar - close - 4);
        // In "[ABC] | X | name" close is 4 and bar is 9, so the antenna starts at 8 and the match
        // at 12. A row that ends with the bar has no match word, and substr would throw beyond the
        // end of the line.
        c.match = bar + 3 <= line.size() ? line.substr(bar + 3) : "";
        cases.push_back(c);
    }
    return cases;
}

// The words are those of the table's last column. An unlisted value gives "", which differs from
// each of them.
const char *MatchWord(int32_t match) {
    switch (match) {
    case ANT_MATCH_SERIAL:
        return "serial";
    case ANT_MATCH_NAME:
        return "name";
    case ANT_MATCH_RADOME_NONE:
        return "radome-none";
    default:
        return "";
    }
}

// A text is read in columns, 16 for the model, 4 for the radome and up to 20 for the serial
// number, or as up to three words. A missing or blank radome becomes NONE. The name is always
// padded to 20 characters, so "LE" comes back as "LE" and two blanks.
TEST(RinexText, EachFormReadsAsItsNameAndSerialNumber) {
    struct Case {
        const char *text, *name, *serial;
    } cases[] = {
        {"TRM57971.00     NONE", "TRM57971.00     NONE", ""},
        {"TRM57971.00 NONE", "TRM57971.00     NONE", ""},
        {"TRM57971.00", "TRM57971.00     NONE", ""},
        {"  TRM57971.00   NONE  ", "TRM57971.00     NONE", ""},
        {"TRM57971.00\tNONE", "TRM57971.00     NONE", ""},
        {"TRM57971.00 NONE 1441027211", "TRM57971.00     NONE", "1441027211"},
        {"TRM57971.00     NONE1441027211", "TRM57971.00     NONE", "1441027211"},
        {"TRM57971.00     NONE  1441027211\r\n", "TRM57971.00     NONE", "1441027211"},
        {"TRM57971.00         1441027211", "TRM57971.00     NONE", "1441027211"},
        {"LEIAR25.R3      LEIT", "LEIAR25.R3      LEIT", ""},
        {"LEIAR25.R3      LE", "LEIAR25.R3      LE  ", ""},
        {"ABCDEFGHIJKLMNOP NONE", "ABCDEFGHIJKLMNOPNONE", ""},
        {"ABCDEFGHIJKLMNOPNONE", "ABCDEFGHIJKLMNOPNONE", ""},
        {"ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLMNOPQ   ", ""},
        {"ABCDEFGHIJKLMNOPNONE12345678901234567890", "ABCDEFGHIJKLMNOPNONE",
         "12345678901234567890"},
    };
    for (const Case &c : cases) {
        char name[21], serial[21];
        ASSERT_TRUE(db_ParseRinexText(c.text, name, serial)) << c.text;
        EXPECT_STREQ(name, c.name) << c.text;
        EXPECT_STREQ(serial, c.serial) << c.text;
    }
    const char *refused[] = {
        "",
        " ",
        "A B C D",                                    // four words
        "ABCDEFGHIJKLMNOPQ NONE",                     // radome columns "Q NO"
        "TRM57971.00 NONE12345",                      // a radome of 9 characters
        "TRM57971.00 NONE 123456789012345678901",     // a serial number of 21
        "ABCDEFGHIJKLMNOPNONE123456789012345678901",  // the same in columns
        "TRM57971.00\x01NONE",                        // a control character
    };
    for (const char *text : refused) {
        // The outputs start out filled, so the checks show that a refusal clears them.
        char name[21] = "x", serial[21] = "y";
        EXPECT_FALSE(db_ParseRinexText(text, name, serial)) << text;
        EXPECT_STREQ(name, "");
        EXPECT_STREQ(serial, "");
    }
}

// Each test gets its own session on the rinex_text database, opened before the test body runs.
class RinexLookup : public ::testing::Test {
protected:
    CatalogueSession session{CatalogueData("rinex_text")};
};

TEST_F(RinexLookup, EveryCaseOfTheTable) {
    ASSERT_EQ(session.status(), ANT_OK);
    const std::vector<LookupCase> cases = Cases();
    // Guards against a missing or misread table, with which the loop would pass without checking
    // anything.
    ASSERT_GT(cases.size(), 20u);
    for (const LookupCase &c : cases) {
        SCOPED_TRACE("[" + c.text + "]");
        AntRinexMatch match;
        // The fill makes a field that the call leaves unwritten show up as wrong.
        std::memset(&match, 0x55, sizeof match);
        const int status = ant_FindAntennaByRinexText(c.text.c_str(), &match);
        if (c.antenna == "!") {
            EXPECT_EQ(status, ANT_E_ARGUMENT);
            EXPECT_STREQ(match.rinexName, "");
            continue;
        }
        char name[21], serial[21];
        // The name and serial number as read are returned even when no antenna is found, so they
        // are compared before the "-" rows leave the loop.
        ASSERT_TRUE(db_ParseRinexText(c.text.c_str(), name, serial));
        EXPECT_STREQ(match.rinexName, name);
        EXPECT_STREQ(match.serialNumber, serial);
        if (c.antenna == "-") {
            EXPECT_EQ(status, ANT_E_NO_ANTENNA);
            EXPECT_STREQ(match.antenna, "");
            EXPECT_STREQ(match.lookup, "");
            EXPECT_EQ(match.match, 0);
            continue;
        }
        ASSERT_EQ(status, ANT_OK);
        EXPECT_EQ(std::string(match.antenna), c.antenna);
        EXPECT_EQ(std::string(MatchWord(match.match)), c.match);
        // The key that found it finds it again through the original lookup.
        char again[41];
        ASSERT_EQ(ant_GetAntennaByRinexName(match.lookup, again), ANT_OK) << match.lookup;
        EXPECT_STREQ(again, match.antenna);
    }
}

}  // namespace
