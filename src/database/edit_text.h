// Checks on the texts that the editing functions write into a database, so
// that every written value reads back as it was written.
#pragma once

#include <cstddef>

// 1 when the text holds a line feed or a carriage return (it would split its
// line in the file), else 0. A null text holds none.
int edit_HasLineBreak(const char *text);

// 1 when the text can name a new section: not blank, no line break, no "]"
// (the header line ends at the first "]"), else 0.
int edit_IsSectionName(const char *name);

// 1 when a value reads back unchanged at its ends: no white space at either
// end and no pair of enclosing quotes (the reader removes both), else 0.
int edit_KeepsItsEnds(const char *text);

// 1 when an antenna name can stand in a group entry and be read back as the
// same name: not empty, no line break, no "," and it keeps its ends, else 0.
int edit_IsEntryName(const char *name);

// Copies at most `width` characters of a fixed-width record field that may
// lack its terminator into `out` (room for width + 1 bytes).
void edit_CopyField(char *out, const char *field, size_t width);
