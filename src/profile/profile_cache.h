// The profile cache: the one parsed file the store holds, its sections and
// items, the index of its sections by case-folded name, and the routines that
// build and change it. All blocks come from plat_Alloc.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum { PROF_PATH_SIZE = 260, PROF_PATTERN_SIZE = 129 };

struct ProfileItem {
    ProfileItem *next;
    char *key;               // null for a comment or blank line; stored inside the item's block
    char *value;             // the value, the whole comment line, or null for a blank line
    size_t valueCapacity;    // characters the value's storage holds
    bool valueSeparate;      // the value has a block of its own (it outgrew the item's)
};

struct ProfileSection {
    ProfileSection *next;       // file order
    ProfileSection *hashNext;   // chain of the index bucket
    ProfileItem *first;
    ProfileItem *last;
    ProfileItem *beforeLast;    // the item before `last`, null when `last` is the first
    uint64_t order;             // position among the sections ever added: file order
    uint32_t hash;              // of the case-folded name
    char *name;                 // null for the unnamed leading section
};

struct ProfileFile {
    char path[PROF_PATH_SIZE];  // empty when nothing is loaded
    bool loaded;
    int64_t modified;           // seconds; 0 when the file did not exist at load
    bool unreadable;            // the file was there but could not be read: never saved
    ProfileSection *first;
    ProfileSection *last;
    ProfileSection **buckets;
    uint32_t bucketCount;       // a power of two, or 0
    uint32_t sectionCount;      // named sections in the index
    uint64_t nextOrder;
    uint32_t loadSerial;        // counts the loads of the process
    uint32_t releaseSerial;     // counts items and sections released since the load
};

extern ProfileFile g_profile;

// ---- Names ----

// The file name as the store opens it: explicit names unchanged, others in the
// system folder. 0, or -1 when the result would exceed 259 characters.
int prof_ResolveName(const char *file, char *out);

// ---- The cache ----

enum ProfileAccess {
    PROF_LOADED = 0,     // the cache holds the file
    PROF_NO_FILE = 1,    // the name cannot denote a file: read as empty, never written
    PROF_FAILED = 2,     // the load failed (traced); the cache is empty
};

// Makes sure the cache holds the file, loading it when needed.
ProfileAccess prof_Acquire(const char *file);
// True when the cache holds the resolved path and is not out of date.
bool prof_HoldsCurrent(const char *resolvedPath);
// Frees everything the cache holds; nothing is loaded afterwards.
void prof_ClearCache();
// Parses a whole file's text into the (empty) cache. 0, or -1 when memory runs out.
int prof_ParseText(const char *text, size_t length);

// The generation of the cache as a key enumeration records it.
uint64_t prof_Generation();

// ---- Sections and items ----

// The first section of that name in file order (case-insensitive); the unnamed
// section is never found.
ProfileSection *prof_FindSection(const char *name);
// Appends a section; name null for the unnamed one. Null when memory runs out (traced).
ProfileSection *prof_AppendSection(const char *name, size_t nameLength);
// Unlinks and releases the first section of that name with all its items.
void prof_DeleteSection(const char *name);

// The first key item of the section with that key (case-insensitive), or null.
ProfileItem *prof_FindItem(const ProfileSection *section, const char *key);
// Adds an item at the end of the section, taking the place of a trailing blank
// line. key null: a comment (value given) or a blank line (value null).
// Null when memory runs out (traced).
ProfileItem *prof_AddItem(ProfileSection *section, const char *key, size_t keyLength,
                          const char *value, size_t valueLength);
// Replaces an item's value; the storage is renewed only when the value is longer.
// 0, or -1 when memory runs out (traced; the old value stays).
int prof_SetValue(ProfileItem *item, const char *value);
// Unlinks and releases the first key item with that key; nothing when there is none.
void prof_DeleteItem(ProfileSection *section, const char *key);
// True when the item is one of the section's.
bool prof_SectionHolds(const ProfileSection *section, const ProfileItem *item);

// ---- Values ----

// The value as delivered: one pair of enclosing " or ' removed.
void prof_Unquoted(const char *value, const char **start, size_t *length);
// Copies at most size-1 characters and terminates; returns the number copied.
int prof_Deliver(char *out, int size, const char *text, size_t length);

// ---- Saving ----

// The file's text in the store's layout. Throws std::bad_alloc.
void prof_BuildText(std::string &text);
// Writes the cache to its file in one replacement. 0, or -1 (traced).
int prof_Save();
