// Offsets, variations and line-of-sight corrections of any calibrated
// frequency, named by a frequency selector (frequency_codes.h), by antenna
// name, type code and CharCode: the bodies of the extension functions after
// their checks (pointers non-null, the selector read, the library ready).
//
// The line-of-sight correction of a frequency for a direction is -PCO . e +
// PCV in metres: PCO its offset (north, east, up), e the unit vector towards
// the direction as given (cos E cos A, cos E sin A, sin E), PCV its variation
// there. It is the value to add to the geometric range from the reference
// point to have the range to the frequency's phase centre.
//
// Every array form takes `count` directions (elevations[k], azimuths[k]) and
// writes `count` values, in one call; the array functions of any later kind of
// calibration have the same shape.
#pragma once

#include <cstdint>

#include "corrections/frequency_codes.h"
#include "gnssant.h"

// The antenna's calibrated frequencies: the codes of the list, in file order,
// blank-separated, into `codes` (room for `size` bytes; CORR_FREQUENCY_LIST_SIZE
// is enough), and their number. ANT_OK or the load's status (codes empty,
// count 0).
enum { CORR_FREQUENCY_LIST_SIZE = CORR_FREQUENCY_CODES * CORR_CODE_SIZE };
int corr_CalibratedFrequencies(const char *antenna, char *codes, int size, int32_t *count);

// The carrier of a code of the list in hertz: ANT_OK, or ANT_E_ARGUMENT for any
// other text (L1, L2 and combinations included).
int corr_CarrierOfCode(const char *code, double *hertz);

// An antenna as a function names it: by name, type code or CharCode.
struct CorrAntenna {
    enum Kind { Name, Type, Code };
    Kind kind;
    const char *text;  // the name or the CharCode
    int16_t type;

    static CorrAntenna Named(const char *name) { return {Name, name, 0}; }
    static CorrAntenna Typed(int16_t type) { return {Type, nullptr, type}; }
    static CorrAntenna Coded(const char *code) { return {Code, code, 0}; }
};

// The offset north, east, up in metres of the selected frequency. ANT_OK;
// ANT_E_NO_ANTENNA for a type or code that is not in its index; ANT_E_ABSENT
// when the antenna has no block for a selected signal; ANT_E_ARGUMENT for a
// combination of two signals of one carrier, or one whose carrier is not
// known; the load's status. neu is left at 0.0 on failure.
int corr_FrequencyOffset(double *neu, const CorrAntenna &antenna,
                         const CorrFrequencySelector &selector);

// The block of one signal (a code, L1 or L2; a combination gives
// ANT_E_ARGUMENT) of the antenna's calibration into `table`, cleared first.
// ANT_OK; ANT_E_ABSENT when the calibration has no such block; the load's
// status.
int corr_FrequencyTable(const char *antenna, const CorrFrequencySelector &selector,
                        AntFrequencyTable *table);

// What a direction-dependent extension gives.
enum class CorrQuantity { Variation, LineOfSight };

// The variation or line-of-sight correction in metres of the selected
// frequency for `count` directions. ANT_OK; as the offset otherwise, and
// ANT_E_ARGUMENT for a direction that is not a finite number. Every value is
// 0.0 on failure.
int corr_FrequencyValues(CorrQuantity quantity, double *values, const double *elevations,
                         const double *azimuths, int32_t count, const CorrAntenna &antenna,
                         const CorrFrequencySelector &selector);
