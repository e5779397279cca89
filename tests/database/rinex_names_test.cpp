// The forms under which RINEX names are indexed and the lookup name of an
// ANTEX entry, which must meet them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "database/rinex_names.h"

namespace {

TEST(AntexLookupName, RadomeAndUnderscoreRules) {
    struct Case {
        const char *type, *serial, *expected;
    } cases[] = {
        {"AOAD/M_T        NONE", "", "AOAD/M_T"},
        {"AOAD/M_T        none", "", "AOAD/M_T"},
        {"AOAD/M_T        SCIS", "", "AOAD/M_T        SCIS"},
        {"TESTANT S       NONE", "12345", "TESTANT S12345"},
        {"TESTANT S       NONE", "  12345  ", "TESTANT S12345"},
        {"TESTANT_U_______NONE", "", "TESTANT_U"},
        {"ABC_____________SCIS", "", "ABC             SCIS"},
        {"ANN_MB_00_C     NONE", "", "ANN_MB_00_C"},
        {"ASH701945C_M    SCIS", "", "ASH701945C_M    SCIS"},
        {"SHORT", "", "SHORT"},
        {"", "", ""},
    };
    for (const Case &c : cases) {
        char out[64];
        db_AntexLookupName(c.type, c.serial, out, sizeof out);
        EXPECT_STREQ(out, c.expected) << c.type;
    }
    char small[8];
    db_AntexLookupName("AOAD/M_T        NONE", "", small, sizeof small);
    EXPECT_STREQ(small, "AOAD/M_");
}

TEST(AntexLookupName, MeetsAFormOfTheRinexName) {
    // An ANTEX antenna type is the RINEX name as a 16-character model and a
    // 4-character radome; its lookup name must be one of the indexed forms.
    const char *names[] = {"AOAD/M_T        NONE",
                           "AOAD/M_T",
                           "TRMR8_GNSS3     NONE",
                           "ASH701945C_M    SCIS",
                           "LEIAR25.R3      LEIT",
                           "3S-02-TSADM     NONE",
                           "TESTANT S"};
    for (const char *name : names) {
        char type[32];
        std::snprintf(type, sizeof type, "%-16.16s%-4.4s", name,
                      std::strlen(name) > 16 ? name + 16 : "NONE");
        for (const char *serial : {"", "12345"}) {
            char lookup[RINEX_FORM_SIZE];
            db_AntexLookupName(type, serial, lookup, sizeof lookup);
            char forms[2][RINEX_FORM_SIZE];
            int count = db_RinexNameForms(name, serial, forms);
            bool met = false;
            for (int i = 0; i < count; ++i) met = met || std::strcmp(forms[i], lookup) == 0;
            EXPECT_TRUE(met) << name << "/" << serial << " -> " << lookup;
        }
    }
}

}  // namespace
