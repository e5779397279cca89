// The numbered key lists of a database section (Group%d of AntennaGroup, Ant%d
// of a group, MeasMethod%d of an antenna): finding a value or the first free
// number, and deleting values while keeping the list without gaps.
#pragma once

#include <functional>
#include <string>

struct NumberedList {
    const char *file;  // the database file
    const char *section;
    const char *keyFormat;  // "Group%d", "Ant%d", "MeasMethod%d": a prefix and "%d"
    int first;              // number of the first key (1, or 0 for methods)
    int readWidth;          // characters of a value that a match looks at
};

// Decides whether key `number` with `value` (cut to the list's read width) is
// the one looked for.
using ListMatch = std::function<bool(int number, const char *value)>;

// The value of a key as the Profile store delivers it (unquoted), whatever its
// length; the default when the key is missing.
void db_ReadWholeValue(const char *section, const char *key, const char *defaultText,
                       const char *file, std::string &value);

// Walks the list from its first number up to the first key that reads "none".
// Returns the number of the first key that matches (*matched true), or the
// first free number (*matched false).
int db_FindInList(const NumberedList &list, const ListMatch &matches, bool *matched);

// The first free number: the number of the first key that reads "none".
int db_FirstFreeNumber(const NumberedList &list);

// Walks the whole list, deletes every key that matches and moves each later
// value down, so that the list stays without gaps; a moved value keeps its
// whole text. Keys before the first match are left alone. 0 when the list has
// been walked, -9 when a write failed (what was rewritten so far stays).
// *removed (may be null) receives the number of keys deleted.
int db_RemoveFromList(const NumberedList &list, const ListMatch &matches, int *removed);
