// The satellite file of the active phase-correction set: key SatelliteFile of
// the section named by the set's model ("[IFE]"), the custom database's
// before the main one's, as its Description is read.
#pragma once

#include <cstddef>

// The key's name.
constexpr const char kSatelliteFileKey[] = "SatelliteFile";

// The file name the key holds (up to size-1 characters), and the database
// (0 main, 1 custom) that holds it. 0; ANT_E_ABSENT when no set is active or
// no database names a file for it (a missing key, blank or "none").
int db_SatelliteFileName(char *name, size_t size, int *database);

// The path of the active set's satellite file: the name as the suite's
// calibration folder resolves it where a file is there, else in the folder
// of the database that names it. 0; ANT_E_ABSENT as above; ANT_E_CALIBRATION
// when the path does not fit.
int db_SatelliteFilePath(char *path, size_t size);

// ANT_E_ARGUMENT for a name with a line break or longer than 259 characters,
// else 0.
int db_CheckSatelliteFileName(const char *name);

// Writes the key into the current database for the active set's model; an
// empty (or blank) name deletes it. 0; ANT_E_ABSENT when no set is active;
// ANT_E_WRITE when the file cannot be written.
int db_SetSatelliteFile(const char *name);
