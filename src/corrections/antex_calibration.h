// Loading an antenna's calibration from an ANTEX file: the scan that finds the
// entry of the requested database antenna and reads every frequency block of
// it, filling an AntPhaseTable from the blocks the L1/L2 interface takes and a
// set of every block; and the reduction of the loaded up offsets by the
// vertical offset of the antenna's RINEX measurement method.
#pragma once

#include <cstddef>
#include <cstdio>

#include "corrections/calibration_set.h"
#include "gnssant.h"

// Lines are read with room for 1023 characters; a longer line is taken as
// several lines.
enum { ANTEX_LINE_SIZE = 1024 };

// Labels that the scan looks for while it searches for the antenna, and the
// start of an entry.
constexpr const char kAntexAntennaLabel[] = "TYPE / SERIAL NO    ";
constexpr const char kAntexPcvTypeLabel[] = "PCV TYPE / REFANT   ";
constexpr const char kAntexEntryLabel[] = "START OF ANTENNA    ";

// Whether columns 61-80 of a line of `length` characters, blank-padded to 80
// columns, hold the 20-character `label`.
bool corr_AntexLineHasLabel(const char *line, int length, const char *label);

// Whether the scan acts on a line of this identified type (tAtxRecordId);
// every other line is passed over in every state.
bool corr_AntexScanActsOn(int type);

enum AntexScanResult {
    ANTEX_SCAN_LOADED = 0,     // the table was filled
    ANTEX_SCAN_NOT_FOUND = 2,  // the PCV type matched but the antenna was not found
    ANTEX_SCAN_FAILED = 3,     // any other failure
};

// Scans the whole file (it is set to its start first) for the entry of
// `antenna`, taking it only when the file's calibrations are absolute
// (`absolute` set) or relative (clear), and reads the entry's frequency blocks
// up to its END OF ANTENNA; RMS blocks are passed over whole.
//
// The entry loads when the first block numbered 1 and (with a frequency count
// declared) the first numbered 2 read, whatever their systems; also, at END OF
// ANTENNA, when the first block numbered 1 read and no block is numbered 2 (a
// single-frequency calibration, without L2). Those two blocks must read; any
// other block that does not is left out, and once they have read, a line that
// would end the scan keeps what was read so far. L1 is the G01 block and L2 the
// G02 block where the entry has them, else the first block numbered 1 (2);
// hasL2 says whether there is one.
//
// On ANTEX_SCAN_LOADED `*blocks` (when given) receives the set of every block
// read, which shares the table's grids; without `blocks` the set is released
// and the table keeps its own. The record is cleared first; on any other
// result it is left cleared with no grid allocated and `*blocks` is null. An
// exception from the records (a lack of memory) also leaves it so, and is
// passed on.
int corr_ScanAntexCalibration(FILE *file, AntPhaseTable *table, const char *antenna, bool absolute,
                              CorrCalibration **blocks = nullptr);

// The scan of one entry that an index of the file found: reads from byte
// `offset` (the start of the entry, or of its TYPE / SERIAL NO line) of the
// file, or of its `size` bytes held at `bytes` when they are given, with the
// file's PCV type taken as accepted, that is as the scan from the start reads
// on from there while it looks for the antenna. Reading the file, at first
// only the `expected` bytes of the entry are read (0: no guess). `foundAt`
// receives the byte position of the TYPE / SERIAL NO line whose entry was
// taken, or ~0 when none was. Results, record and set as above.
int corr_ScanAntexEntry(FILE *file, const char *bytes, size_t size, unsigned long long offset,
                        size_t expected, AntPhaseTable *table, CorrCalibration **blocks,
                        const char *antenna, bool absolute, unsigned long long *foundAt);

// Lowers both up offsets by the vertical offset of the antenna's RINEX method,
// in millimetres, and the up offset of every block of `blocks` (when given).
// 0, or -1 when the antenna has no readable RINEX method.
int corr_ReduceByRinexMethod(AntPhaseTable *table, const char *antenna,
                             CorrCalibration *blocks = nullptr);
