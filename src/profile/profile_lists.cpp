// Numbered keys read in one pass over their section.
#include <cstring>
#include <string>
#include <vector>

#include "profile/profile.h"
#include "profile/profile_cache.h"
#include "util/text.h"

namespace {

// The number of a key PREFIX<number> as "%d" writes it (no sign, no leading
// zero), or -1.
long KeyNumber(const char *key, const char *prefix, size_t prefixLength) {
    if (ut_CompareNoCaseN(key, prefix, prefixLength) != 0) return -1;
    const char *digits = key + prefixLength;
    if (*digits == '\0' || (digits[0] == '0' && digits[1] != '\0')) return -1;
    long number = 0;
    for (const char *p = digits; *p != '\0'; ++p) {
        if (*p < '0' || *p > '9' || number > 100000000L) return -1;
        number = number * 10 + (*p - '0');
    }
    return number;
}

}  // namespace

int prof_WalkNumberedList(const char *section, const char *prefix, int first, const char *file,
                          const ProfileListVisit &visit) {
    ProfileFile *held = nullptr;
    ProfileAccess access = prof_Acquire(file, &held);
    if (access == PROF_FAILED) return -1;
    const ProfileSection *found = access == PROF_LOADED ? prof_FindSection(held, section) : nullptr;
    if (found == nullptr) return 0;
    // The first item of each number; a list ends at its first gap, so numbers
    // beyond the section's item count are never reached.
    std::vector<const ProfileItem *> byNumber(found->itemCount + 1, nullptr);
    const size_t prefixLength = std::strlen(prefix);
    for (const ProfileItem *item = found->first; item != nullptr; item = item->next) {
        const char *key = prof_ItemKey(item);
        if (key == nullptr) continue;
        const long number = KeyNumber(key, prefix, prefixLength);
        if (number < first || static_cast<size_t>(number - first) >= byNumber.size()) continue;
        const ProfileItem *&slot = byNumber[static_cast<size_t>(number - first)];
        if (slot == nullptr) slot = item;
    }
    int number = first;
    for (const ProfileItem *item : byNumber) {
        if (item == nullptr) break;
        const char *start;
        size_t length;
        prof_Unquoted(prof_ItemValue(item), &start, &length);
        if (length == 4 && std::memcmp(start, "none", 4) == 0) break;
        if (visit(number++, start, length)) break;
    }
    return 0;
}

int prof_ReadNumberedList(const char *section, const char *prefix, int first, const char *file,
                          std::vector<std::string> &values) {
    values.clear();
    return prof_WalkNumberedList(section, prefix, first, file,
                                 [&](int, const char *value, size_t length) {
                                     values.emplace_back(value, length);
                                     return false;
                                 });
}
