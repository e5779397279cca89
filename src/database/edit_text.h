// Checks on the texts that the editing functions write into a database, so
// that every written value reads back as it was written.
#pragma once

#include <cstddef>

// True when the text holds a line feed or a carriage return (it would split
// its line in the file). A null text holds none.
bool db_HasLineBreak(const char *text);

// True when the text can name a new section: not blank, no line break, no "]"
// (the header line ends at the first "]").
bool db_IsSectionName(const char *name);

// True when a value reads back unchanged at its ends: no white space at either
// end and no pair of enclosing quotes (the reader removes both).
bool db_KeepsItsEnds(const char *text);

// True when an antenna name can stand in a group entry and be read back as the
// same name: not empty, no line break, no "," and it keeps its ends.
bool db_IsEntryName(const char *name);

// Copies at most `width` characters of a fixed-width record field that may
// lack its terminator into `out` (room for width + 1 bytes).
void db_CopyField(char *out, const char *field, size_t width);
