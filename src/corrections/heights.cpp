// Antenna height reduction.
#include "corrections/heights.h"

#include <cmath>

#include "database/lookups.h"
#include "database/methods.h"
#include "state/library.h"

namespace {

bool IsVertical(const AntMethod &method) {
    return method.slantOffset == 0.0 && method.radius == 0.0;
}

// Each step is rounded to a double before it is tested: a 32-bit x87 build
// keeps intermediate values wider, where a square that overflows a double
// would still be finite, and the platforms would disagree.
double Stored(double value) {
    volatile double stored = value;
    return stored;
}

// A length whose square a double holds: up to the square root of the largest
// double (a NaN is passed on, and found at the end).
bool SquareFits(double length) { return !(std::fabs(length) > 1.3407807929942596e154); }

}  // namespace

int corr_ReduceHeight(double measured, const AntMethod &method, bool rejectNegative,
                      double *result) {
    const double r = method.radius, v = method.verticalOffset, s = method.slantOffset;
    double reduced;
    if (IsVertical(method)) {
        reduced = Stored(measured + v);
    } else {
        const double slant = Stored(measured + s);
        // A slant is measured from the mark to the point: below zero it is no
        // slant, and the inverse would give another height back.
        if ((rejectNegative && measured < 0.0) || slant < 0.0) {
            *result = measured;
            return ANT_E_HEIGHT;
        }
        if (!SquareFits(slant) || !SquareFits(r)) {
            *result = measured;
            return ANT_E_HEIGHT;
        }
        const double q = Stored(slant * slant - r * r);
        if (q < 0.0) {
            *result = measured;
            return ANT_E_HEIGHT;
        }
        reduced = Stored(std::sqrt(q) + v);
    }
    // An overflow, or a length that is not a number, reduces to nothing.
    if (!std::isfinite(reduced)) {
        *result = measured;
        return ANT_E_HEIGHT;
    }
    *result = reduced;
    return 0;
}

int corr_UnreduceHeight(double corrected, const AntMethod &method, double *result) {
    const double r = method.radius, v = method.verticalOffset, s = method.slantOffset;
    double measured;
    if (IsVertical(method)) {
        measured = Stored(corrected - v);
    } else {
        const double above = Stored(corrected - v);
        // A slant method reduces to the vertical offset at the least: a height
        // below it comes from no measured slant.
        if (above < 0.0 || !SquareFits(above) || !SquareFits(r)) {
            *result = corrected;
            return ANT_E_HEIGHT;
        }
        measured = Stored(std::sqrt(Stored(above * above + r * r)) - s);
    }
    if (!std::isfinite(measured)) {
        *result = corrected;
        return ANT_E_HEIGHT;
    }
    *result = measured;
    return 0;
}

int corr_CorrectHeightByName(double measured, double *corrected, const char *antenna,
                             int16_t number) {
    AntMethod method;
    int status = db_GetAntennaMethod(antenna, number, &method);
    if (status != 0) return status;
    return corr_ReduceHeight(measured, method, true, corrected);
}

int corr_CorrectHeightByType(double measured, double *corrected, int16_t type, int16_t number) {
    char name[LIB_NAME_SIZE];
    if (db_NameByType(type, name) != 0) {
        *corrected = measured;
        return ANT_E_NO_ANTENNA;
    }
    return corr_CorrectHeightByName(measured, corrected, name, number);
}

int corr_CorrectHeightByCode(double measured, double *corrected, const char *code, int16_t number) {
    char name[LIB_NAME_SIZE];
    if (db_NameByCode(code, name) != 0) {
        *corrected = measured;
        return ANT_E_NO_ANTENNA;
    }
    return corr_CorrectHeightByName(measured, corrected, name, number);
}
