// Loading an antenna's calibration from an ANTEX file: the scan that finds the
// entry of the requested database antenna and fills an AntPhaseTable from its
// L1 and L2 frequency blocks, and the reduction of the loaded up offsets by the
// vertical offset of the antenna's RINEX measurement method.
#pragma once

#include <cstddef>
#include <cstdio>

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

enum AntexScanResult {
    ANTEX_SCAN_LOADED = 0,     // the table was filled
    ANTEX_SCAN_NOT_FOUND = 2,  // the PCV type matched but the antenna was not found
    ANTEX_SCAN_FAILED = 3,     // any other failure
};

// Scans the whole file (it is set to its start first) for the entry of
// `antenna`, taking it only when the file's calibrations are absolute
// (`absolute` set) or relative (clear). Of the entry's frequency blocks the
// first one numbered 1 gives L1 and the first one numbered 2 gives L2,
// whatever their systems; RMS blocks are passed over whole. The record is cleared first; on any
// result but ANTEX_SCAN_LOADED it is left cleared with no grid allocated. An
// exception from the records (a lack of memory) also leaves it so, and is
// passed on.
int corr_ScanAntexCalibration(FILE *file, AntPhaseTable *table, const char *antenna, bool absolute);

// The scan of one entry that an index of the file found: reads from byte
// `offset` (the start of the entry, or of its TYPE / SERIAL NO line), at first
// only the `expected` bytes of the entry (0: no guess), with the file's PCV
// type taken as accepted, that is as the scan from the start reads
// on from there while it looks for the antenna. `foundAt` receives the byte
// position of the TYPE / SERIAL NO line whose entry was taken, or ~0 when none
// was. The record is cleared first; results and exceptions as above.
int corr_ScanAntexEntry(FILE *file, unsigned long long offset, size_t expected,
                        AntPhaseTable *table, const char *antenna, bool absolute,
                        unsigned long long *foundAt);

// Lowers both up offsets by the vertical offset of the antenna's RINEX method,
// in millimetres. 0, or -1 when the antenna has no readable RINEX method.
int corr_ReduceByRinexMethod(AntPhaseTable *table, const char *antenna);
