// Measurement methods and antenna height reduction.
#include "corrections/methods.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "database/attributes.h"
#include "database/lookups.h"
#include "frame/api_guard.h"
#include "frame/library.h"
#include "profile/profile.h"
#include "util/text.h"

namespace {

// Such a method must not go through the slant formula: with both lengths zero it would give the
// square root of the height squared, turning -0.1 into 0.1.
bool IsVertical(const AntMethod &method) {
    return method.slantOffset == 0.0 && method.radius == 0.0;
}

}  // namespace

// A cleared method counts as vertical with no offset, so reducing with it returns the measured
// height unchanged.
void meth_Clear(AntMethod *method) {
    method->radius = 0.0;
    method->verticalOffset = 0.0;
    method->slantOffset = 0.0;
    std::memset(method->description, 0, sizeof method->description);
}

// Reads radius, vertical offset, slant offset and description, in that order, as in
// 0.9,0.1,0,"Edge". The lengths go straight into `method`, so a failure can leave some of them
// set.
int meth_Parse(const char *value, AntMethod *method) {
    double *lengths[3] = {&method->radius, &method->verticalOffset, &method->slantOffset};
    const char *field = value;
    for (double *length : lengths) {
        const char *comma = std::strchr(field, ',');
        // Each of the three lengths must be followed by a comma. A field without a number is no
        // failure: it reads as 0.0.
        if (comma == nullptr) return -6;
        // atof of the field: the conversion stops at the comma at the latest.
        *length = std::strtod(field, nullptr);
        field = comma + 1;
    }
    // Something must follow the third comma, though an empty pair of quotes is enough. Later
    // commas belong to the description, since only the first three split the value.
    if (*field == '\0') return -6;
    char description[METHOD_VALUE_SIZE];
    ut_CopyText(description, sizeof description, field);
    ut_StripQuotes(ut_TrimLeading(ut_TrimTrailing(description)));
    ut_CopyText(method->description, sizeof method->description, description);
    return 0;
}

// Writes the fields in the order meth_Parse reads them. Lengths are rounded to five decimals, so
// 0.123456 is written as 0.12346 and a round trip does not keep finer digits.
int meth_Format(const AntMethod *method, char *out, size_t size) {
    char description[METHOD_DESCRIPTION_LENGTH + 1];
    ut_CopyText(description, sizeof description, method->description);
    if (ut_Format(out, size, "%.5f,%.5f,%.5f,\"%s\"", method->radius, method->verticalOffset,
                  method->slantOffset, description) != 0) {
        // A caller that ignores the status finds an empty text, not a cut-off record; with size 0
        // there is no byte to write.
        if (size > 0) out[0] = '\0';
        return -1;
    }
    return 0;
}

int meth_GetAntennaMethod(const char *antenna, int16_t number, AntMethod *method) {
    meth_Clear(method);
    // Must come first: the section test and the method read below both work on the database
    // selected here.
    SelectAntennaDatabase(antenna);
    if (!db_SectionInCurrent(antenna)) return -5;
    return meth_ReadKnownAntenna(antenna, number, method);
}

// Reads from the current database without selecting one or checking the antenna, so the caller
// must have done both. A missing method and a malformed one both give -6.
int meth_ReadKnownAntenna(const char *antenna, int16_t number, AntMethod *method) {
    meth_Clear(method);
    // Number -1 stands for no method: the cleared record is returned as a success, without a read.
    if (number == -1) return 0;
    char key[24];
    db_NumberedKey(key, sizeof key, "MeasMethod", number);
    char value[METHOD_VALUE_SIZE];
    // "none" is the default for a missing key, so a stored value of "none" also counts as missing.
    db_GetString(antenna, key, "none", value, sizeof value, g_lib.currentDatabase);
    if (std::strcmp(value, "none") == 0) return -6;
    return meth_Parse(value, method);
}

// Counts upwards from method 0 and stops at the first that cannot be read, so methods 0, 1 and 3
// give 2. At most numbers 0 to 9 are tried, and a limit of zero or less gives 0.
int meth_CountLeadingMethods(const char *antenna, int limit) {
    if (limit > 10) limit = 10;
    // One read per number, not a key enumeration: the Profile store runs one
    // enumeration at a time, and a caller may have one going (the RINEX-name
    // cursor of the attributes) across an entry step.
    AntMethod method;
    int count = 0;
    while (count < limit &&
           meth_ReadKnownAntenna(antenna, static_cast<int16_t>(count), &method) == 0)
        ++count;
    return count;
}

// For a slant method, the measured length plus slant offset is the hypotenuse and the radius the
// horizontal leg of a right triangle; the vertical leg plus the vertical offset is the result.
// With 1.5 measured, radius 0.9, vertical offset 0.1 and no slant offset: 2.25 - 0.81 = 1.44,
// whose root 1.2 gives 1.3.
int meth_Reduce(double measured, const AntMethod &method, bool rejectNegative,
                double *result) {
    const double r = method.radius, v = method.verticalOffset, s = method.slantOffset;
    if (IsVertical(method)) {
        *result = measured + v;
        return 0;
    }
    // Squaring drops the sign, so q cannot reveal a negative height. Vertical methods have
    // returned by now and accept one.
    if (rejectNegative && measured < 0.0) {
        *result = measured;
        return -7;
    }
    const double q = (measured + s) * (measured + s) - r * r;
    // The slant is shorter than the radius, so no triangle exists and the root would not be a
    // number: 0.5 with radius 0.9 gives 0.25 - 0.81 = -0.56.
    if (q < 0.0) {
        *result = measured;
        return -7;
    }
    *result = std::sqrt(q) + v;
    return 0;
}

// Solves the same triangle for the hypotenuse: 1.3 with radius 0.9 and vertical offset 0.1 gives
// the root of 1.44 + 0.81, which is 1.5. A sum of squares needs no test before the root.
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
    // A failed method read leaves *corrected untouched, whereas a refused height (-7) sets it to
    // the measured one.
    if (status != 0) return status;
    return meth_Reduce(measured, method, true, corrected);
}

extern "C" GNSSANT_API int ANT_CALL ant_GetAntennaMethod(const char *antenna, int16_t number,
                                                AntMethod *method) {
    return ant_Guard(-1, [&]() -> int {
        ANT_CHECK_POINTER(antenna);
        ANT_CHECK_POINTER(method);
        // Cleared before the state test, so the caller gets a zeroed record even when the library
        // is not initialised.
        meth_Clear(method);
        if (g_lib.state == LIB_NOT_INITIALISED) return -1;
        return meth_GetAntennaMethod(antenna, number, method);
    });
}

extern "C" GNSSANT_API int ANT_CALL ant_CorrectAntHeightByName(double measured, double *corrected,
                                                      const char *antenna, int16_t method) {
    return ant_Guard(-1, [&]() -> int {
        ANT_CHECK_POINTER(corrected);
        ANT_CHECK_POINTER(antenna);
        if (g_lib.state == LIB_NOT_INITIALISED) return -1;
        return meth_CorrectByName(measured, corrected, antenna, method);
    });
}

extern "C" GNSSANT_API int ANT_CALL ant_CorrectAntHeightByType(double measured, double *corrected,
                                                      int16_t type, int16_t method) {
    return ant_Guard(-1, [&]() -> int {
        ANT_CHECK_POINTER(corrected);
        if (g_lib.state == LIB_NOT_INITIALISED) return -1;
        char name[LIB_NAME_SIZE];
        // Unlike a missing method, an unknown type hands the measured height back along with -5.
        if (db_NameByType(type, name) != 0) {
            *corrected = measured;
            return -5;
        }
        return meth_CorrectByName(measured, corrected, name, method);
    });
}

extern "C" GNSSANT_API int ANT_CALL ant_CorrectAntHeightByCode(double measured, double *corrected,
                                                      const char *code, int16_t method) {
    return ant_Guard(-1, [&]() -> int {
        ANT_CHECK_POINTER(corrected);
        ANT_CHECK_POINTER(code);
        if (g_lib.state == LIB_NOT_INITIALISED) return -1;
        char name[LIB_NAME_SIZE];
        // The name found here leads into the same path as a call by name, which selects the
        // database and reads the method itself.
        if (db_NameByCode(code, name) != 0) {
            *corrected = measured;
            return -5;
        }
        return meth_CorrectByName(measured, corrected, name, method);
    });
}

// The caller supplies the method record, so no database is read and the library need not be
// initialised. A negative height is not refused for its sign here.
extern "C" GNSSANT_API int ANT_CALL ant_Correct(double measured, double *corrected,
                                       const AntMethod *method) {
    return ant_Guard(-1, [&]() -> int {
        ANT_CHECK_POINTER(corrected);
        ANT_CHECK_POINTER(method);
        return meth_Reduce(measured, *method, false, corrected);
    });
}

// Works from the caller's record alone, like ant_Correct, and needs no initialised library.
extern "C" GNSSANT_API int ANT_CALL ant_Uncorrect(double corrected, double *measured,
                                         const AntMethod *method) {
    return ant_Guard(-1, [&]() -> int {
        ANT_CHECK_POINTER(measured);
        ANT_CHECK_POINTER(method);
        meth_Unreduce(corrected, *method, measured);
        return 0;
    });
}
