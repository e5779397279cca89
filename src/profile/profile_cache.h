// The profile cache: the parsed files the store holds, their sections and
// items, the indexes of sections by name and of keys within large sections,
// and the routines that build and change them. Items and the texts read from
// a file live in the file's arena; everything else comes from plat_Alloc.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/platform.h"

enum { PROF_PATH_SIZE = 260, PROF_PATTERN_SIZE = 129, PROF_MAX_FILES = 8 };

const uint32_t PROF_NO_KEY = 0xFFFFFFFFu;

// One line of a section: a key line (the key, its terminator, `gap` further
// bytes and the value, terminated, from `text` on), a comment (the line in
// `text`) or a blank line (`text` null). The texts of a file's lines stay
// where the file's text was read, terminated in place.
struct ProfileItem {
    ProfileItem *next;
    char *text;
    uint32_t keyLength;      // PROF_NO_KEY for a comment or blank line
    uint32_t gap : 8;        // bytes between the key's terminator and the value
    uint32_t capacity : 23;  // characters the value's storage holds
    uint32_t ownBlock : 1;   // `text` has a plat_Alloc block of its own
};

const size_t PROF_LARGEST_CAPACITY = (size_t(1) << 23) - 1;

// Sets the item's capacity to `length`, at most PROF_LARGEST_CAPACITY.
inline void prof_SetCapacity(ProfileItem *item, size_t length) {
    item->capacity =
        static_cast<uint32_t>(length < PROF_LARGEST_CAPACITY ? length : PROF_LARGEST_CAPACITY) &
        0x7FFFFFu;
}

inline const char *prof_ItemKey(const ProfileItem *item) {
    return item->keyLength == PROF_NO_KEY ? nullptr : item->text;
}
// The value of a key line, the text of a comment, null for a blank line.
inline const char *prof_ItemValue(const ProfileItem *item) {
    if (item->text == nullptr) return nullptr;
    return item->keyLength == PROF_NO_KEY ? item->text
                                          : item->text + item->keyLength + 1 + item->gap;
}
inline bool prof_IsBlankLine(const ProfileItem *item) {
    return item->keyLength == PROF_NO_KEY && item->text == nullptr;
}

// The first item of each key of a large section, by case-folded key: open
// addressing with linear probing.
struct ProfileKeySlot {
    ProfileItem *item;  // null: free
    uint32_t hash;
};
struct ProfileKeyIndex {
    ProfileKeySlot *slots;
    uint32_t slotCount;  // a power of two
    uint32_t used;
};

struct ProfileSection {
    ProfileSection *next;      // file order
    ProfileSection *hashNext;  // chain of the name index (first section of each name only)
    ProfileItem *first;
    ProfileItem *last;
    ProfileItem *beforeLast;  // the item before `last`, null when `last` is the first
    ProfileKeyIndex *keys;    // null while the section is small
    uint32_t itemCount : 30;
    uint32_t indexed : 1;  // in the name index (the first section of its name)
    uint32_t named : 1;    // the name follows the record; clear for the unnamed section
    uint32_t hash;         // of the case-folded name
};

// The name of a section, or null for the unnamed leading section.
inline const char *prof_SectionName(const ProfileSection *section) {
    return section->named ? reinterpret_cast<const char *>(section + 1) : nullptr;
}

struct ProfileArenaBlock;

struct ProfileFile {
    char path[PROF_PATH_SIZE];
    plat_FileIdentity identity;  // of the content parsed or last saved; zero: no file
    plat_HeldFile held;          // that file, kept open so that its identity stays its own
    bool unreadable;             // the file was there but could not be read: never saved
    bool byteOrderMark;          // the file began with a UTF-8 byte-order mark
    bool dirty;                  // changed in the cache by the running edit, not saved
    bool watched;          // the platform reports its changes: no comparison needed without one
    bool mayHaveChanged;   // a change was reported since the last comparison
    uint64_t checkedCall;  // the call whose identity check this file has had
    uint64_t lastUse;      // for releasing the least recently used file
    ProfileSection *first;
    ProfileSection *last;
    ProfileSection **buckets;
    uint32_t bucketCount;    // a power of two, or 0
    uint32_t nameCount;      // distinct names in the index
    uint32_t loadSerial;     // which load of the process this content comes from
    uint32_t releaseSerial;  // items and sections released since the load
    // The section the last search by name found, while no section or item has
    // been released since (releaseSerial as then): asked for again and again.
    const ProfileSection *lastFound;
    uint32_t lastFoundSerial;
    std::string *text;  // the file's text, which the lines read from it point into
    ProfileArenaBlock *arena;
    size_t arenaUsed;  // bytes used of the newest block
    size_t arenaSize;  // bytes of the newest block
};

// ---- Names ----

// The file name as the store opens it: explicit names unchanged, others in the
// system folder. 0, or -1 when the result would exceed 259 characters.
int prof_ResolveName(const char *file, char *out);

// ---- The held files ----

enum ProfileAccess {
    PROF_LOADED = 0,   // the store holds the file
    PROF_NO_FILE = 1,  // the name cannot denote a file: read as empty, never written
    PROF_FAILED = 2,   // the load failed (traced); nothing of it is held
};

// Makes sure the store holds the file as it is on disk (compared once per
// call, or on every access outside a call), loading it when needed. *held is
// set when the result is PROF_LOADED.
ProfileAccess prof_Acquire(const char *file, ProfileFile **held);
// The same with the comparison made whatever the call has checked already.
ProfileAccess prof_AcquireChecked(const char *file, ProfileFile **held);
// The held file of that resolved path, or null; does not touch the disk.
ProfileFile *prof_HeldFile(const char *resolvedPath);
// The file used last, or null when none is held.
const ProfileFile *prof_MostRecentFile();
// Releases one held file.
void prof_ReleaseFile(ProfileFile *file);
// Calls `visit` for every held file.
void prof_ForEachFile(void (*visit)(ProfileFile *file, void *context), void *context);

// A new, empty file record for the path (not held yet). Null when memory runs out.
ProfileFile *prof_NewFile(const char *resolvedPath);
// Frees the sections, items and indexes of a file, leaving it empty.
void prof_ClearFile(ProfileFile *file);
// Parses a whole file's text into the (empty) file, which keeps the text. 0,
// or -1 when memory runs out. The first form copies the text. Throws std::bad_alloc.
int prof_ParseText(ProfileFile *file, const char *text, size_t length);
int prof_ParseOwnText(ProfileFile *file, std::string &&text);

// The generation of a file's content as a key enumeration records it.
uint64_t prof_Generation(const ProfileFile *file);

// ---- Memory of a file ----

// `size` bytes from the file's arena, 8-aligned; null when memory runs out.
void *prof_ArenaAlloc(ProfileFile *file, size_t size);
void prof_ArenaRelease(ProfileFile *file);

// ---- Sections and items ----

// The first section of that name in file order (case-insensitive); the unnamed
// section is never found.
ProfileSection *prof_FindSection(const ProfileFile *file, const char *name);
// Appends a section; name null for the unnamed one. Null when memory runs out (traced).
ProfileSection *prof_AppendSection(ProfileFile *file, const char *name, size_t nameLength);
// Unlinks and releases the first section of that name with all its items.
void prof_DeleteSection(ProfileFile *file, const char *name);

// The first key item of the section with that key (case-insensitive), or null.
ProfileItem *prof_FindItem(const ProfileSection *section, const char *key);
// Adds an item at the end of the section, taking the place of a trailing blank
// line. key null: a comment (value given) or a blank line (value null).
// Null when memory runs out (traced).
ProfileItem *prof_AddItem(ProfileFile *file, ProfileSection *section, const char *key,
                          size_t keyLength, const char *value, size_t valueLength);
// Replaces an item's value; the storage is renewed only when the value is longer.
// 0, or -1 when memory runs out (traced).
int prof_SetValue(ProfileFile *file, ProfileItem *item, const char *value);
// Adds a line of the file's own text at the end of the section, terminating
// its key and value (or the comment) in place; key null for a comment, whose
// text is in `value`. Null when memory runs out (traced).
ProfileItem *prof_AddTextItem(ProfileFile *file, ProfileSection *section, char *key,
                              size_t keyLength, char *value, size_t valueLength);
// Unlinks and releases the first item of the section with that key.
void prof_DeleteItem(ProfileFile *file, ProfileSection *section, const char *key);
// True when the item is one of the section's.
bool prof_SectionHolds(const ProfileSection *section, const ProfileItem *item);

// ---- Values ----

// The value as delivered: one pair of enclosing " or ' removed.
void prof_Unquoted(const char *value, const char **start, size_t *length);
// Copies at most size-1 characters and terminates; returns the number copied.
int prof_Deliver(char *out, int size, const char *text, size_t length);

// ---- Saving ----

// The file's text in the store's layout. Throws std::bad_alloc.
void prof_BuildText(const ProfileFile *file, std::string &text);
// Writes the file to disk in one replacement and records its new identity.
// Called under the file's lock. 0, or -1 (traced).
int prof_Save(ProfileFile *file);
// A held file's content was saved: prof_ChangeEpoch changes.
void prof_NoteSavedContent();
// The trace line of a lock or a save that the platform refused (a plat_Status),
// with the path and the reason in words.
void prof_TraceRefusal(const char *source, int line, int status, const char *path);
