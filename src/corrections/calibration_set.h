// Every frequency of one antenna's calibration: the frequency blocks of its
// ANTEX entry in file order (or the L1 and L2 of a phase table file, as G01
// and G02), each with its offsets and its grid. It is kept beside the
// AntPhaseTable of the L1/L2 interface, whose grids are those of two of its
// blocks: the grids of those two belong to the table, the others to the set.
#pragma once

#include <cstddef>
#include <cstdint>

#include "corrections/frequency_codes.h"
#include "corrections/phase_interpolation.h"
#include "gnssant.h"

struct CorrFrequencyBlock {
    char code[CORR_CODE_SIZE];  // the block's system letter and number ("G01")
    int32_t listed;             // the code's list position; -1 for a code off the list
    float offset[3];            // north, east, up; millimetres
    float *grid;                // rows x columns, millimetres; the table's shape
    double *metres;             // the grid in metres, made at its first use; the set's
};

struct CorrCalibration {
    CorrGridShape shape;  // of every block's grid
    int32_t l1;           // the blocks whose grids are the table's L1 and L2, -1 for none
    int32_t l2;
    int32_t count;
    CorrFrequencyBlock *blocks;  // count blocks, in the same heap block as the set
};

// A set of `count` cleared blocks (no grids, l1 and l2 -1), or null when the
// memory cannot be had.
CorrCalibration *corr_NewCalibration(int count);

// Releases the grids the set owns (all but those of l1 and l2), the grids in
// metres and the set. Nothing for null.
void corr_ReleaseCalibration(CorrCalibration *set);

// The set of a table read from a phase table file: its L1 as G01 and its L2
// (when it has one) as G02, sharing the table's grids. Null when the memory
// cannot be had.
CorrCalibration *corr_CalibrationOfTable(const AntPhaseTable &table);

// The block a signal names: the first block of the code, or the block the
// L1/L2 interface takes as L1 or L2; null when the set has none.
const CorrFrequencyBlock *corr_CalibrationBlock(const CorrCalibration &set,
                                                const CorrSignal &signal);

// The block's grid in metres (each value divided by 1000.0), made at the
// first call and kept with the set; null when the memory cannot be had.
const double *corr_BlockMetres(const CorrCalibration &set, const CorrFrequencyBlock &block);

// The variation of a block in metres for `count` directions, into `values`:
// as corr_InterpolateOnGrid gives it for each.
void corr_BlockVariations(const CorrCalibration &set, const CorrFrequencyBlock &block,
                          const double *elevations, const double *azimuths, int32_t count,
                          double *values);

// The carrier frequency of a block in hertz; 0.0 for a code off the list.
double corr_BlockCarrier(const CorrFrequencyBlock &block);

// Lowers the up offset of every block by `reduction` millimetres.
void corr_ReduceCalibration(CorrCalibration *set, float reduction);
