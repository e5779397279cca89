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

}  // namespace

int corr_ReduceHeight(double measured, const AntMethod &method, bool rejectNegative,
                      double *result) {
    const double r = method.radius, v = method.verticalOffset, s = method.slantOffset;
    if (IsVertical(method)) {
        *result = measured + v;
        return 0;
    }
    if (rejectNegative && measured < 0.0) {
        *result = measured;
        return ANT_E_HEIGHT;
    }
    const double q = (measured + s) * (measured + s) - r * r;
    if (q < 0.0) {
        *result = measured;
        return ANT_E_HEIGHT;
    }
    *result = std::sqrt(q) + v;
    return 0;
}

void corr_UnreduceHeight(double corrected, const AntMethod &method, double *result) {
    const double r = method.radius, v = method.verticalOffset, s = method.slantOffset;
    if (IsVertical(method)) {
        *result = corrected - v;
        return;
    }
    *result = std::sqrt((corrected - v) * (corrected - v) + r * r) - s;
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
