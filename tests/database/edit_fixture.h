// Test helpers of the editing tests: the editing fixture copied into a fresh
// folder, a library session on it, and the expected file text after an edit
// written as replacements of lines of the original.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "database/catalogue_fixture.h"
#include "gnssant.h"
#include "profile/profile.h"
#include "state/library.h"
#include "support/test_data.h"

inline std::string EditingData(const std::string &name) { return TestData("editing/" + name); }

using Replacements = std::vector<std::pair<std::string, std::string>>;

class EditingTest : public ::testing::Test {
protected:
    void SetUp() override { Open(ReadFile(EditingData("antenna.ini"))); }

    // Starts a session on a database of the given text (with the calibration
    // file of the fixture beside it).
    void Open(const std::string &text) {
        session_.reset();
        prof_ReleaseCache();  // the store would keep serving the former text
        WriteFile(path_, text);
        WriteFile(folder_ / "alpha.tbl", ReadFile(EditingData("alpha.tbl")));
        original_ = text;
        g_lib.highestType = 0;  // as in a fresh process: the scan sets it
        session_ = std::make_unique<CatalogueSession>(folder_.path());
        ASSERT_EQ(session_->status(), 0);
    }

    std::string Text() const { return ReadFile(path_); }
    const std::string &Original() const { return original_; }
    const std::string &Path() const { return path_; }
    const TempFolder &Folder() const { return folder_; }

    // The original text with each `from` replaced by its `to`, in order.
    std::string Edited(const Replacements &replacements) const {
        std::string text = original_;
        for (const auto &r : replacements) {
            size_t at = text.find(r.first);
            if (at == std::string::npos) {
                ADD_FAILURE() << "not in the fixture: " << r.first;
                continue;
            }
            text.replace(at, r.first.size(), r.second);
        }
        return text;
    }

    void ExpectUnchanged() const { EXPECT_EQ(Text(), original_); }

private:
    ScopedEnv noCalibrationFolder_{"GNSSANT_PCV_DIR", nullptr};
    TempFolder folder_;
    std::string path_ = folder_ / "antenna.ini";
    std::string original_;
    std::unique_ptr<CatalogueSession> session_;
};
