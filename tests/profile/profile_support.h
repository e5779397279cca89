// Helpers of the Profile store tests: fresh folders, fixture copies and a dump
// of what the cache holds.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "profile/profile.h"
#include "profile/profile_cache.h"
#include "support/temp_folder.h"
#include "support/test_data.h"
#include "util/text.h"

namespace proftest {

inline std::string DataFolder() { return TestData("profile"); }

inline std::string Fixture(const std::string &name) { return DataFolder() + "/" + name; }

// Control characters shown as \xNN so that a dump is plain text.
inline std::string Escaped(const char *text) {
    std::string out;
    for (const char *p = text; *p != '\0'; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c < 32 || c == 127) {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02x", c);
            out += code;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Every section and item of the file the store used last, one line each.
inline std::string Dump() {
    std::string out;
    const ProfileFile *file = prof_MostRecentFile();
    if (file == nullptr) return out;
    for (const ProfileSection *s = file->first; s != nullptr; s = s->next) {
        const char *name = prof_SectionName(s);
        out += name != nullptr ? "section \"" + Escaped(name) + "\"\n" : "section (unnamed)\n";
        for (const ProfileItem *i = s->first; i != nullptr; i = i->next) {
            if (prof_ItemKey(i) != nullptr)
                out += "  key \"" + Escaped(prof_ItemKey(i)) + "\" = \"" +
                       Escaped(prof_ItemValue(i)) + "\"\n";
            else if (prof_ItemValue(i) != nullptr)
                out += "  comment \"" + Escaped(prof_ItemValue(i)) + "\"\n";
            else
                out += "  blank\n";
        }
    }
    return out;
}

// Loads a file into the cache through an ordinary read.
inline void Load(const std::string &path) { prof_SectionExists("any", path.c_str()); }

inline std::string Get(const std::string &path, const char *section, const char *key,
                       const char *defaultText = "none") {
    char out[4096];
    prof_GetString(section, key, defaultText, out, sizeof out, path.c_str());
    return out;
}

// A fresh folder per test, removed afterwards; the cache starts empty.
class FreshFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        prof_ReleaseCache();
        ASSERT_FALSE(folder_.empty());
    }
    void TearDown() override { prof_ReleaseCache(); }
    std::string Path(const std::string &name) const { return folder_ + "/" + name; }
    // A copy of a fixture in the fresh folder.
    std::string Copy(const std::string &fixture, const std::string &name = "") {
        std::string target = Path(name.empty() ? fixture : name);
        WriteFile(target, ReadFile(Fixture(fixture)));
        return target;
    }

private:
    TempFolder temp_;

protected:
    const std::string &folder_ = temp_.path();
};

}  // namespace proftest
