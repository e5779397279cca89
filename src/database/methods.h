// Measurement methods: reading an antenna's MeasMethod%d values and their text
// form.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gnssant.h"

enum {
    METHOD_VALUE_SIZE = 160,         // buffer that reads a method value (159 characters)
    METHOD_DESCRIPTION_LENGTH = 80,  // longer descriptions are cut
};

// All lengths 0.0 and the whole description zeroed.
void db_ClearMethod(AntMethod *method);

// Parses "radius,vertical,slant,description". Each length is stored as soon as
// its comma is found. 0; -6 when a comma is missing or nothing follows the third
// comma. The description loses white space at both ends and one pair of
// enclosing quotes, and is cut to 80 characters.
int db_ParseMethod(const char *value, AntMethod *method);

// The written form "%.5f,%.5f,%.5f,\"%s\"". 0, or -1 when it does not fit
// `size` (out is then empty).
int db_FormatMethod(const AntMethod *method, char *out, size_t size);

// Reads method `number` of the antenna (clears the record first, makes the
// antenna's database current). Number -1 gives the cleared record. 0; -5 no
// section; -6 undefined or malformed. Expects non-null arguments and an
// initialised library.
int db_GetAntennaMethod(const char *antenna, int16_t number, AntMethod *method);

// The same read for an antenna whose database is already current and whose
// section is known to exist there. 0 or -6.
int db_ReadKnownMethod(const char *antenna, int16_t number, AntMethod *method);

// How many of the methods 0, 1, 2, ... (at most `limit`, up to 10) the antenna
// defines in a row, each well-formed, as reading them one by one up to the
// first -6 would find; for an antenna whose database is current and whose
// section exists. Read one number at a time.
int db_CountLeadingMethods(const char *antenna, int limit);
