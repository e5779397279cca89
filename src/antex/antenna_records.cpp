#include "antex/antenna_records.h"

#include <cmath>
#include <cstring>

#include "antex/field_io.h"
#include "antex/number_format.h"

using atxio::tColumns;
using atxio::tScanner;

namespace {

// A value in whole tenths of a degree, truncated toward zero. Kept in double
// precision, so that large or non-finite values need no integer conversion.
// A value read in single precision lies a little off the decimal it was
// written as (3.6 reads as 3.5999999, 0.7 as 0.6999999); truncated, it
// would lose a tenth. A product within a thousandth of a whole number of
// tenths is taken as that number.
double Tenths(double degrees) {
    const double tenths = degrees * 10.0;
    const double nearest = std::round(tenths);
    if (std::fabs(tenths - nearest) < 1e-3) return nearest;
    return std::trunc(tenths);
}

// Whether `value` is a whole multiple of `step` (both in tenths); false for
// non-finite values and for a zero step.
bool IsMultiple(double value, double step) {
    if (!std::isfinite(value) || !std::isfinite(step) || step == 0.0) return false;
    return std::fmod(value, step) == 0.0;
}

// An azimuth increment other than 0 is usable when its tenths divide the full
// circle.
bool IsCircleDivisor(double dazi) {
    const double tenths = Tenths(dazi);
    return tenths >= 1.0 && tenths <= 3600.0 && IsMultiple(3600.0, tenths);
}

}  // namespace

// ---- START OF ANTENNA, END OF ANTENNA ----

tAtxRecSOA::tAtxRecSOA() : tAntexRecord(kTypeId) {}

void tAtxRecSOA::Transfer(int direction) {
    if (direction == kWrite) WriteLabelled(tColumns().text);
}

tAtxRecEOA::tAtxRecEOA() : tAntexRecord(kTypeId) {}

void tAtxRecEOA::Transfer(int direction) {
    if (direction == kWrite) WriteLabelled(tColumns().text);
}

// ---- TYPE / SERIAL NO ----

tAtxRecAntenna::tAtxRecAntenna() : tAntexRecord(kTypeId), antennaType_(), serialNo_() {}

bool tAtxRecAntenna::SetAntennaType(const char *text) {
    return atxio::CopyField(antennaType_, kTextWidth, text);
}

bool tAtxRecAntenna::SetSerialNo(const char *text) {
    return atxio::CopyField(serialNo_, kTextWidth, text);
}

void tAtxRecAntenna::Transfer(int direction) {
    if (direction == kRead) {
        antennaType_[0] = '\0';
        serialNo_[0] = '\0';
        tScanner scan(Column(1));
        char type[kTextWidth];
        char serial[kTextWidth];
        if (!scan.Chars(kTextWidth, type) || !scan.Chars(kTextWidth, serial)) {
            SetError(atxBadField);
            return;
        }
        atxio::TakeTrimmed(type, sizeof type, antennaType_, sizeof antennaType_);
        atxio::TakeTrimmed(serial, sizeof serial, serialNo_, sizeof serialNo_);
    } else if (direction == kWrite) {
        tColumns columns;
        atxio::PutText(columns.text, kTextWidth, antennaType_);
        atxio::PutText(columns.text + 20, kTextWidth, serialNo_);
        WriteLabelled(columns.text);
    }
}

// ---- METH / BY / # / DATE ----

tAtxRecCalInfo::tAtxRecCalInfo()
    : tAntexRecord(kTypeId), method_(kField), numAntennas_(0), agency_(), date_() {}

const char *tAtxRecCalInfo::MethodKeyword(int method) {
    static const char *const kKeywords[] = {"CHAMBER", "FIELD", "ROBOT", "COPIED", "CONVERTED"};
    if (method < kChamber || method > kConverted) return nullptr;
    return kKeywords[method - 1];
}

bool tAtxRecCalInfo::SetAgency(const char *text) {
    return atxio::CopyField(agency_, kTextWidth, text);
}

bool tAtxRecCalInfo::SetDate(const char *text) { return atxio::CopyField(date_, kDateWidth, text); }

void tAtxRecCalInfo::Transfer(int direction) {
    if (direction == kRead) {
        method_ = kNoMethod;
        numAntennas_ = 0;
        agency_[0] = '\0';
        date_[0] = '\0';
        tScanner scan(Column(1));
        char keyword[kTextWidth];
        char agency[kTextWidth];
        std::int32_t count = 0;
        char date[kDateWidth];
        if (!scan.Chars(kTextWidth, keyword) || !scan.Chars(kTextWidth, agency) ||
            !scan.Signed(6, count) || !scan.Skip(4) || !scan.Chars(kDateWidth, date) || count < 0) {
            SetError(atxBadField);
            return;
        }
        numAntennas_ = static_cast<std::uint32_t>(count);
        atxio::TakeTrimmed(agency, sizeof agency, agency_, sizeof agency_);
        atxio::TakeTrimmed(date, sizeof date, date_, sizeof date_);
        char trimmed[kTextWidth + 1];
        atxio::TakeTrimmed(keyword, sizeof keyword, trimmed, sizeof trimmed);
        // An unknown keyword is no error: the method stays 0.
        for (int method = kChamber; method <= kConverted; ++method) {
            if (std::strcmp(trimmed, MethodKeyword(method)) == 0) method_ = method;
        }
    } else if (direction == kWrite) {
        tColumns columns;
        const char *keyword = MethodKeyword(method_);
        if (keyword == nullptr) {
            keyword = MethodKeyword(kField);
            SetError(atxBadValue);
        }
        atxio::PutText(columns.text, kTextWidth, keyword);
        atxio::PutText(columns.text + 20, kTextWidth, agency_);
        if (!atxio::PutUnsigned(columns.text + 40, 6, numAntennas_)) {
            atxio::PutUnsigned(columns.text + 40, 6, 0);
            SetError(atxBadValue);
        }
        if (!atxio::PutText(columns.text + 50, kDateWidth, date_)) SetError(atxBadValue);
        WriteLabelled(columns.text);
    }
}

// ---- DAZI ----

tAtxRecAzInfo::tAtxRecAzInfo() : tAntexRecord(kTypeId), dazi_(0.0) {}

void tAtxRecAzInfo::Transfer(int direction) {
    if (direction == kRead) {
        dazi_ = 0.0;
        if (!MatchesNumberFormat(Column(3), "%6.1f")) {
            SetError(atxBadField);
            return;
        }
        tScanner scan(Column(3));
        float value = 0.0f;
        if (!scan.Float(6, value)) {
            SetError(atxBadField);
            return;
        }
        // 0 means no azimuth-dependent values; any other increment must
        // divide the full circle.
        if (value == 0.0f) return;
        if (!IsCircleDivisor(value)) {
            SetError(atxBadField);
            return;
        }
        dazi_ = value;
    } else if (direction == kWrite) {
        tColumns columns;
        double value = dazi_ == 0.0 ? 0.0 : dazi_;
        if (value != 0.0 && !IsCircleDivisor(value)) {
            value = 0.0;
            SetError(atxBadValue);
        }
        atxio::PutFixed(columns.text + 2, 6, 1, value);
        WriteLabelled(columns.text);
    }
}

// ---- ZEN1 / ZEN2 / DZEN ----

namespace {

// The zenith grid runs from zen1 to zen2 in steps of dzen, all on whole
// multiples of the step's tenths.
bool IsZenithGrid(double zen1, double zen2, double dzen) {
    if (dzen < 0.0) return false;
    const double step = Tenths(dzen);
    if (step == 0.0) return false;
    if (!IsMultiple(Tenths(zen1), step) || !IsMultiple(Tenths(zen2), step)) return false;
    return !(zen2 < zen1);
}

}  // namespace

tAtxRecElInfo::tAtxRecElInfo() : tAntexRecord(kTypeId), zen1_(0.0), zen2_(0.0), dzen_(0.0) {}

void tAtxRecElInfo::Transfer(int direction) {
    if (direction == kRead) {
        zen1_ = zen2_ = dzen_ = 0.0;
        if (!MatchesNumberFormat(Column(3), "%6.1f") || !MatchesNumberFormat(Column(9), "%6.1f") ||
            !MatchesNumberFormat(Column(15), "%6.1f")) {
            SetError(atxBadField);
            return;
        }
        tScanner scan(Column(3));
        float zen1 = 0.0f, zen2 = 0.0f, dzen = 0.0f;
        if (!scan.Float(6, zen1) || !scan.Float(6, zen2) || !scan.Float(6, dzen) ||
            !IsZenithGrid(zen1, zen2, dzen)) {
            SetError(atxBadField);
            return;
        }
        zen1_ = zen1;
        zen2_ = zen2;
        dzen_ = dzen;
    } else if (direction == kWrite) {
        tColumns columns;
        double values[3] = {zen1_, zen2_, dzen_};
        if (!IsZenithGrid(zen1_, zen2_, dzen_)) {
            values[0] = values[1] = values[2] = 0.0;
            SetError(atxBadValue);
        }
        for (int i = 0; i < 3; ++i) {
            if (!atxio::PutFixed(columns.text + 2 + 6 * i, 6, 1, values[i])) {
                atxio::PutFixed(columns.text + 2 + 6 * i, 6, 1, 0.0);
                SetError(atxBadValue);
            }
        }
        WriteLabelled(columns.text);
    }
}

// ---- # OF FREQUENCIES ----

tAtxRecFreqInfo::tAtxRecFreqInfo() : tAntexRecord(kTypeId), numFrequencies_(0) {}

void tAtxRecFreqInfo::Transfer(int direction) {
    if (direction == kRead) {
        numFrequencies_ = 0;
        std::uint32_t count = 0;
        tScanner scan(Column(1));
        if (!MatchesNumberFormat(Column(1), "%6u") || !scan.Unsigned(6, count)) {
            SetError(atxBadField);
            return;
        }
        numFrequencies_ = count;
    } else if (direction == kWrite) {
        tColumns columns;
        if (!atxio::PutUnsigned(columns.text, 6, numFrequencies_)) {
            atxio::PutUnsigned(columns.text, 6, 0);
            SetError(atxBadValue);
        }
        WriteLabelled(columns.text);
    }
}

// ---- VALID FROM, VALID UNTIL ----

namespace {

// Reads the epoch of a validity line; false for a bad field, the epoch then
// left all zero.
bool ReadEpoch(const tAntexRecord &record, tAtxEpoch &epoch) {
    epoch = tAtxEpoch();
    for (int column = 1; column <= 25; column += 6) {
        if (!MatchesNumberFormat(record.Column(column), "%6u")) return false;
    }
    if (!MatchesNumberFormat(record.Column(31), "%13.7f")) return false;

    tScanner scan(record.Column(1));
    tAtxEpoch read;
    // The second is read in double precision: its seven decimals need more
    // digits than single precision holds, which would turn the common
    // 59.9999999 into 60 and reject the line.
    if (!scan.Unsigned(6, read.year) || !scan.Unsigned(6, read.month) ||
        !scan.Unsigned(6, read.day) || !scan.Unsigned(6, read.hour) ||
        !scan.Unsigned(6, read.minute) || !scan.Double(13, read.second))
        return false;
    if (read.year < 1990 || read.year > 9999 || read.month < 1 || read.month > 12 || read.day < 1 ||
        read.day > 31 || read.hour > 23 || read.minute > 59 ||
        !(read.second < 60.0))  // a negative second is accepted
        return false;
    epoch = read;
    return true;
}

// Prints an epoch into columns 1-43; an offending value is replaced by its
// substitute, and the result is false then.
bool FormatEpoch(tAtxEpoch epoch, char *columns) {
    bool written = true;
    auto replace = [&written](std::uint32_t &value, std::uint32_t substitute) {
        value = substitute;
        written = false;
    };
    if (epoch.year < 1990 || epoch.year > 9999) replace(epoch.year, 1990);
    if (epoch.month < 1 || epoch.month > 12) replace(epoch.month, 1);
    if (epoch.day < 1 || epoch.day > 31) replace(epoch.day, 1);
    if (epoch.hour > 23) replace(epoch.hour, 0);
    if (epoch.minute > 59) replace(epoch.minute, 0);
    if (!(epoch.second < 60.0)) {
        epoch.second = 0.0;
        written = false;
    }
    const std::uint32_t whole[5] = {epoch.year, epoch.month, epoch.day, epoch.hour, epoch.minute};
    for (int i = 0; i < 5; ++i) atxio::PutUnsigned(columns + 6 * i, 6, whole[i]);
    // A large negative second is wider than its 13 columns.
    if (!atxio::PutFixed(columns + 30, 13, 7, epoch.second)) {
        atxio::PutFixed(columns + 30, 13, 7, 0.0);
        written = false;
    }
    return written;
}

}  // namespace

tAtxRecValidity::tAtxRecValidity(int typeId) : tAntexRecord(typeId), epoch_() {}

void tAtxRecValidity::Transfer(int direction) {
    if (direction == kRead) {
        if (!ReadEpoch(*this, epoch_)) SetError(atxBadField);
    } else if (direction == kWrite) {
        tColumns columns;
        if (!FormatEpoch(epoch_, columns.text)) SetError(atxBadValue);
        WriteLabelled(columns.text);
    }
}

// ---- SINEX CODE ----

tAtxRecSinexCode::tAtxRecSinexCode() : tAntexRecord(kTypeId), code_() {}

bool tAtxRecSinexCode::SetCode(const char *text) {
    return atxio::CopyField(code_, kCodeWidth, text);
}

void tAtxRecSinexCode::Transfer(int direction) {
    if (direction == kRead) {
        code_[0] = '\0';
        tScanner scan(Column(1));
        char code[kCodeWidth];
        if (!scan.Chars(kCodeWidth, code)) {
            SetError(atxBadField);
            return;
        }
        atxio::TakeTrimmed(code, sizeof code, code_, sizeof code_);
    } else if (direction == kWrite) {
        tColumns columns;
        atxio::PutText(columns.text, kCodeWidth, code_);
        WriteLabelled(columns.text);
    }
}
