// Loading an antenna's calibration on demand: from the phase table cache, or
// from the file that the active phase-correction set names for the antenna,
// read as an ANTEX file or else as a phase table file, then cached.
#pragma once

#include "gnssant.h"

// Body of ant_ReadPhaseTable after the argument and state checks. 0 with the
// record filled (its grids belong to the cache); -5 no section for the antenna;
// -3 no file named under the active set (record cleared); -8 the file cannot be
// opened (record untouched), cannot be loaded, no set carries the active name,
// or the table cannot be cached (record cleared).
int LoadPhaseTable(const char *antenna, AntPhaseTable *table);

// Makes the first set with exactly this model the active set and empties the
// cache. 0; -3 no such model; -1 the cache cannot be recreated.
int SelectPhaseModel(const char *model);
