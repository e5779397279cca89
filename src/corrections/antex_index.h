// The antenna index of an ANTEX calibration file: the first load from a file
// reads it through once and notes what the scan from its start would meet
// while it looks for an antenna (how the header ends for absolute and for
// relative calibrations, then every TYPE / SERIAL NO line with its lookup name
// and the start of its entry, and every line that would end the search).
// Later loads from the same, unchanged file go straight to their entry, in
// the file's bytes that the index keeps (files of up to 256 MB, all of them
// together; a larger one is read from the disk). The index is kept with the
// file's identity (device, inode, size, modification time) and read afresh
// when that changes.
#pragma once

#include <cstdio>
#include <memory>

#include "corrections/calibration_set.h"
#include "gnssant.h"

// The ANTEX scan of `file` (opened from `path`) for `antenna`, as
// corr_ScanAntexCalibration does it from the start of the file, with the same
// results (ANTEX_SCAN_LOADED, _NOT_FOUND, _FAILED) and the same table, but
// through the file's index, built first when there is none or the file has
// changed. Without a usable index (no identity for the path, an open file that
// is no longer the one at the path, no memory for it) the whole file is
// scanned. `*blocks` (when given) receives the set of every frequency block as
// corr_ScanAntexCalibration gives it. Exceptions from the records are passed
// on, the record then cleared.
int corr_LoadAntexCalibration(FILE *file, const char *path, AntPhaseTable *table,
                              const char *antenna, bool absolute,
                              CorrCalibration **blocks = nullptr);

// The same load from the bytes that the index of the file at `path` keeps,
// without opening the file: when there is such an index, the file at the path
// still has the identity it was built with, and the entry loads, the result is
// ANTEX_SCAN_LOADED with the table and the set as corr_LoadAntexCalibration
// gives them. Otherwise -1 with the table cleared and no set: the caller then
// opens the file and loads it as usual. Exceptions from the records are passed
// on, the record then cleared.
int corr_LoadKeptAntexCalibration(const char *path, AntPhaseTable *table, const char *antenna,
                                  bool absolute, CorrCalibration **blocks);

struct CorrSatelliteIndex;

// The index of the satellite entries of the ANTEX file at `path` (as the
// platform opens it), kept with the file's antenna index and its identity:
// built by the first call for the file as it is, and released with it. Null
// when the file cannot be opened. Without a usable antenna index (no
// identity, no memory for it) the satellites are indexed into `scratch` for
// this call alone. Exceptions from the records are passed on.
CorrSatelliteIndex *corr_SatelliteIndexOf(const char *path,
                                          std::unique_ptr<CorrSatelliteIndex> &scratch);

// Forgets every index (the library uninitialises, or its indexes and phase
// table cache are built again).
void corr_DropAntexIndexes();

// The number of files indexed, for tests.
int corr_AntexIndexCount();
