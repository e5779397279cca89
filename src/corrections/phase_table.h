// One antenna's calibration in memory (AntPhaseTable of the public header): its
// grid layout and the release of its grids.
//
// Both grids hold rows x columns floats, in millimetres. Row i is the elevation
// elevationMin + i * elevationStep, so rows run from the lowest elevation up;
// column j is the azimuth j * azimuthStep, and the last column (360 degrees)
// repeats column 0. The value of row i, column j is element i * columns + j.
#pragma once

#include <cstddef>

#include "gnssant.h"

// All fields zero, both grid pointers null.
void corr_ClearPhaseTable(AntPhaseTable *table);

// Releases l1Grid and l2Grid where set and nulls both pointers; the other
// fields stay. A null table is traced and nothing else happens.
void corr_ReleasePhaseTableGrids(AntPhaseTable *table);

// The same, in the form the phase table cache registers as its release callback.
void corr_ReleasePhaseTableGridsCallback(void *table);

// Releases the grids and clears the whole record.
void corr_DiscardPhaseTable(AntPhaseTable *table);

// Grid size from the four 16-bit fields: rows = (max - min) / step + 1 (1 without
// a grid step), columns = 360 / azimuthStep + 1 when azimuthStep > 0, else 1.
int corr_PhaseTableRows(const AntPhaseTable &table);
int corr_PhaseTableColumns(const AntPhaseTable &table);

// A zero-filled grid of `count` floats from the library heap, or null when the
// memory cannot be had.
float *corr_AllocatePhaseGrid(size_t count);
