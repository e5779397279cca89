// Reading values from the cached file.
#include <cstdlib>
#include <cstring>

#include "diagnostics/trace.h"
#include "profile/profile.h"
#include "profile/profile_cache.h"
#include "util/text.h"

namespace {

// Decimal, or hexadecimal after an "x"; a leading run of "0Xx-" sets the base
// and the sign (an odd number of minus signs). No overflow test, as in atoi.
int32_t ParseNumber(const char *value) {
    const char *rest = value;
    bool hexadecimal = false;
    int minusSigns = 0;
    // The null test comes first because strchr also finds the terminator and would let the scan
    // run past the end. For "-0x1F" the run "-0x" is skipped and "1F" is left for the hexadecimal
    // reading; in "10x" the run is empty, so the x has no effect and the result is 10.
    while (*rest != '\0' && std::strchr("0Xx-", *rest) != nullptr) {
        if (*rest == 'x' || *rest == 'X') hexadecimal = true;
        if (*rest == '-') ++minusSigns;
        ++rest;
    }
    uint32_t magnitude =
        hexadecimal
            ? ut_HexToNumber(rest)
            : static_cast<uint32_t>(static_cast<unsigned long>(std::strtol(rest, nullptr, 10)));
    // Negated as unsigned, where wrapping is defined: 5 becomes 0xFFFFFFFB, which is -5 as
    // int32_t, and 0x80000000 stays as it is.
    if (minusSigns % 2 != 0) magnitude = 0u - magnitude;
    return static_cast<int32_t>(magnitude);
}

}  // namespace

// A failed load and an unresolved name give 0 as well, the same answer as a missing section.
int prof_SectionExists(const char *section, const char *file) {
    if (section == nullptr || file == nullptr) {
        UT_TRACE();
        return 0;
    }
    ProfileFile *held = nullptr;
    if (prof_Acquire(file, &held) != PROF_LOADED) return 0;
    return prof_FindSection(held, section) != nullptr ? 1 : 0;
}

int prof_GetString(const char *section, const char *key, const char *defaultText, char *out,
                   int size, const char *file) {
    if (section == nullptr || defaultText == nullptr || out == nullptr || file == nullptr) {
        UT_TRACE();
        return 0;
    }
    if (size < 1) {
        UT_TRACE();
        return 0;
    }
    ProfileFile *held = nullptr;
    ProfileAccess access = prof_Acquire(file, &held);
    if (access == PROF_FAILED) return 0;  // the buffer stays as it was
    // Without a resolved path held is null, so the lookup is skipped and the default is delivered.
    const ProfileItem *item =
        access == PROF_LOADED ? prof_FindItem(prof_FindSection(held, section), key) : nullptr;
    if (item == nullptr) return prof_Deliver(out, size, defaultText, std::strlen(defaultText));
    const char *start;
    size_t length;
    prof_Unquoted(prof_ItemValue(item), &start, &length);
    return prof_Deliver(out, size, start, length);
}

// The default stands for an unresolved name or a missing section or key. Null arguments and a
// failed load give 0 instead, and so does a value without digits such as "abc".
int32_t prof_GetInt(const char *section, const char *key, int32_t defaultValue, const char *file) {
    if (section == nullptr || key == nullptr || file == nullptr) {
        UT_TRACE();
        return 0;
    }
    ProfileFile *held = nullptr;
    ProfileAccess access = prof_Acquire(file, &held);
    if (access == PROF_FAILED) return 0;
    if (access == PROF_NO_FILE) return defaultValue;
    const ProfileItem *item = prof_FindItem(prof_FindSection(held, section), key);
    if (item == nullptr) return defaultValue;
    return ParseNumber(prof_ItemValue(item));
}

// Visits the named sections that have the key, in file order. The value passed to visit lies in a
// buffer that the next section overwrites, so visit must copy what it keeps.
int prof_ForEachValue(const char *file, const char *key, int size,
                      void (*visit)(const char *section, const char *value, void *context),
                      void *context) {
    if (file == nullptr || key == nullptr || visit == nullptr || size < 1) {
        UT_TRACE();
        return -1;
    }
    ProfileFile *held = nullptr;
    ProfileAccess access = prof_Acquire(file, &held);
    if (access == PROF_FAILED) return -1;
    if (access == PROF_NO_FILE) return 0;
    char stackValue[64];
    char *value = size <= static_cast<int>(sizeof stackValue)
                      ? stackValue
                      : static_cast<char *>(plat_Alloc(static_cast<size_t>(size)));
    if (value == nullptr) {
        UT_TRACE();
        return -1;
    }
    // The next link is read after the visit, so visit must not delete the current section or cause
    // the held file to be released.
    for (const ProfileSection *section = held->first; section != nullptr; section = section->next) {
        const char *name = prof_SectionName(section);
        // Lines ahead of the first header sit in a section without a name.
        if (name == nullptr) continue;
        const ProfileItem *item = prof_FindItem(section, key);
        if (item == nullptr) continue;
        const char *start;
        size_t length;
        prof_Unquoted(prof_ItemValue(item), &start, &length);
        prof_Deliver(value, size, start, length);
        visit(name, value, context);
    }
    if (value != stackValue) plat_Free(value);
    return 0;
}
