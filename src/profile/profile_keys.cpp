// Key enumeration: the keys of one section that match a pattern, in file order.
#include <cstring>

#include "diagnostics/trace.h"
#include "profile/profile.h"
#include "profile/profile_cache.h"
#include "util/text.h"

namespace {

// The pattern of the latest prof_FindFirstKey; every prof_FindNextKey uses it.
char s_pattern[PROF_PATTERN_SIZE];

bool ContextUsable(const ProfileKeyEnum *context) {
    return context != nullptr && context->file != nullptr && context->section != nullptr &&
           context->key != nullptr;
}

// Walks from `item` to the first key matching the pattern and delivers it.
int Scan(const ProfileFile *file, ProfileKeyEnum *context, ProfileItem *item, char *value,
         int valueSize) {
    for (; item != nullptr; item = item->next) {
        // An empty key (a line "=value") is never delivered, whatever the pattern.
        const char *key = prof_ItemKey(item);
        if (key == nullptr || key[0] == '\0') continue;
        if (ut_MatchKey(key, s_pattern) != 0) continue;
        if (context->keySize > 0)
            ut_CopyText(context->key, static_cast<size_t>(context->keySize), key);
        if (value != nullptr && valueSize >= 1) {
            const char *start;
            size_t length;
            prof_Unquoted(prof_ItemValue(item), &start, &length);
            prof_Deliver(value, valueSize, start, length);
        }
        context->cursor = item->next;
        context->generation = prof_Generation(file);
        return 0;
    }
    context->cursor = nullptr;
    return 1;
}

}  // namespace

int prof_FindFirstKey(ProfileKeyEnum *context, char *value, int valueSize) {
    if (!ContextUsable(context)) {
        UT_TRACE();
        return -1;
    }
    if (std::strlen(context->key) >= PROF_PATTERN_SIZE) {
        UT_TRACE();
        return -1;
    }
    ut_CopyText(s_pattern, sizeof s_pattern, context->key);
    context->cursor = nullptr;
    ProfileFile *file = nullptr;
    ProfileAccess access = prof_Acquire(context->file, &file);
    if (access == PROF_FAILED) return -1;
    if (access == PROF_NO_FILE) return 1;
    context->generation = prof_Generation(file);
    ProfileSection *section = prof_FindSection(file, context->section);
    if (section == nullptr) return 1;
    return Scan(file, context, section->first, value, valueSize);
}

int prof_FindNextKey(ProfileKeyEnum *context, char *value, int valueSize) {
    if (!ContextUsable(context)) {
        UT_TRACE();
        return -1;
    }
    // The cursor belongs to one load of one file; after another (the file
    // changed on disk, or was released and read again) it is not followed.
    ProfileFile *file = nullptr;
    ProfileAccess access = prof_Acquire(context->file, &file);
    if (access == PROF_NO_FILE) {
        context->cursor = nullptr;  // a name that denotes no file holds no keys
        return 1;
    }
    if (access == PROF_FAILED || (context->generation >> 32) != file->loadSerial) {
        UT_TRACE();
        context->cursor = nullptr;
        return -1;
    }
    ProfileSection *section = prof_FindSection(file, context->section);
    if (section == nullptr) {
        context->cursor = nullptr;
        return 1;
    }
    if (context->cursor == nullptr) return 1;
    // Items were released since the last step: follow the cursor only while
    // the section still holds it.
    if (context->generation != prof_Generation(file) &&
        !prof_SectionHolds(section, context->cursor)) {
        UT_TRACE();
        context->cursor = nullptr;
        return -1;
    }
    return Scan(file, context, context->cursor, value, valueSize);
}
