// Editing with a custom database beside the main one: writes go to the
// current database, which is the antenna's own after a read of the antenna.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "database/catalogue_fixture.h"
#include "gnssant.h"
#include "profile/profile.h"

namespace {

class CustomDatabaseEditing : public ::testing::Test {
protected:
    void SetUp() override {
        prof_ReleaseCache();
        WriteFile(main_ / "antenna.ini", ReadFile(CatalogueData("pair/main/antenna.ini")));
        WriteFile(custom_ / "antenna.ini", ReadFile(CatalogueData("pair/custom/antenna.ini")));
        mainText_ = ReadFile(main_ / "antenna.ini");
        customText_ = ReadFile(custom_ / "antenna.ini");
        session_ = std::make_unique<CatalogueSession>(main_.path(), custom_.path());
        ASSERT_EQ(session_->status(), 0);
    }

    TempFolder main_;
    TempFolder custom_;
    std::string mainText_;
    std::string customText_;
    std::unique_ptr<CatalogueSession> session_;
};

TEST_F(CustomDatabaseEditing, AnAttributeIsWrittenIntoTheDatabaseThatHoldsTheAntenna) {
    // After initialisation the main database is current: it has no CUSTANT.
    EXPECT_EQ(ant_SetAntennaAttribute("CUSTANT", ANT_ATTR_MANUFACTURER, "Maker"), ANT_E_NO_ANTENNA);

    char name[41];
    ASSERT_EQ(ant_GetAntennaAttribute("CUSTANT", ANT_ATTR_DISPLAY_NAME, name), 0);
    EXPECT_EQ(ant_SetAntennaAttribute("CUSTANT", ANT_ATTR_MANUFACTURER, "Maker"), 0);
    std::string custom = customText_;
    const std::string section = "[CUSTANT]\nType=6\nCharCode=MA\nRINEXName=SHARED RINEX\n";
    custom.replace(custom.find(section), section.size(), section + "Manufacturer=Maker\n");
    EXPECT_EQ(ReadFile(custom_ / "antenna.ini"), custom);
    EXPECT_EQ(ReadFile(main_ / "antenna.ini"), mainText_);
}

TEST_F(CustomDatabaseEditing, ACodeChangeReadsTheAntennaAndSoWritesItsOwnDatabase) {
    // BOTH is indexed with the custom database's code BC.
    EXPECT_EQ(ant_GetTypeByCode("BC"), 5);
    EXPECT_EQ(ant_SetAntennaAttribute("BOTH", ANT_ATTR_CHAR_CODE, "BX"), 0);
    EXPECT_EQ(ant_GetTypeByCode("BX"), 5);
    EXPECT_EQ(ant_GetTypeByCode("BC"), ANT_E_NO_ANTENNA);
    std::string custom = customText_;
    custom.replace(custom.find("CharCode=BC"), 11, "CharCode=BX");
    EXPECT_EQ(ReadFile(custom_ / "antenna.ini"), custom);
    EXPECT_EQ(ReadFile(main_ / "antenna.ini"), mainText_);
}

// The next type code lies above the Type of every antenna section of both
// databases, listed in a group or not (LONER of the main database: 50; the
// custom database's own unlisted antenna: 80).
TEST(CustomDatabaseTypeCodes, AntennasInNoGroupOfEitherDatabaseCount) {
    prof_ReleaseCache();
    TempFolder main, custom;
    const std::string customText = ReadFile(CatalogueData("pair/custom/antenna.ini"));
    WriteFile(main / "antenna.ini", ReadFile(CatalogueData("pair/main/antenna.ini")));
    WriteFile(custom / "antenna.ini", customText);
    {
        CatalogueSession session(main.path(), custom.path());
        ASSERT_EQ(session.status(), 0);
        EXPECT_EQ(ant_CreateAntenna("NEWER"), 51);
    }
    prof_ReleaseCache();
    WriteFile(custom / "antenna.ini", customText + "\n[UNLISTED]\nType=80\n");
    CatalogueSession session(main.path(), custom.path());
    ASSERT_EQ(session.status(), 0);
    EXPECT_EQ(ant_CreateAntenna("NEWEST"), 81);
}

}  // namespace
