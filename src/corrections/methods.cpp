// Measurement methods and antenna height reduction.
#include "corrections/methods.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "database/attributes.h"
#include "database/lookups.h"
#include "frame/api_guard.h"
#include "frame/library.h"
#include "profile/profile.h"
#include "util/text.h"

namespace {

bool IsVertical(const AntMethod &method) {
    return method.slantOffset == 0.0 && method.radius == 0.0;
}

// atof: leading blanks, then as much of the text as forms a number; 0.0 without one.
double ToDouble(const std::string &text) { return std::strtod(text.c_str(), nullptr); }

}  // namespace

void meth_Clear(AntMethod *method) {
    method->radius = 0.0;
    method->verticalOffset = 0.0;
    method->slantOffset = 0.0;
    std::memset(method->description, 0, sizeof method->description);
}

int meth_Parse(const char *value, AntMethod *method) {
    std::string text(value);
    double *lengths[3] = {&method->radius, &method->verticalOffset, &method->slantOffset};
    size_t start = 0;
    for (double *length : lengths) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) return -6;
        *length = ToDouble(text.substr(start, comma - start));
        start = comma + 1;
    }
    std::string description = text.substr(start);
    if (description.empty()) return -6;
    std::vector<char> buffer(description.begin(), description.end());
    buffer.push_back('\0');
    ut_StripQuotes(ut_TrimLeading(ut_TrimTrailing(buffer.data())));
    ut_CopyText(method->description, sizeof method->description, buffer.data());
    return 0;
}

int meth_Format(const AntMethod *method, char *out, size_t size) {
    char description[METHOD_DESCRIPTION_LENGTH + 1];
    ut_CopyText(description, sizeof description, method->description);
    if (ut_Format(out, size, "%.5f,%.5f,%.5f,\"%s\"", method->radius, method->verticalOffset,
                  method->slantOffset, description) != 0) {
        if (size > 0) out[0] = '\0';
        return -1;
    }
    return 0;
}

int meth_GetAntennaMethod(const char *antenna, int16_t number, AntMethod *method) {
    meth_Clear(method);
    SelectAntennaDatabase(antenna);
    if (!db_SectionInCurrent(antenna)) return -5;
    if (number == -1) return 0;
    char key[24];
    ut_Format(key, sizeof key, "MeasMethod%d", static_cast<int>(number));
    char value[METHOD_VALUE_SIZE];
    db_GetString(antenna, key, "none", value, sizeof value, g_lib.currentDatabase);
    if (std::strcmp(value, "none") == 0) return -6;
    return meth_Parse(value, method);
}

int meth_Reduce(double measured, const AntMethod &method, bool rejectNegative,
                double *result) {
    const double r = method.radius, v = method.verticalOffset, s = method.slantOffset;
    if (IsVertical(method)) {
        *result = measured + v;
        return 0;
    }
    if (rejectNegative && measured < 0.0) {
        *result = measured;
        return -7;
    }
    const double q = (measured + s) * (measured + s) - r * r;
    if (q < 0.0) {
        *result = measured;
        return -7;
    }
    *result = std::sqrt(q) + v;
    return 0;
}

void meth_Unreduce(double corrected, const AntMethod &method, double *result) {
    const double r = method.radius, v = method.verticalOffset, s = method.slantOffset;
    if (IsVertical(method)) {
        *result = corrected - v;
        return;
    }
    *result = std::sqrt((corrected - v) * (corrected - v) + r * r) - s;
}

int meth_CorrectByName(double measured, double *corrected, const char *antenna,
                       int16_t number) {
    AntMethod method;
    int status = meth_GetAntennaMethod(antenna, number, &method);
    if (status != 0) return status;
    return meth_Reduce(measured, method, true, corrected);
}

extern "C" GNSSANT_API int ant_GetAntennaMethod(const char *antenna, int16_t number,
                                                AntMethod *method) {
    return ant_Guard(-1, [&]() -> int {
        ANT_CHECK_POINTER(antenna);
        ANT_CHECK_POINTER(method);
        meth_Clear(method);
        if (g_lib.state == LIB_NOT_INITIALISED) return -1;
        return meth_GetAntennaMethod(antenna, number, method);
    });
}

extern "C" GNSSANT_API int ant_CorrectAntHeightByName(double measured, double *corrected,
                                                      const char *antenna, int16_t method) {
    return ant_Guard(-1, [&]() -> int {
        ANT_CHECK_POINTER(corrected);
        ANT_CHECK_POINTER(antenna);
        if (g_lib.state == LIB_NOT_INITIALISED) return -1;
        return meth_CorrectByName(measured, corrected, antenna, method);
    });
}

extern "C" GNSSANT_API int ant_CorrectAntHeightByType(double measured, double *corrected,
                                                      int16_t type, int16_t method) {
    return ant_Guard(-1, [&]() -> int {
        ANT_CHECK_POINTER(corrected);
        if (g_lib.state == LIB_NOT_INITIALISED) return -1;
        char name[LIB_NAME_SIZE];
        if (db_NameByType(type, name) != 0) {
            *corrected = measured;
            return -5;
        }
        return meth_CorrectByName(measured, corrected, name, method);
    });
}

extern "C" GNSSANT_API int ant_CorrectAntHeightByCode(double measured, double *corrected,
                                                      const char *code, int16_t method) {
    return ant_Guard(-1, [&]() -> int {
        ANT_CHECK_POINTER(corrected);
        ANT_CHECK_POINTER(code);
        if (g_lib.state == LIB_NOT_INITIALISED) return -1;
        char name[LIB_NAME_SIZE];
        if (db_NameByCode(code, name) != 0) {
            *corrected = measured;
            return -5;
        }
        return meth_CorrectByName(measured, corrected, name, method);
    });
}

extern "C" GNSSANT_API int ant_Correct(double measured, double *corrected,
                                       const AntMethod *method) {
    return ant_Guard(-1, [&]() -> int {
        ANT_CHECK_POINTER(corrected);
        ANT_CHECK_POINTER(method);
        return meth_Reduce(measured, *method, false, corrected);
    });
}

extern "C" GNSSANT_API int ant_Uncorrect(double corrected, double *measured,
                                         const AntMethod *method) {
    return ant_Guard(-1, [&]() -> int {
        ANT_CHECK_POINTER(measured);
        ANT_CHECK_POINTER(method);
        meth_Unreduce(corrected, *method, measured);
        return 0;
    });
}
