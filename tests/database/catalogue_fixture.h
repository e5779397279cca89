// Test helpers for the catalogue: the fixture databases under
// tests/data/catalogue and a library session initialised on one of them.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "gnssant.h"
#include "state/library.h"
#include "support/temp_folder.h"
#include "support/test_data.h"

inline std::string CatalogueData(const std::string &name) { return TestData("catalogue/" + name); }

// ant_Initialize on a main database folder, with the custom database of
// another folder or (empty) none at all; ant_Uninitialize at the end. Each
// session starts as in a fresh process: the highest type code, which the
// library never lowers, is what this session's scan finds (where the tests of
// a program run in one process, as under Wine, an earlier test's antennas
// would raise it).
class CatalogueSession {
public:
    explicit CatalogueSession(const std::string &mainFolder,
                              const std::string &customFolder = std::string())
        : custom_("GNSSANT_CUSTOM_DIR",
                  customFolder.empty() ? noCustom_.path().c_str() : customFolder.c_str()) {
        g_lib.highestType = 0;
        status_ = ant_Initialize(mainFolder.c_str());
    }
    ~CatalogueSession() { ant_Uninitialize(); }
    CatalogueSession(const CatalogueSession &) = delete;
    CatalogueSession &operator=(const CatalogueSession &) = delete;

    int status() const { return status_; }

private:
    TempFolder noCustom_;
    ScopedEnv custom_;
    int status_ = -1;
};

// A session on the pair of fixture databases: pair/main, with pair/custom as
// the custom database.
class CataloguePairTest : public ::testing::Test {
protected:
    CatalogueSession session{CatalogueData("pair/main"), CatalogueData("pair/custom")};
};

// Copies a fixture database into a fresh folder (for tests that change files).
inline std::string CopyFixture(const TempFolder &folder, const std::string &fixture) {
    WriteFile(folder / "antenna.ini", ReadFile(CatalogueData(fixture) + "/antenna.ini"));
    return folder.path();
}
