// Antenna and group attributes: reading a value of an antenna's or a group's
// section by attribute number (the numbers are the ANT_ATTR_* constants of
// gnssant.h). These functions are the bodies of the exported readers without
// the argument and state checks; the rest of the library reads antenna keys
// through them.
#pragma once

#include <cstddef>
#include <cstdint>

// Reads antenna attribute `attribute` into `value` (a text buffer of the width
// the attribute has, an int16_t or an int32_t). Makes the antenna's database
// current first (it stays current afterwards). Status: 0; -2 attribute number
// out of range; -3 value missing where the attribute says so; -5 the antenna has
// no section in its database. Expects non-null arguments and an initialised
// library (state 1 or 2).
int db_GetAntennaAttribute(const char *antenna, uint32_t attribute, void *value);

// The same read for an antenna whose database is already current and whose
// section is known to exist there (an attribute of it has just been read):
// neither is looked up again. Status as above, without -5.
int db_ReadKnownAntenna(const char *antenna, uint32_t attribute, void *value);

// Releases what the RINEX-name cursor of attributes 13 and 14 holds (the
// library is unloaded); the next start makes it again.
void db_ReleaseAttributeCursors();

// Reads group attribute 0 (Name, text 40) or 1 (ReadOnly, int16_t). In state 2
// the group's database is made current first. 0; -2 unknown number; -4 the
// group has no section. Expects non-null arguments and an initialised library.
int db_GetGroupAttribute(const char *group, uint32_t attribute, void *value);

// The database key behind an attribute that is stored under a fixed key name
// ("Name", "Manufacturer", ..., "AddDate"), or null for attributes that are
// derived or named by the active set (0, 8, 13 to 19, 21, 22).
const char *db_AttributeKey(uint32_t attribute);

// A numeric value as read with 11 characters: blank or exactly "none" gives -3
// (*number unchanged), otherwise the low 16 bits of its atoi conversion and 0.
int db_ParseNumber(const char *text, int16_t *number);

// Reads a numeric key (DCID, Type, RINEXMethod, Freq, the capability flags) of
// `section` in the current database. A missing key, a blank value or exactly
// "none" gives -3 and leaves *number unchanged; otherwise *number is the low 16
// bits of the value's atoi conversion and the result is 0.
int db_ReadNumericKey(const char *section, const char *key, int16_t *number);

// prof_GetString that always leaves a defined text: the default is placed in
// `out` first, so a read the Profile store cannot serve (a load that ran out
// of memory) reads as the missing key. Returns the length delivered.
int db_GetString(const char *section, const char *key, const char *defaultText, char *out, int size,
                 const char *file);

// True when the current database has a section named `name`.
bool db_SectionInCurrent(const char *name);

// A numbered key name: `prefix` followed by `number` in decimal ("Ant12",
// "MeasMethod-1"), cut to size-1 characters.
void db_NumberedKey(char *out, size_t size, const char *prefix, int32_t number);

// The C library's atoi, made total: leading white space, an optional sign and
// decimal digits up to the first other character; digits beyond 32 bits wrap
// instead of overflowing. 0 when there are no digits.
int32_t db_AtoI(const char *text);
