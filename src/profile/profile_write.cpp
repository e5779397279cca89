// Writing values: each change is made in the cache; the file is saved at the
// end of the editing operation, or at once for a write outside one.
#include <cstring>

#include "diagnostics/trace.h"
#include "profile/profile.h"
#include "profile/profile_cache.h"
#include "profile/profile_edit.h"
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
ProfileSection *SectionForWriting(ProfileFile *file, const char *name) {
    ProfileSection *section = prof_FindSection(file, name);
    if (section != nullptr) return section;
    return prof_AppendSection(file, name, std::strlen(name));
}

// One change of the cache. 0, or -1 when memory ran out (traced).
int Apply(ProfileFile *file, const char *section, const char *key, const char *value, bool append) {
    if (key == nullptr) {
        prof_DeleteSection(file, section);
        return 0;
    }
    ProfileSection *target = SectionForWriting(file, section);
    if (target == nullptr) return -1;
    if (append) {
        return prof_AddItem(file, target, key, std::strlen(key), value, std::strlen(value)) !=
                       nullptr
                   ? 0
                   : -1;
    }
    ProfileItem *item = prof_FindItem(target, key);
    if (value == nullptr) {
        // A missing key is added (empty) before it is deleted, as for any
        // write: the added item takes the place of a trailing blank line.
        if (item == nullptr && prof_AddItem(file, target, key, std::strlen(key), "", 0) == nullptr)
            return -1;
        prof_DeleteItem(file, target, key);
        return 0;
    }
    if (item == nullptr)
        return prof_AddItem(file, target, key, std::strlen(key), value, std::strlen(value)) !=
                       nullptr
                   ? 0
                   : -1;
    return prof_SetValue(file, item, value);
}

// The write within the running editing operation, or as an operation of its
// own (locked, compared with the disk, saved). 1 done, 0 failed.
int Write(const char *section, const char *key, const char *value, const char *name, bool append) {
    bool ownEdit = !prof_InEdit();
    if (ownEdit) prof_BeginEdit(&name, 1);
    ProfileFile *file = nullptr;
    bool done = prof_Acquire(name, &file) == PROF_LOADED;
    if (!done) UT_TRACE();
    if (done) {
        // The cache is changed even when memory runs out half way: the
        // operation then keeps nothing of it.
        prof_NoteChange(file);
        done = Apply(file, section, key, value, append) == 0;
    }
    if (!done) prof_NoteFailure();
    if (ownEdit) return prof_CommitEdit() == 0 && done ? 1 : 0;
    return done ? 1 : 0;
}

}  // namespace

int prof_WriteString(const char *section, const char *key, const char *value, const char *file) {
    if (section == nullptr || file == nullptr) {
        UT_TRACE();
        return 0;
    }
    bool writesSection = key != nullptr;  // deleting a section writes no name
    if ((writesSection && !SectionNameWritable(section)) ||
        (key != nullptr && value != nullptr && !KeyWritable(key)) ||
        (value != nullptr && !ValueWritable(value))) {
        UT_TRACE();
        return 0;
    }
    return Write(section, key, value, file, false);
}

int prof_AppendString(const char *section, const char *key, const char *value, const char *file) {
    if (section == nullptr || key == nullptr || value == nullptr || file == nullptr) {
        UT_TRACE();
        return 0;
    }
    if (!SectionNameWritable(section) || !KeyWritable(key) || !ValueWritable(value)) {
        UT_TRACE();
        return 0;
    }
    return Write(section, key, value, file, true);
}
