// Character and line reading of calibration files, in text mode: a carriage
// return directly before a line feed is dropped, a lone carriage return stays.
#pragma once

#include <cstddef>
#include <cstdio>

// The next character, or EOF.
int ReadCalibrationChar(FILE *file);

// Reads the next piece of a line into `buffer`, as a line reader with room for
// capacity - 1 characters does: it stops after a line feed, which is consumed
// and not stored, or when capacity - 1 characters (the line feed counted) have
// been taken, so a longer line comes back as several pieces. The piece is always
// terminated. Returns the number of characters stored, or -1 at the end of the
// file with nothing read.
int ReadCalibrationLine(FILE *file, char *buffer, size_t capacity);
