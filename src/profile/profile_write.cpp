// Writing values: each change is made in the cache and the whole file saved.
#include <cstring>

#include "frame/trace.h"
#include "profile/profile.h"
#include "profile/profile_cache.h"
#include "util/text.h"

namespace {

bool HasLineBreak(const char *text) { return std::strpbrk(text, "\r\n") != nullptr; }

// Texts that would not read back as written are never stored: a line break
// splits the line, "]" ends a section name early, and a key with "=" or one
// that reads as a comment, a header or the end of the text changes the file.
bool SectionNameWritable(const char *name) {
    return !HasLineBreak(name) && std::strchr(name, ']') == nullptr;
}

bool KeyWritable(const char *key) {
    if (HasLineBreak(key) || std::strchr(key, '=') != nullptr) return false;
    const char *first = key;
    while (ut_IsSpace(*first)) ++first;
    return *first != ';' && *first != '[' && *first != 26;
}

bool ValueWritable(const char *value) { return !HasLineBreak(value); }

// The section, appended at the end of the file when it is missing.
ProfileSection *SectionForWriting(const char *name) {
    ProfileSection *section = prof_FindSection(name);
    if (section != nullptr) return section;
    return prof_AppendSection(name, std::strlen(name));
}

bool LoadForWriting(const char *file) {
    ProfileAccess access = prof_Acquire(file);
    if (access != PROF_LOADED) {
        UT_TRACE();
        return false;
    }
    return true;
}

}  // namespace

int prof_WriteString(const char *section, const char *key, const char *value, const char *file) {
    if (section == nullptr || file == nullptr) {
        UT_TRACE();
        return 0;
    }
    bool writesSection = key != nullptr;   // deleting a section writes no name
    if ((writesSection && !SectionNameWritable(section)) ||
        (key != nullptr && value != nullptr && !KeyWritable(key)) ||
        (value != nullptr && !ValueWritable(value))) {
        UT_TRACE();
        return 0;
    }
    if (!LoadForWriting(file)) return 0;

    if (key == nullptr) {
        prof_DeleteSection(section);
    } else {
        ProfileSection *target = SectionForWriting(section);
        if (target == nullptr) return 0;
        ProfileItem *item = prof_FindItem(target, key);
        if (value == nullptr) {
            // A missing key is added (empty) before it is deleted, as for any
            // write: the added item takes the place of a trailing blank line.
            if (item == nullptr && prof_AddItem(target, key, std::strlen(key), "", 0) == nullptr)
                return 0;
            prof_DeleteItem(target, key);
        } else if (item == nullptr) {
            if (prof_AddItem(target, key, std::strlen(key), value, std::strlen(value)) == nullptr)
                return 0;
        } else if (prof_SetValue(item, value) != 0) {
            return 0;
        }
    }
    if (prof_Save() != 0) return 0;
    return 1;
}

int prof_AppendString(const char *section, const char *key, const char *value,
                      const char *file) {
    if (section == nullptr || key == nullptr || value == nullptr || file == nullptr) {
        UT_TRACE();
        return 0;
    }
    if (!SectionNameWritable(section) || !KeyWritable(key) || !ValueWritable(value)) {
        UT_TRACE();
        return 0;
    }
    if (!LoadForWriting(file)) return 0;
    ProfileSection *target = SectionForWriting(section);
    if (target == nullptr) return 0;
    if (prof_AddItem(target, key, std::strlen(key), value, std::strlen(value)) == nullptr)
        return 0;
    if (prof_Save() != 0) return 0;
    return 1;
}
