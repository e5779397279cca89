// Writing one key of a database file, as every editing function does it.
#pragma once

// Writes `value` under `key` of `section` in `file` and saves the file; a null
// value deletes the key, a null key the whole section. 0, or -9 (traced) when
// the Profile store could not write or save.
int db_WriteKey(const char *section, const char *key, const char *value, const char *file);
