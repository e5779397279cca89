// The profile cache's sections and items, and the index of its sections.
#include "profile/profile_cache.h"

#include <cstring>

#include "frame/trace.h"
#include "platform/platform.h"
#include "util/text.h"

ProfileFile g_profile = {};

namespace {

const uint32_t kFirstBucketCount = 64;

uint32_t HashName(const char *name) {
    uint32_t hash = 2166136261u;   // FNV-1a over the lower-cased bytes
    for (const char *p = name; *p != '\0'; ++p) {
        hash ^= static_cast<uint32_t>(ut_ToLower(*p));
        hash *= 16777619u;
    }
    return hash;
}

void ReleaseItem(ProfileItem *item) {
    if (item->valueSeparate) plat_Free(item->value);
    plat_Free(item);
    ++g_profile.releaseSerial;
}

void ReleaseSection(ProfileSection *section) {
    ProfileItem *item = section->first;
    while (item != nullptr) {
        ProfileItem *next = item->next;
        ReleaseItem(item);
        item = next;
    }
    plat_Free(section);
    ++g_profile.releaseSerial;
}

bool IsBlankLine(const ProfileItem *item) { return item->key == nullptr && item->value == nullptr; }

// Doubles the index (or creates it). False when memory runs out.
bool GrowIndex() {
    uint32_t count = g_profile.bucketCount == 0 ? kFirstBucketCount : g_profile.bucketCount * 2;
    auto **buckets = static_cast<ProfileSection **>(plat_Alloc(sizeof(ProfileSection *) * count));
    if (buckets == nullptr) return false;
    std::memset(buckets, 0, sizeof(ProfileSection *) * count);
    for (ProfileSection *s = g_profile.first; s != nullptr; s = s->next) {
        if (s->name == nullptr) continue;
        ProfileSection **head = &buckets[s->hash & (count - 1)];
        s->hashNext = *head;
        *head = s;
    }
    plat_Free(g_profile.buckets);
    g_profile.buckets = buckets;
    g_profile.bucketCount = count;
    return true;
}

void Unindex(ProfileSection *section) {
    if (section->name == nullptr || g_profile.bucketCount == 0) return;
    ProfileSection **link = &g_profile.buckets[section->hash & (g_profile.bucketCount - 1)];
    while (*link != nullptr && *link != section) link = &(*link)->hashNext;
    if (*link != nullptr) {
        *link = section->hashNext;
        --g_profile.sectionCount;
    }
}

// Recomputes `last` and `beforeLast` of a section from its first item.
void FindTail(ProfileSection *section) {
    section->beforeLast = nullptr;
    section->last = nullptr;
    for (ProfileItem *item = section->first; item != nullptr; item = item->next) {
        section->beforeLast = section->last;
        section->last = item;
    }
}

}  // namespace

void prof_ClearCache() {
    ProfileSection *section = g_profile.first;
    while (section != nullptr) {
        ProfileSection *next = section->next;
        ReleaseSection(section);
        section = next;
    }
    plat_Free(g_profile.buckets);
    uint32_t loadSerial = g_profile.loadSerial;
    uint32_t releaseSerial = g_profile.releaseSerial;
    g_profile = ProfileFile{};
    g_profile.loadSerial = loadSerial;
    g_profile.releaseSerial = releaseSerial;
}

void prof_ReleaseCache() { prof_ClearCache(); }

uint64_t prof_Generation() {
    return (static_cast<uint64_t>(g_profile.loadSerial) << 32) | g_profile.releaseSerial;
}

ProfileSection *prof_FindSection(const char *name) {
    if (name == nullptr || g_profile.bucketCount == 0) return nullptr;
    uint32_t hash = HashName(name);
    ProfileSection *found = nullptr;
    // Several sections may share a name: the earliest in the file answers.
    for (ProfileSection *s = g_profile.buckets[hash & (g_profile.bucketCount - 1)]; s != nullptr;
         s = s->hashNext) {
        if (s->hash == hash && (found == nullptr || s->order < found->order) &&
            ut_CompareNoCase(s->name, name) == 0) {
            found = s;
        }
    }
    return found;
}

ProfileSection *prof_AppendSection(const char *name, size_t nameLength) {
    if (name != nullptr && g_profile.sectionCount >= g_profile.bucketCount && !GrowIndex()) {
        UT_TRACE();
        return nullptr;
    }
    size_t size = sizeof(ProfileSection) + (name != nullptr ? nameLength + 1 : 0);
    auto *section = static_cast<ProfileSection *>(plat_Alloc(size));
    if (section == nullptr) {
        UT_TRACE();
        return nullptr;
    }
    *section = ProfileSection{};
    section->order = g_profile.nextOrder++;
    if (name != nullptr) {
        section->name = reinterpret_cast<char *>(section + 1);
        std::memcpy(section->name, name, nameLength);
        section->name[nameLength] = '\0';
        section->hash = HashName(section->name);
        ProfileSection **head = &g_profile.buckets[section->hash & (g_profile.bucketCount - 1)];
        section->hashNext = *head;
        *head = section;
        ++g_profile.sectionCount;
    }
    if (g_profile.last != nullptr)
        g_profile.last->next = section;
    else
        g_profile.first = section;
    g_profile.last = section;
    return section;
}

void prof_DeleteSection(const char *name) {
    ProfileSection *section = prof_FindSection(name);
    if (section == nullptr) return;
    Unindex(section);
    ProfileSection *before = nullptr;
    for (ProfileSection *s = g_profile.first; s != section; s = s->next) before = s;
    if (before != nullptr)
        before->next = section->next;
    else
        g_profile.first = section->next;
    if (g_profile.last == section) g_profile.last = before;
    ReleaseSection(section);
}

ProfileItem *prof_FindItem(const ProfileSection *section, const char *key) {
    if (section == nullptr || key == nullptr) return nullptr;
    for (ProfileItem *item = section->first; item != nullptr; item = item->next) {
        if (item->key != nullptr && ut_CompareNoCase(item->key, key) == 0) return item;
    }
    return nullptr;
}

ProfileItem *prof_AddItem(ProfileSection *section, const char *key, size_t keyLength,
                          const char *value, size_t valueLength) {
    size_t size = sizeof(ProfileItem);
    if (key != nullptr) size += keyLength + 1;
    if (value != nullptr) size += valueLength + 1;
    auto *item = static_cast<ProfileItem *>(plat_Alloc(size));
    if (item == nullptr) {
        UT_TRACE();
        return nullptr;
    }
    *item = ProfileItem{};
    char *text = reinterpret_cast<char *>(item + 1);
    if (key != nullptr) {
        item->key = text;
        std::memcpy(text, key, keyLength);
        text[keyLength] = '\0';
        text += keyLength + 1;
    }
    if (value != nullptr) {
        item->value = text;
        std::memcpy(text, value, valueLength);
        text[valueLength] = '\0';
        item->valueCapacity = valueLength;
    }

    ProfileItem *last = section->last;
    if (last != nullptr && IsBlankLine(last)) {
        // The new item takes the place of the trailing blank line.
        if (section->beforeLast != nullptr)
            section->beforeLast->next = item;
        else
            section->first = item;
        section->last = item;
        ReleaseItem(last);
    } else {
        if (last != nullptr)
            last->next = item;
        else
            section->first = item;
        section->beforeLast = last;
        section->last = item;
    }
    return item;
}

int prof_SetValue(ProfileItem *item, const char *value) {
    size_t length = std::strlen(value);
    if (item->value != nullptr && length <= item->valueCapacity) {
        std::memmove(item->value, value, length + 1);
        return 0;
    }
    auto *storage = static_cast<char *>(plat_Alloc(length + 1));
    if (storage == nullptr) {
        UT_TRACE();
        return -1;
    }
    std::memcpy(storage, value, length + 1);
    if (item->valueSeparate) plat_Free(item->value);
    item->value = storage;
    item->valueCapacity = length;
    item->valueSeparate = true;
    return 0;
}

void prof_DeleteItem(ProfileSection *section, const char *key) {
    ProfileItem *before = nullptr;
    ProfileItem *item = section->first;
    while (item != nullptr && (item->key == nullptr || ut_CompareNoCase(item->key, key) != 0)) {
        before = item;
        item = item->next;
    }
    if (item == nullptr) return;
    if (before != nullptr)
        before->next = item->next;
    else
        section->first = item->next;
    ReleaseItem(item);
    FindTail(section);
}

bool prof_SectionHolds(const ProfileSection *section, const ProfileItem *item) {
    for (const ProfileItem *p = section->first; p != nullptr; p = p->next) {
        if (p == item) return true;
    }
    return false;
}

void prof_Unquoted(const char *value, const char **start, size_t *length) {
    size_t n = std::strlen(value);
    if (n >= 2 && (value[0] == '"' || value[0] == '\'') && value[n - 1] == value[0]) {
        *start = value + 1;
        *length = n - 2;
    } else {
        *start = value;
        *length = n;
    }
}

int prof_Deliver(char *out, int size, const char *text, size_t length) {
    if (size < 1) return 0;
    size_t room = static_cast<size_t>(size) - 1;
    if (length > room) length = room;
    std::memmove(out, text, length);
    out[length] = '\0';
    return static_cast<int>(length);
}
