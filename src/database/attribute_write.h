// Writing antenna attributes by number (the ANT_ATTR_* numbers of gnssant.h)
// into the antenna's section of the current database, keeping the code index
// and the RINEX-name index in step with the file.
#pragma once

#include <cstdint>

// -2 when the value of a text attribute, as it would be written, holds a line
// break (it would not read back as written); 0 otherwise, also for numbers
// that are not text attributes. The value must not be null.
int db_CheckAttributeValue(uint32_t attribute, const void *value);

// The body of ant_SetAntennaAttribute after the argument and state checks.
// Status: 0; -1 an index insertion ran out of memory; -2 attribute out of range
// or not writable, Freq other than 1 and 2; -5 no section in the current
// database; -6 RINEXMethod names no readable method; -8 the calibration file
// written cannot be opened; -9 the database could not be written; -10 the
// name, DCID and Type cannot be changed; -11 code or RINEX name of another antenna.
int db_SetAntennaAttribute(const char *antenna, uint32_t attribute, const void *value);
