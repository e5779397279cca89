// Reader of the library's own phase table files.
//
// A header of "key = value ; comment" lines gives the nominal offsets
// (L1NominalOffset, L2NominalOffset: north east up, millimetres), the grid
// shape (ElevationRange: lowest highest step; AzimuthStep) and ends with
// "AZ = 0". The data section follows in blocks, one per azimuth from 0 up to
// 360 - AzimuthStep, each introduced (after the first) by "AZ=<azimuth>" and
// holding the L1 values of all rows from the lowest elevation up, then the L2
// values. The 360-degree column is not in the file: it repeats azimuth 0.
#pragma once

#include <cstdio>

#include "gnssant.h"

// Reads the file (open in text mode, at its start) into `table`, which the
// caller hands over cleared. 0 when the table was filled. -1 for a null
// argument (traced), a malformed file, an invalid setting or a lack of memory;
// the grids are then released and the whole record cleared.
int corr_ReadPhaseTableFile(FILE *file, AntPhaseTable *table);
