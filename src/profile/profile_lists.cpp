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

namespace {

// Hands the item's value to `visit`; true when the walk ends with it (the
// value reads "none", or the visit found what it looks for).
bool Visit(const ProfileItem *item, int number, const ProfileListVisit &visit) {
    const char *start;
    size_t length;
    prof_Unquoted(prof_ItemValue(item), &start, &length);
    if (length == 4 && std::memcmp(start, "none", 4) == 0) return true;
    return visit(number, start, length);
}

// The numbers from `from` on, each at its first item wherever it stands.
void WalkAnyOrder(const ProfileSection *section, const char *prefix, size_t prefixLength, int from,
                  const ProfileListVisit &visit) {
    // A list ends at its first gap: numbers beyond the item count are never reached.
    std::vector<const ProfileItem *> byNumber(section->itemCount + 1, nullptr);
    for (const ProfileItem *item = section->first; item != nullptr; item = item->next) {
        const char *key = prof_ItemKey(item);
        if (key == nullptr) continue;
        const long number = KeyNumber(key, prefix, prefixLength);
        if (number < from || static_cast<size_t>(number - from) >= byNumber.size()) continue;
        const ProfileItem *&slot = byNumber[static_cast<size_t>(number - from)];
        if (slot == nullptr) slot = item;
    }
    int number = from;
    for (const ProfileItem *item : byNumber)
        if (item == nullptr || Visit(item, number++, visit)) return;
}

}  // namespace

int prof_WalkNumberedList(const char *section, const char *prefix, int first, const char *file,
                          const ProfileListVisit &visit) {
    ProfileFile *held = nullptr;
    ProfileAccess access = prof_Acquire(file, &held);
    if (access == PROF_FAILED) return -1;
    const ProfileSection *found = access == PROF_LOADED ? prof_FindSection(held, section) : nullptr;
    if (found == nullptr) return 0;
    const size_t prefixLength = std::strlen(prefix);
    // The keys as the library writes them, in order: one pass. A number that
    // comes before its turn sends the rest of the walk the long way.
    int expected = first;
    for (const ProfileItem *item = found->first; item != nullptr; item = item->next) {
        const char *key = prof_ItemKey(item);
        if (key == nullptr) continue;
        const long number = KeyNumber(key, prefix, prefixLength);
        if (number < expected) continue;  // not of the list, or a later item of a number seen
        if (number > expected) {
            WalkAnyOrder(found, prefix, prefixLength, expected, visit);
            return 0;
        }
        if (Visit(item, expected++, visit)) return 0;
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
