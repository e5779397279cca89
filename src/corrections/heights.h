// The reduction of a measured antenna height to the vertical height of the
// point a measurement method refers to, and back.
#pragma once

#include <cstdint>

#include "gnssant.h"

// Height reduction with a method record. When `rejectNegative` is set (the
// reductions by antenna), a negative measured height of a non-vertical method
// gives -7. A slant distance shorter than the radius gives -7, and so does a
// measured height plus slant offset below zero (its inverse would give another
// height back) and a result that is not a finite number. On -7 the result is
// the measured height.
int corr_ReduceHeight(double measured, const AntMethod &method, bool rejectNegative,
                      double *result);
// The inverse reduction: 0, or -7 (the result then the corrected height) when
// the result is not a finite number or, for a slant method, the corrected
// height lies below the vertical offset, which no measured slant reduces to.
int corr_UnreduceHeight(double corrected, const AntMethod &method, double *result);

// Reduction by antenna name after the checks: reads the method (its failure is
// returned, the result untouched) and reduces.
int corr_CorrectHeightByName(double measured, double *corrected, const char *antenna,
                             int16_t number);

// The reduction by an antenna found by type code or CharCode: ANT_E_NO_ANTENNA
// with *corrected = measured when it is unknown, else as by name.
int corr_CorrectHeightByType(double measured, double *corrected, int16_t type, int16_t number);
int corr_CorrectHeightByCode(double measured, double *corrected, const char *code, int16_t number);
