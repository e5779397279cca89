// Information about the database files: version, language and comment, paths,
// the phase-correction sets, and whether the current database can be written.
#pragma once

#include <cstddef>
#include <cstdint>

// Body of ant_GetFileAttribute after the checks: 0, -2 number above 11, -3 value
// not available (custom database not in use, no further set, no active model).
int db_GetFileAttribute(uint32_t attribute, void *value);

// The model of the active set: the first set whose name equals the active set
// name (with case), cut to size-1 characters. 0, or -3 when no set has that name.
int db_ActiveSetModel(char *model, size_t size);

// 1 when the current database file cannot be written (or does not exist), else 0.
int db_CurrentDatabaseReadOnly();
