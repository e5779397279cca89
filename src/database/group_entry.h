// Group entries: the value of a group's Ant%d key, an antenna name followed by
// optional comma-separated method numbers and a last "default=N" item.
#pragma once

#include <cstddef>

#include "gnssant.h"

enum {
    GROUP_ENTRY_SIZE = 160,    // buffer that reads an entry (159 characters)
    GROUP_ENTRY_METHODS = 10,  // method slots of an entry
};

// Empty names, type 0, default method -1 and all method slots -1.
void db_ClearEntry(AntNextEntry *entry);

// The antenna name of an entry value: the text before the first comma, white
// space removed at both ends, then one pair of enclosing quotes removed; cut to
// size-1 characters.
void db_GroupEntryName(const char *value, char *name, size_t size);

// Parses an entry value into entry->name (cut to 40 characters) and, when the
// value has a comma, into the method slots (the first 10 numbers) and the
// default method (a last item "default=N", the word in any case right after the
// comma; "default" without "=" names no default). Slots and default not given by
// the value are left as they were (db_ClearEntry them first). Returns 1 when the
// value had a method list (a comma), else 0.
int db_ParseGroupEntry(const char *value, AntNextEntry *entry);

// The written form: the name, ",%d" for each slot up to the first negative one,
// then ",default=%d". 0, or -1 when it does not fit `size` (out is then empty).
int db_FormatGroupEntry(const AntNextEntry *entry, char *out, size_t size);
