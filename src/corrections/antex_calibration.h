// Loading an antenna's calibration from an ANTEX file: the scan that finds the
// entry of the requested database antenna and fills an AntPhaseTable from its
// L1 and L2 frequency blocks, and the reduction of the loaded up offsets by the
// vertical offset of the antenna's RINEX measurement method.
#pragma once

#include <cstddef>
#include <cstdio>

#include "gnssant.h"

enum AntexScanResult {
    ANTEX_SCAN_LOADED = 0,         // the table was filled
    ANTEX_SCAN_NOT_FOUND = 2,      // the PCV type matched but the antenna was not found
    ANTEX_SCAN_FAILED = 3,         // any other failure
};

// Scans the whole file (it is set to its start first) for the entry of
// `antenna`, taking it only when the file's calibrations are absolute
// (`absolute` set) or relative (clear). The record is cleared first; on any
// result but ANTEX_SCAN_LOADED it is left cleared with no grid allocated. An
// exception from the records (a lack of memory) also leaves it so, and is
// passed on.
int ScanAntexCalibration(FILE *file, AntPhaseTable *table, const char *antenna, bool absolute);

// The name under which an ANTEX entry is looked up in the RINEX-name index: the
// antenna type with a "NONE" radome and underscores reaching into the radome
// columns blanked out, trimmed, followed by the trimmed serial number.
void BuildAntexLookupName(const char *antennaType, const char *serialNo, char *out,
                          size_t size);

// Lowers both up offsets by the vertical offset of the antenna's RINEX method,
// in millimetres. 0, or -1 when the antenna has no readable RINEX method.
int ReduceByRinexMethod(AntPhaseTable *table, const char *antenna);
