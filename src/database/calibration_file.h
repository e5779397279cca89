// Finding and opening an antenna's calibration file.
#pragma once

#include <cstdio>

// Opens the calibration file `name` in text mode with `mode`: first where the
// suite's calibration folder resolves it, else in the folder of the current
// database. Null when an argument is null (traced), when the file cannot be
// opened, or when the folder and the name do not fit a path of 259 characters.
FILE *OpenCalibrationFile(const char *name, const char *mode);

// The path OpenCalibrationFile would open, into `path` (size bytes). 0, or -1
// when it does not fit (path is then empty).
int db_ResolveCalibrationPath(const char *name, char *path, size_t size);
