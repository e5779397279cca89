// Loading an antenna's calibration on demand: from the phase table cache, or
// from the file that the active phase-correction set names for the antenna,
// read as an ANTEX file or else as a phase table file, then cached.
#pragma once

#include <cstdint>

#include "gnssant.h"
#include "state/phase_cache.h"

// Body of ant_ReadPhaseTable after the argument and state checks. 0 with the
// record filled (its grids belong to the cache); -5 no section for the antenna;
// -3 no file named under the active set (record cleared); -8 the file cannot be
// opened (record untouched), cannot be loaded, no set carries the active name,
// or the table cannot be cached (record cleared).
int corr_LoadPhaseTable(const char *antenna, AntPhaseTable *table);

// The same load, giving the cache entry (the table and the set of every
// frequency, a CorrCalibration) in `*cached`, valid as the grids are. On
// failure `*cached` is null and `table` is as corr_LoadPhaseTable leaves it
// (cleared, or untouched where that says so).
int corr_LoadCalibration(const char *antenna, AntPhaseTable *table, const PhaseCacheEntry **cached);

// Makes the first set with exactly this model the active set and empties the
// cache. 0; -3 no such model; -1 the cache cannot be recreated.
int corr_SelectPhaseModel(const char *model);

// ant_CheckAntennaPhaseTable's body: the load's status, and ANT_E_CALIBRATION
// also for a calibration of offsets only (no grid). By type code:
// ANT_E_NO_ANTENNA when unknown.
int corr_CheckPhaseTable(const char *antenna);
int corr_CheckPhaseTableByType(int16_t type);

// The status of loading the antenna's calibration (the table stays cached);
// the antenna found by name, type code, CharCode or RINEX name
// (ANT_E_NO_ANTENNA when unknown).
int corr_VerifyPhaseModel(const char *antenna);
int corr_VerifyPhaseModelByType(int16_t type);
int corr_VerifyPhaseModelByCode(const char *code);
int corr_VerifyPhaseModelByRinexName(const char *rinexName);
