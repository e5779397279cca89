// Measurement methods: reading an antenna's MeasMethod%d values, their text
// form, and the reduction of a measured antenna height to the vertical height of
// the point a method refers to (and back).
#pragma once

#include <cstddef>
#include <cstdint>

#include "gnssant.h"

enum {
    METHOD_VALUE_SIZE = 160,          // buffer that reads a method value (159 characters)
    METHOD_DESCRIPTION_LENGTH = 80,   // longer descriptions are cut
};

// All lengths 0.0 and the whole description zeroed.
void meth_Clear(AntMethod *method);

// Parses "radius,vertical,slant,description". Each length is stored as soon as
// its comma is found. 0; -6 when a comma is missing or nothing follows the third
// comma. The description loses white space at both ends and one pair of
// enclosing quotes, and is cut to 80 characters.
int meth_Parse(const char *value, AntMethod *method);

// The written form "%.5f,%.5f,%.5f,\"%s\"". 0, or -1 when it does not fit
// `size` (out is then empty).
int meth_Format(const AntMethod *method, char *out, size_t size);

// Reads method `number` of the antenna (clears the record first, makes the
// antenna's database current). Number -1 gives the cleared record. 0; -5 no
// section; -6 undefined or malformed. Expects non-null arguments and an
// initialised library.
int meth_GetAntennaMethod(const char *antenna, int16_t number, AntMethod *method);

// The same read for an antenna whose database is already current and whose
// section is known to exist there. 0 or -6.
int meth_ReadKnownAntenna(const char *antenna, int16_t number, AntMethod *method);

// How many of the methods 0, 1, 2, ... (at most `limit`, up to 10) the antenna
// defines in a row, each well-formed, as reading them one by one up to the
// first -6 would find; for an antenna whose database is current and whose
// section exists. Read one number at a time.
int meth_CountLeadingMethods(const char *antenna, int limit);

// Height reduction with a method record. When `rejectNegative` is set (the
// reductions by antenna), a negative measured height of a non-vertical method
// gives -7. A slant distance shorter than the radius gives -7. On -7 the result
// is the measured height.
int meth_Reduce(double measured, const AntMethod &method, bool rejectNegative,
                double *result);
// The inverse reduction; never fails.
void meth_Unreduce(double corrected, const AntMethod &method, double *result);

// Reduction by antenna name after the checks: reads the method (its failure is
// returned, the result untouched) and reduces.
int meth_CorrectByName(double measured, double *corrected, const char *antenna,
                       int16_t number);
