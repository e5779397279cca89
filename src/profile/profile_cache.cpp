// The sections and items of a held file, the index of its sections by name and
// the index of the keys of each large section.
#include "profile/profile_cache.h"

#include <cstring>

#include "diagnostics/trace.h"
#include "util/text.h"

namespace {

// Bucket counts must stay powers of two: Bucket and GrowIndex pick a bucket by masking the hash
// with count - 1, and growth only doubles. kFirstSlotCount is bound in the same way by the mask in
// FindSlot.
const uint32_t kFirstBucketCount = 64;
const uint32_t kSmallSection = 16;  // sections of more items get a key index
const uint32_t kFirstSlotCount = 64;

// Lower-casing each byte gives names that differ only in case the same hash, as ut_CompareNoCase
// needs: "Port" and "PORT" must land in the same bucket or slot run.
uint32_t HashName(const char *name, size_t length) {
    uint32_t hash = 2166136261u;  // FNV-1a over the lower-cased bytes
    for (size_t i = 0; i < length; ++i) {
        hash ^= static_cast<uint32_t>(ut_ToLower(static_cast<unsigned char>(name[i])));
        hash *= 16777619u;
    }
    return hash;
}

uint32_t HashText(const char *text) { return HashName(text, std::strlen(text)); }

// Every blank line of every file: a blank line is always the last item of its
// section (the next item added takes its place), so one shared item serves.
ProfileItem s_blankLine = {nullptr, nullptr, PROF_NO_KEY, 0, 0, 0};

// Gives up an item's text but not the item, whose storage stays in the arena until the whole file
// is cleared. The serial moves on so that pointers noted earlier can be recognised as stale. The
// shared blank line belongs to all files and is left unchanged.
void ReleaseItem(ProfileFile *file, ProfileItem *item) {
    if (item == &s_blankLine) {
        ++file->releaseSerial;
        return;
    }
    if (item->ownBlock) plat_Free(item->text);
    item->text = nullptr;
    ++file->releaseSerial;
}

// ---- The key index of a large section ----

ProfileKeySlot *FindSlot(const ProfileKeyIndex *index, const char *key, uint32_t hash) {
    // Gives the slot holding the key, or the empty slot where it would go. The probe ends only at
    // a match or an empty slot, so the table must never be full; BuildKeyIndex and IndexNewKey
    // keep at least half of it free.
    uint32_t mask = index->slotCount - 1;
    for (uint32_t i = hash & mask;; i = (i + 1) & mask) {
        ProfileKeySlot *slot = &index->slots[i];
        if (slot->item == nullptr) return slot;
        if (slot->hash == hash && ut_CompareNoCase(prof_ItemKey(slot->item), key) == 0) return slot;
    }
}

// Callers offer items in list order, so the first item of a repeated key keeps the slot, the same
// one an item-by-item search would find.
void PlaceSlot(ProfileKeyIndex *index, ProfileItem *item, uint32_t hash) {
    ProfileKeySlot *slot = FindSlot(index, prof_ItemKey(item), hash);
    if (slot->item != nullptr) return;  // an earlier item of the key answers
    slot->item = item;
    slot->hash = hash;
    ++index->used;
}

void FreeKeyIndex(ProfileSection *section) {
    if (section->keys == nullptr) return;
    plat_Free(section->keys->slots);
    plat_Free(section->keys);
    section->keys = nullptr;
}

// (Re)builds the key index with room for the section's items. A section whose
// index cannot be had is searched item by item: slower, never wrong.
void BuildKeyIndex(ProfileSection *section) {
    // The count doubles until it is at least twice the items plus two: 17 items need 36 and get 64
    // slots, 32 items need 66 and get 128.
    uint32_t count = kFirstSlotCount;
    uint32_t items = section->itemCount;
    while (count < items * 2 + 2) count *= 2;
    auto *slots = static_cast<ProfileKeySlot *>(plat_Calloc(count, sizeof(ProfileKeySlot)));
    // The old index cannot be kept here: it may lack the item just linked, and a lookup would then
    // report that key as missing. With no index, prof_FindItem walks the list.
    if (slots == nullptr) {
        FreeKeyIndex(section);
        return;
    }
    if (section->keys == nullptr) {
        section->keys = static_cast<ProfileKeyIndex *>(plat_Alloc(sizeof(ProfileKeyIndex)));
        if (section->keys == nullptr) {
            plat_Free(slots);
            return;
        }
    } else {
        plat_Free(section->keys->slots);
    }
    ProfileKeyIndex *index = section->keys;
    index->slots = slots;
    index->slotCount = count;
    index->used = 0;
    // Going from first to last is what lets the earliest of several equal keys win in PlaceSlot.
    for (ProfileItem *item = section->first; item != nullptr; item = item->next) {
        const char *key = prof_ItemKey(item);
        if (key != nullptr) PlaceSlot(index, item, HashText(key));
    }
}

void IndexNewKey(ProfileSection *section, ProfileItem *item) {
    if (section->keys == nullptr) {
        // Retried at each doubling when an earlier attempt ran out of memory.
        uint32_t items = section->itemCount;
        // itemCount already includes the new item. The first build comes at 17 items; if that
        // fails, the next tries come at 32, 64, 128 and so on, so that a shortage of memory does
        // not cost a full build at each addition.
        if (items > kSmallSection && (items == kSmallSection + 1 || (items & (items - 1)) == 0))
            BuildKeyIndex(section);
        return;
    }
    if (prof_ItemKey(item) == nullptr) return;
    // used counts distinct keys. With 64 slots the 32nd key still fits (64 is not above 64), while
    // an addition after that gives 66 and rebuilds the index larger.
    if ((section->keys->used + 1) * 2 > section->keys->slotCount) {
        BuildKeyIndex(section);  // takes the new item in with the others
        return;
    }
    PlaceSlot(section->keys, item, HashText(prof_ItemKey(item)));
}

// Removes a slot and moves the slots of its run back, so that no probe stops early.
void RemoveSlot(ProfileKeyIndex *index, ProfileKeySlot *slot) {
    // Clearing a slot in the middle of a run would hide the entries behind it, because FindSlot
    // stops at the first empty slot. The loop therefore closes the gap until it meets an empty
    // slot.
    uint32_t mask = index->slotCount - 1;
    uint32_t hole = static_cast<uint32_t>(slot - index->slots);
    index->slots[hole].item = nullptr;
    --index->used;
    for (uint32_t i = (hole + 1) & mask; index->slots[i].item != nullptr; i = (i + 1) & mask) {
        uint32_t home = index->slots[i].hash & mask;
        // The slot stays when its home lies cyclically in (hole, i].
        bool stays = hole <= i ? (home > hole && home <= i) : (home > hole || home <= i);
        if (stays) continue;
        index->slots[hole] = index->slots[i];
        index->slots[i].item = nullptr;
        // The place just vacated is the new hole, and later entries of the run are measured
        // against it.
        hole = i;
    }
}

// ---- The name index ----

ProfileSection **Bucket(const ProfileFile *file, uint32_t hash) {
    // Needs an index that exists: with a bucketCount of 0 the mask would be all ones.
    // prof_FindSection tests for that, and prof_AppendSection creates the index before it adds a
    // name.
    return &file->buckets[hash & (file->bucketCount - 1)];
}

// Doubles the index (or creates it). False when memory runs out.
bool GrowIndex(ProfileFile *file) {
    uint32_t count = file->bucketCount == 0 ? kFirstBucketCount : file->bucketCount * 2;
    auto **buckets = static_cast<ProfileSection **>(plat_Calloc(count, sizeof(ProfileSection *)));
    // The old index is still whole at this point. The loop below overwrites the hashNext links the
    // old chains consist of, so nothing after it may fail.
    if (buckets == nullptr) return false;
    for (ProfileSection *s = file->first; s != nullptr; s = s->next) {
        // Later sections of a repeated name stay out of the new index as they did out of the old
        // one.
        if (!s->indexed) continue;
        ProfileSection **head = &buckets[s->hash & (count - 1)];
        s->hashNext = *head;
        *head = s;
    }
    plat_Free(file->buckets);
    file->buckets = buckets;
    file->bucketCount = count;
    return true;
}

void IndexSection(ProfileFile *file, ProfileSection *section) {
    ProfileSection **head = Bucket(file, section->hash);
    section->hashNext = *head;
    *head = section;
    section->indexed = 1;
}

void UnindexSection(ProfileFile *file, ProfileSection *section) {
    ProfileSection **link = Bucket(file, section->hash);
    while (*link != nullptr && *link != section) link = &(*link)->hashNext;
    if (*link != nullptr) *link = section->hashNext;
    section->indexed = 0;
}

// Reading item->next after ReleaseItem is valid because the items themselves remain in the arena.
// The shared blank line ends the walk, as its next stays null.
void ReleaseSectionItems(ProfileFile *file, ProfileSection *section) {
    for (ProfileItem *item = section->first; item != nullptr; item = item->next)
        ReleaseItem(file, item);
    FreeKeyIndex(section);
    ++file->releaseSerial;
}

// Recomputes `last` and `beforeLast` of a section from its first item.
void FindTail(ProfileSection *section) {
    // Both are needed by LinkItem: a new item takes the place of a trailing blank line, and in a
    // singly linked list only beforeLast leads to the link to change.
    section->beforeLast = nullptr;
    section->last = nullptr;
    for (ProfileItem *item = section->first; item != nullptr; item = item->next) {
        section->beforeLast = section->last;
        section->last = item;
    }
}

}  // namespace

void prof_ClearFile(ProfileFile *file) {
    // The sections must be walked before the arena goes: they hold the only pointers to the key
    // indexes and to the values that have heap blocks of their own.
    for (ProfileSection *s = file->first; s != nullptr; s = s->next) ReleaseSectionItems(file, s);
    plat_Free(file->buckets);
    prof_ArenaRelease(file);
    delete file->text;
    file->text = nullptr;
    file->first = file->last = nullptr;
    file->lastFound = nullptr;
    file->buckets = nullptr;
    file->bucketCount = 0;
    file->nameCount = 0;
}

uint64_t prof_Generation(const ProfileFile *file) {
    // The load serial fills the upper half and the release serial the lower: load 3 with release 5
    // gives 0x300000005. Additions that release nothing leave the number alone, so a cursor
    // survives them.
    return (static_cast<uint64_t>(file->loadSerial) << 32) | file->releaseSerial;
}

ProfileSection *prof_FindSection(const ProfileFile *file, const char *name) {
    // No buckets means that no named section has been added yet.
    if (file == nullptr || name == nullptr || file->bucketCount == 0) return nullptr;
    // The same name as last time finds the same section: sections added since
    // come after it, and none has gone (the release serial is the same).
    if (file->lastFound != nullptr && file->lastFoundSerial == file->releaseSerial &&
        std::strcmp(prof_SectionName(file->lastFound), name) == 0)
        return const_cast<ProfileSection *>(file->lastFound);
    uint32_t hash = HashText(name);
    for (ProfileSection *s = *Bucket(file, hash); s != nullptr; s = s->hashNext) {
        if (s->hash == hash && ut_CompareNoCase(prof_SectionName(s), name) == 0) {
            // The file is const to callers, but the memo of the last hit is still updated. Only
            // hits are remembered; a name that is missing is looked up again each time.
            auto *memo = const_cast<ProfileFile *>(file);
            memo->lastFound = s;
            memo->lastFoundSerial = file->releaseSerial;
            return s;
        }
    }
    return nullptr;
}

ProfileSection *prof_AppendSection(ProfileFile *file, const char *name, size_t nameLength) {
    // Growth comes first, so a failure leaves the section list untouched. The first name finds 0
    // >= 0 and creates 64 buckets; with 64 names indexed, the next one doubles them to 128.
    if (name != nullptr && file->nameCount >= file->bucketCount && !GrowIndex(file)) {
        UT_TRACE();
        return nullptr;
    }
    // The name is stored directly behind the structure in one arena piece, so it lives exactly as
    // long as the section. A null name makes a section without a name, which is reached only
    // through the list.
    size_t size = sizeof(ProfileSection) + (name != nullptr ? nameLength + 1 : 0);
    auto *section = static_cast<ProfileSection *>(prof_ArenaAlloc(file, size));
    if (section == nullptr) {
        UT_TRACE();
        return nullptr;
    }
    *section = ProfileSection{};
    if (name != nullptr) {
        char *copy = reinterpret_cast<char *>(section + 1);
        std::memcpy(copy, name, nameLength);
        copy[nameLength] = '\0';
        section->named = 1;
        // Set for repeated names too, although they are not indexed: prof_DeleteSection compares
        // this hash when it looks for a successor.
        section->hash = HashName(copy, nameLength);
        // Only the first section of a name is indexed: the later ones are
        // found when the one before them goes.
        if (prof_FindSection(file, copy) == nullptr) {
            IndexSection(file, section);
            ++file->nameCount;
        }
    }
    if (file->last != nullptr)
        file->last->next = section;
    else
        file->first = section;
    file->last = section;
    return section;
}

// Removes only the first section of the name. With [A], [B], [a], deleting "a" drops [A], puts [a]
// into the index and leaves nameCount at 2; a second call drops [a] and lowers it to 1.
void prof_DeleteSection(ProfileFile *file, const char *name) {
    ProfileSection *section = prof_FindSection(file, name);
    if (section == nullptr) return;
    ProfileSection *before = nullptr;
    for (ProfileSection *s = file->first; s != section; s = s->next) before = s;
    UnindexSection(file, section);
    // The next section of the same name takes its place in the index.
    ProfileSection *successor = section->next;
    while (successor != nullptr &&
           (!successor->named || successor->hash != section->hash ||
            ut_CompareNoCase(prof_SectionName(successor), prof_SectionName(section)) != 0))
        successor = successor->next;
    if (successor != nullptr)
        IndexSection(file, successor);
    else
        --file->nameCount;
    if (before != nullptr)
        before->next = section->next;
    else
        file->first = section->next;
    if (file->last == section) file->last = before;
    // Raises the release serial, which matters here beyond the items: prof_FindSection above has
    // remembered this very section in lastFound, and with an unchanged serial the next lookup
    // would return it although it is unlinked.
    ReleaseSectionItems(file, section);
}

ProfileItem *prof_FindItem(const ProfileSection *section, const char *key) {
    if (section == nullptr || key == nullptr) return nullptr;
    // For a missing key FindSlot gives an empty slot, whose null item is the answer.
    if (section->keys != nullptr) return FindSlot(section->keys, key, HashText(key))->item;
    for (ProfileItem *item = section->first; item != nullptr; item = item->next) {
        const char *itemKey = prof_ItemKey(item);
        if (itemKey != nullptr && ut_CompareNoCase(itemKey, key) == 0) return item;
    }
    return nullptr;
}

namespace {

// Puts a new item at the end of the section, in the place of a trailing blank line.
void LinkItem(ProfileFile *file, ProfileSection *section, ProfileItem *item) {
    ProfileItem *last = section->last;
    if (last != nullptr && prof_IsBlankLine(last)) {
        // The blank line goes and the new item comes, so itemCount and beforeLast stay as they
        // are: with a, blank, adding b gives a, b.
        if (section->beforeLast != nullptr)
            section->beforeLast->next = item;
        else
            section->first = item;
        section->last = item;
        ReleaseItem(file, last);
    } else {
        if (last != nullptr)
            last->next = item;
        else
            section->first = item;
        section->beforeLast = last;
        section->last = item;
        ++section->itemCount;
    }
    // Must follow the linking and counting, since a rebuild walks the list and sizes the table by
    // itemCount, and has to meet the new item there.
    IndexNewKey(section, item);
}

}  // namespace

// Takes the texts where they lie instead of copying them. They must be writable, including the
// byte after each, which becomes the terminator, and must outlive the item.
ProfileItem *prof_AddTextItem(ProfileFile *file, ProfileSection *section, char *key,
                              size_t keyLength, char *value, size_t valueLength) {
    // The gap counts the bytes between the key's terminator and the value. In "key = value" the
    // value starts at offset 6 and the terminator takes offset 3, so the gap is 6 - 4 = 2.
    size_t gap = key != nullptr ? static_cast<size_t>(value - (key + keyLength + 1)) : 0;
    // A value that leaves no byte for the key's terminator, a gap too wide for its one-byte field
    // or an overlong value cannot be described in place; such items are copied.
    if ((key != nullptr && (value < key + keyLength + 1 || gap > 255)) ||
        valueLength > PROF_LARGEST_CAPACITY)
        return prof_AddItem(file, section, key, keyLength, value, valueLength);
    auto *item = static_cast<ProfileItem *>(prof_ArenaAlloc(file, sizeof(ProfileItem)));
    if (item == nullptr) {
        UT_TRACE();
        return nullptr;
    }
    *item = ProfileItem{};
    item->keyLength = PROF_NO_KEY;
    if (key != nullptr) {
        item->text = key;
        item->keyLength = static_cast<uint32_t>(keyLength);
        item->gap = static_cast<uint8_t>(gap);  // at most 255, as tested above
        key[keyLength] = '\0';
    } else {
        item->text = value;
    }
    value[valueLength] = '\0';
    prof_SetCapacity(item, valueLength);
    LinkItem(file, section, item);
    return item;
}

ProfileItem *prof_AddItem(ProfileFile *file, ProfileSection *section, const char *key,
                          size_t keyLength, const char *value, size_t valueLength) {
    if (key == nullptr && value == nullptr) {
        // One object serves every blank line, so the caller must not change the item it gets back.
        LinkItem(file, section, &s_blankLine);
        return &s_blankLine;
    }
    size_t textLength = 0;
    if (key != nullptr) textLength += keyLength + 1;
    if (value != nullptr) textLength += valueLength + 1;
    auto *item =
        static_cast<ProfileItem *>(prof_ArenaAlloc(file, sizeof(ProfileItem) + textLength));
    if (item == nullptr) {
        UT_TRACE();
        return nullptr;
    }
    *item = ProfileItem{};
    item->keyLength = PROF_NO_KEY;
    char *text = reinterpret_cast<char *>(item + 1);
    if (key != nullptr || value != nullptr) item->text = text;
    if (key != nullptr) {
        item->keyLength = static_cast<uint32_t>(keyLength);
        std::memcpy(text, key, keyLength);
        text[keyLength] = '\0';
        text += keyLength + 1;
    }
    if (value != nullptr) {
        std::memcpy(text, value, valueLength);
        text[valueLength] = '\0';
        prof_SetCapacity(item, valueLength);
    }
    LinkItem(file, section, item);
    return item;
}

// Not for the shared blank line, which would then show the value everywhere. The item stays where
// it is, so the key index and cursors remain valid, but pointers to its old text may not.
int prof_SetValue(ProfileFile *file, ProfileItem *item, const char *value) {
    (void)file;
    size_t length = std::strlen(value);
    char *storage = const_cast<char *>(prof_ItemValue(item));
    // The capacity is kept when a shorter value is stored: with room for 5, "12" and later "54321"
    // both go in place, while six characters need a new block. The value may overlap the storage,
    // hence memmove.
    if (storage != nullptr && length <= item->capacity) {
        std::memmove(storage, value, length + 1);
        return 0;
    }
    // Key and value share one block, so the key moves along: "abc" with "12345" takes 4 + 6 = 10
    // bytes.
    size_t keyPart = item->keyLength == PROF_NO_KEY ? 0 : item->keyLength + 1;
    auto *block = static_cast<char *>(plat_Alloc(keyPart + length + 1));
    if (block == nullptr) {
        UT_TRACE();
        return -1;
    }
    if (keyPart > 0) std::memcpy(block, item->text, keyPart);
    std::memcpy(block + keyPart, value, length + 1);
    // Freed only after copying, since the key is read from the old text and the value may point
    // into it. A failed allocation above leaves the item as it was.
    if (item->ownBlock) plat_Free(item->text);
    item->text = block;
    item->ownBlock = 1;
    item->gap = 0;
    prof_SetCapacity(item, length);
    return 0;
}

// Removes the first item of the key only. The list is walked even when there is an index, because
// unlinking needs the item before it.
void prof_DeleteItem(ProfileFile *file, ProfileSection *section, const char *key) {
    ProfileItem *before = nullptr;
    ProfileItem *item = section->first;
    while (item != nullptr &&
           (prof_ItemKey(item) == nullptr || ut_CompareNoCase(prof_ItemKey(item), key) != 0)) {
        before = item;
        item = item->next;
    }
    if (item == nullptr) return;
    if (section->keys != nullptr) {
        uint32_t hash = HashText(key);
        ProfileKeySlot *slot = FindSlot(section->keys, key, hash);
        ProfileItem *successor = item->next;
        while (successor != nullptr && (prof_ItemKey(successor) == nullptr ||
                                        ut_CompareNoCase(prof_ItemKey(successor), key) != 0))
            successor = successor->next;
        if (successor != nullptr) {
            // The next item with the same key takes over the slot. Its hash is equal whatever its
            // case, so the slot need not move.
            slot->item = successor;
        } else if (slot->item != nullptr) {
            RemoveSlot(section->keys, slot);
        }
    }
    if (before != nullptr)
        before->next = item->next;
    else
        section->first = item->next;
    --section->itemCount;
    // Deleting b from a, b, c, d leaves c and d as the tail; deleting c or d changes it, and with
    // no backward links it has to be found again from the start.
    bool tailMoves = item == section->last || item == section->beforeLast;
    ReleaseItem(file, item);
    if (tailMoves) FindTail(section);
}

// Compares addresses without reading through `item`, so a pointer that may be stale can be asked
// about. The shared blank line is found in any section that ends with one.
bool prof_SectionHolds(const ProfileSection *section, const ProfileItem *item) {
    for (const ProfileItem *p = section->first; p != nullptr; p = p->next) {
        if (p == item) return true;
    }
    return false;
}

void prof_Unquoted(const char *value, const char **start, size_t *length) {
    size_t n = std::strlen(value);
    // Only one matching pair is removed, and a lone quote stays: "abc" in quotes has n = 5 and
    // gives 3 characters, two quotes give an empty text. The result points into `value` and is not
    // terminated at its length.
    if (n >= 2 && (value[0] == '"' || value[0] == '\'') && value[n - 1] == value[0]) {
        *start = value + 1;
        *length = n - 2;
    } else {
        *start = value;
        *length = n;
    }
}

int prof_Deliver(char *out, int size, const char *text, size_t length) {
    // Without room for the terminator nothing is written, and `out` is not touched.
    if (size < 1) return 0;
    // Size 4 leaves room for 3, so "hello" arrives as "hel" and 3 is returned. The text needs no
    // terminator, which suits what prof_Unquoted gives, and it may overlap `out`.
    size_t room = static_cast<size_t>(size) - 1;
    if (length > room) length = room;
    std::memmove(out, text, length);
    out[length] = '\0';
    return static_cast<int>(length);
}
