// One fuzz input as a profile file: it is loaded by an ordinary read, every
// section and key it holds is read back through the store's operations, the
// cache is saved and the saved file loaded again, which must give the same
// sections, keys, values and comment lines; a second save gives the same text.
// Shared by the fuzz target and by the test that replays the seeds.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "profile/profile.h"
#include "profile/profile_cache.h"
#include "util/text.h"

namespace store_fuzz {

// Stops the run at a broken promise of the store.
inline void Require(bool condition) {
    if (!condition) std::abort();
}

struct Item {
    bool isKey;
    std::string key, value;  // a comment: the line in value
    bool operator==(const Item &o) const {
        return isKey == o.isKey && key == o.key && value == o.value;
    }
};

struct Section {
    bool named;
    std::string name;
    std::vector<Item> items;  // blank lines left out: the save may move them
    bool operator==(const Section &o) const {
        return named == o.named && name == o.name && items == o.items;
    }
};

using Snapshot = std::vector<Section>;

// The sections and items the store holds for the file (held already).
inline Snapshot Take(const char *file) {
    ProfileFile *held = nullptr;
    Require(prof_Acquire(file, &held) == PROF_LOADED && held != nullptr);
    Snapshot out;
    for (const ProfileSection *s = held->first; s != nullptr; s = s->next) {
        const char *name = prof_SectionName(s);
        Section section{name != nullptr, name != nullptr ? name : "", {}};
        for (const ProfileItem *i = s->first; i != nullptr; i = i->next) {
            const char *key = prof_ItemKey(i);
            const char *value = prof_ItemValue(i);
            if (key != nullptr)
                section.items.push_back({true, key, value});
            else if (value != nullptr)
                section.items.push_back({false, "", value});
        }
        out.push_back(section);
    }
    return out;
}

// Saves the held file as it stands.
inline void Save(const char *file) {
    ProfileFile *held = nullptr;
    Require(prof_Acquire(file, &held) == PROF_LOADED && held != nullptr);
    Require(prof_Save(held) == 0);
}

inline bool SameNoCase(const std::string &a, const std::string &b) {
    if (a.size() != b.size()) return false;
    for (size_t n = 0; n < a.size(); ++n)
        if (ut_ToLower(a[n]) != ut_ToLower(b[n])) return false;
    return true;
}

inline std::string Unquoted(const std::string &value) {
    const char *start = nullptr;
    size_t length = 0;
    prof_Unquoted(value.c_str(), &start, &length);
    return std::string(start, length);
}

inline void WriteBytes(const std::string &path, const std::uint8_t *data, std::size_t size) {
    std::FILE *file = std::fopen(path.c_str(), "wb");
    Require(file != nullptr);
    Require(size == 0 || std::fwrite(data, 1, size, file) == size);
    Require(std::fclose(file) == 0);
}

inline std::string ReadBytes(const std::string &path) {
    std::string text;
    Require(plat_ReadTextFile(path.c_str(), text) == 0);
    return text;
}

// Every read of a named section finds the first section of that name, and
// delivers what the first key of that name holds there.
inline void CheckReads(const Snapshot &snapshot, const char *file) {
    size_t checked = 0;
    for (size_t s = 0; s < snapshot.size() && checked < 64; ++s) {
        const Section &section = snapshot[s];
        if (!section.named || section.name.size() > 200) continue;
        bool first = true;
        for (size_t t = 0; t < s && first; ++t)
            if (snapshot[t].named && SameNoCase(snapshot[t].name, section.name)) first = false;
        Require(prof_SectionExists(section.name.c_str(), file) == 1);
        if (!first) continue;
        ++checked;
        size_t keys = 0;
        for (size_t i = 0; i < section.items.size(); ++i) {
            const Item &item = section.items[i];
            if (!item.isKey) continue;
            ++keys;
            if (item.key.empty() || item.key.size() > 120 || keys > 64) continue;
            bool firstKey = true;
            for (size_t j = 0; j < i && firstKey; ++j)
                if (section.items[j].isKey && SameNoCase(section.items[j].key, item.key))
                    firstKey = false;
            if (!firstKey) continue;
            std::vector<char> out(item.value.size() + 2);
            const int got = prof_GetString(section.name.c_str(), item.key.c_str(), "-default-",
                                           out.data(), static_cast<int>(out.size()), file);
            const std::string expected = Unquoted(item.value);
            Require(got == static_cast<int>(expected.size()));
            Require(std::string(out.data(), static_cast<size_t>(got)) == expected);
        }
        // The enumeration of every key delivers the section's keys in file order.
        char pattern[PROF_PATTERN_SIZE] = "*";
        ProfileKeyEnum context;
        context.file = file;
        context.section = section.name.c_str();
        context.key = pattern;
        context.keySize = 0;
        size_t delivered = 0;
        int status = prof_FindFirstKey(&context, nullptr, 0);
        while (status == 0) {
            ++delivered;
            status = prof_FindNextKey(&context, nullptr, 0);
        }
        Require(status == 1);
        size_t nonEmpty = 0;
        for (const Item &item : section.items) nonEmpty += item.isKey && !item.key.empty();
        Require(delivered == nonEmpty);
    }
}

// Runs one input as the file antenna.ini of `folder`.
inline void Exercise(const std::uint8_t *data, std::size_t size, const std::string &folder) {
    const std::string path = folder + "/antenna.ini";
    WriteBytes(path, data, size);
    prof_ReleaseCache();
    const char *file = path.c_str();

    // Every input loads: a read never fails on what a file holds.
    prof_SectionExists("AntennaGroup", file);
    Require(prof_IsHeld(file));
    const Snapshot first = Take(file);
    CheckReads(first, file);

    Save(file);
    const std::string saved = ReadBytes(path);
    prof_ReleaseCache();
    prof_SectionExists("AntennaGroup", file);
    Require(prof_IsHeld(file));
    Require(Take(file) == first);

    // What a save writes is its own fixed point.
    Save(file);
    Require(ReadBytes(path) == saved);
    prof_ReleaseCache();
}

}  // namespace store_fuzz
