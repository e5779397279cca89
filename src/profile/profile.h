// The Profile store: the library's own reader and writer of INI-style files,
// holding exactly one parsed file in memory at a time.
#pragma once

#include <cstdint>

struct ProfileItem;

// The key enumeration context, owned and filled by the caller except for the
// cursor fields, which the store sets.
struct ProfileKeyEnum {
    const char *file = nullptr;      // profile file name
    const char *section = nullptr;   // section to enumerate
    char *key = nullptr;             // in: the pattern (prof_FindFirstKey); out: the key found
    int32_t keySize = 0;             // 0: do not write the found key back
    ProfileItem *cursor = nullptr;   // next item to examine; null when ended
    uint64_t generation = 0;         // which load of the cache the cursor belongs to
};

// Makes sure the store holds the file, loading it when needed: 0, or -1 when
// the load failed (out of memory, traced). A file that does not exist or
// cannot be opened is held as an empty profile.
int prof_Hold(const char *file);

// 1 when the section exists, else 0.
int prof_SectionExists(const char *section, const char *file);
// Characters placed in `out` (unquoted value, or the default), cut to size-1.
int prof_GetString(const char *section, const char *key, const char *defaultText, char *out,
                   int size, const char *file);
int32_t prof_GetInt(const char *section, const char *key, int32_t defaultValue,
                    const char *file);
// 0 found, 1 no (further) matching key, -1 bad argument or load failure / stale cursor.
int prof_FindFirstKey(ProfileKeyEnum *context, char *value, int valueSize);
int prof_FindNextKey(ProfileKeyEnum *context, char *value, int valueSize);

// key null: delete the section; value null: delete the key. 1 done and saved, 0 failed.
int prof_WriteString(const char *section, const char *key, const char *value, const char *file);
// Adds a further line for the key. 1 done and saved, 0 failed.
int prof_AppendString(const char *section, const char *key, const char *value, const char *file);

// Frees the cache (also registered to run at unload).
void prof_ReleaseCache();
