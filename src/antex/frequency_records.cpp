#include "antex/frequency_records.h"

#include <cstring>

#include "antex/field_io.h"
#include "antex/number_format.h"

using atxio::tColumns;
using atxio::tScanner;

// ---- The values of a row ----

bool tAtxValueList::Get(std::size_t index, double &value) const {
    if (index >= values_.size()) return false;
    value = values_[index];
    return true;
}

void tAtxValueList::Assign(const double *values, std::size_t count) {
    if (values == nullptr) count = 0;
    values_.assign(values, values + count);
}

namespace {

constexpr std::size_t kRowField = 8;  // columns of the azimuth and of each value
constexpr char kNoAziMark[] = "   NOAZI";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A field of the plain shape (see ReadPlainFixed) read as the scan of "%8f"
// reads it; `field` must have nine characters before any terminator. A number that begins after
// blanks is scanned up to eight characters from its first one, so the next field's first character
// must not carry it on (a digit, an exponent). False, with nothing read, when the general reading
// has to decide.
bool ReadPlainField(const char *field, int precision, float &value) {
    bool leadingBlanks = false;
    float read = 0.0f;
    if (!ReadPlainFixed(field, static_cast<int>(kRowField), precision, read, leadingBlanks))
        return false;
    const char next = field[kRowField];
    if (leadingBlanks && (IsDigit(next) || next == 'e' || next == 'E')) return false;
    value = read;
    return true;
}

// The commonest field of a row, blanks, an optional minus sign, one to five
// digits, a point and two digits, read as ReadPlainField reads it (the same
// value, the same refusals), written out for that one shape. False, with
// nothing read, for any other field.
inline bool ReadHundredthsField(const char *field, float &value) {
    if (field[5] != '.') return false;
    const unsigned tenths = static_cast<unsigned char>(field[6]) - static_cast<unsigned>('0');
    const unsigned hundredths = static_cast<unsigned char>(field[7]) - static_cast<unsigned>('0');
    if (tenths > 9 || hundredths > 9) return false;
    unsigned whole = 0, scale = 1;
    int k = 4;
    for (; k >= 0; --k) {
        const unsigned digit = static_cast<unsigned char>(field[k]) - static_cast<unsigned>('0');
        if (digit > 9) break;
        whole += digit * scale;
        scale *= 10;
    }
    if (scale == 1) return false;
    const bool negative = k >= 0 && field[k] == '-';
    if (negative) --k;
    if (k >= 0) {
        for (int blank = k; blank >= 0; --blank)
            if (field[blank] != ' ') return false;
        const char next = field[kRowField];
        if (IsDigit(next) || next == 'e' || next == 'E') return false;
    }
    const float result = static_cast<float>(whole * 100u + tenths * 10u + hundredths) / 100.0f;
    value = negative ? -result : result;
    return true;
}

// Reads the values of a row, 8-column fields from column 9 on, up to the
// first field that is not a number of the form F8.2 (the end of the data
// among them), handing each to `store`. False when a field that passed the
// check scans nothing.
template <class Store>
bool ReadRowFields(const char *line, std::size_t length, Store &&store) {
    for (std::size_t offset = kRowField; offset < length; offset += kRowField) {
        float value = 0.0f;
        // A whole field lies before the line's terminator.
        if (offset + kRowField <= length && (ReadHundredthsField(line + offset, value) ||
                                             ReadPlainField(line + offset, 2, value))) {
            store(value);
            continue;
        }
        if (!MatchesNumberFormat(line + offset, "%8.2f")) break;
        tScanner scan(line + offset);
        if (!scan.Float(8, value)) return false;
        store(value);
    }
    return true;
}

bool ReadRowValues(const tAntexRecord &record, tAtxValueList &values) {
    values.Reserve(record.GetLineLength() / kRowField);
    return ReadRowFields(record.GetLine(), record.GetLineLength(),
                         [&](float value) { values.Append(value); });
}

// The azimuth in columns 1-8. A line of no more than the azimuth's columns
// (a record without a line reads an empty text) is scanned in full: the plain
// reading needs the whole field and the column after it.
bool ReadRowAzimuth(const char *line, std::size_t length, float &azimuth) {
    const bool whole = length > kRowField;
    if (whole && ReadPlainField(line, 1, azimuth)) return true;
    tScanner scan(line);
    return MatchesNumberFormat(line, "%8.1f") && scan.Float(8, azimuth);
}

// Builds a row line: `head` in columns 1-8 and each value printed F8.2 in
// the following 8-column fields. False when a value was too wide and written
// as 0.00.
bool WriteRowValues(char *line, const tAtxValueList &values) {
    bool written = true;
    char *field = line + kRowField;
    for (double value : values) {
        if (!atxio::PutFixed(field, kRowField, 2, value)) {
            atxio::PutFixed(field, kRowField, 2, 0.0);
            written = false;
        }
        field += kRowField;
    }
    return written;
}

std::size_t RowLength(const tAtxValueList &values) { return kRowField + kRowField * values.Size(); }

// ---- Block start and end ----

// Systems 1 to 7: GPS, GLONASS, Galileo, BeiDou, QZSS, SBAS, NavIC.
constexpr char kBlockSystemLetters[] = "GRECJSI";
constexpr std::int32_t kBlockSystems = 7;

// System letter in column 4, frequency number in columns 5-6. False for a bad
// field; the frequency number stays when only the letter is bad.
bool ReadBlockMark(const tAntexRecord &record, std::int32_t &system, std::uint32_t &freqNo) {
    system = 0;
    freqNo = 0;
    if (!MatchesNumberFormat(record.Column(5), "%2u")) return false;
    tScanner scan(record.Column(4));
    char letter = ' ';
    std::uint32_t number = 0;
    if (!scan.Chars(1, &letter) || !scan.Unsigned(2, number)) return false;
    freqNo = number;
    if (letter == ' ') {
        system = 1;
        return true;
    }
    const char *found = std::strchr(kBlockSystemLetters, letter);
    if (found == nullptr || letter == '\0') return false;
    system = static_cast<std::int32_t>(found - kBlockSystemLetters) + 1;
    return true;
}

// False when the system was written as a blank or the frequency number as 0.
bool FormatBlockMark(std::int32_t system, std::uint32_t freqNo, char *columns) {
    bool written = true;
    if (system >= 1 && system <= kBlockSystems) {
        columns[3] = kBlockSystemLetters[system - 1];
    } else {
        written = false;
    }
    // A frequency number above 99 does not fit its two columns.
    if (!atxio::PutUnsigned(columns + 4, 2, freqNo)) {
        atxio::PutUnsigned(columns + 4, 2, 0);
        written = false;
    }
    return written;
}

// ---- Offsets ----

bool ReadOffsets(const tAntexRecord &record, double &north, double &east, double &up) {
    north = east = up = 0.0;
    for (int column = 1; column <= 21; column += 10) {
        if (!MatchesNumberFormat(record.Column(column), "%10.2f")) return false;
    }
    tScanner scan(record.Column(1));
    float n = 0.0f, e = 0.0f, u = 0.0f;
    if (!scan.Float(10, n) || !scan.Float(10, e) || !scan.Float(10, u)) return false;
    north = n;
    east = e;
    up = u;
    return true;
}

bool FormatOffsets(double north, double east, double up, char *columns) {
    bool written = true;
    const double values[3] = {north, east, up};
    for (int i = 0; i < 3; ++i) {
        if (!atxio::PutFixed(columns + 10 * i, 10, 2, values[i])) {
            atxio::PutFixed(columns + 10 * i, 10, 2, 0.0);
            written = false;
        }
    }
    return written;
}

}  // namespace

bool atxrow::ReadValues(const char *line, std::size_t length, float *values, std::size_t capacity,
                        std::size_t &count) {
    count = 0;
    return ReadRowFields(line, length, [&](float value) {
        if (count < capacity) values[count] = value;
        ++count;
    });
}

bool atxrow::ReadAzimuth(const char *line, std::size_t length, float &azimuth) {
    azimuth = 0.0f;
    return ReadRowAzimuth(line, length, azimuth);
}

tAtxRecBlockMark::tAtxRecBlockMark(int typeId) : tAntexRecord(typeId), system_(1), freqNo_(1) {}

void tAtxRecBlockMark::Transfer(int direction) {
    if (direction == kRead) {
        if (!ReadBlockMark(*this, system_, freqNo_)) SetError(atxBadField);
    } else if (direction == kWrite) {
        tColumns columns;
        if (!FormatBlockMark(system_, freqNo_, columns.text)) SetError(atxBadValue);
        WriteLabelled(columns.text);
    }
}

// ---- NORTH / EAST / UP ----

tAtxRecOffsets::tAtxRecOffsets(int typeId)
    : tAntexRecord(typeId), north_(0.0), east_(0.0), up_(0.0) {}

bool tAtxRecOffsets::IsRecordType(int id) const {
    return id == GetType() || id == atxIdNorthEastUpLine;
}

void tAtxRecOffsets::Transfer(int direction) {
    if (direction == kRead) {
        if (!ReadOffsets(*this, north_, east_, up_)) SetError(atxBadField);
    } else if (direction == kWrite) {
        tColumns columns;
        if (!FormatOffsets(north_, east_, up_, columns.text)) SetError(atxBadValue);
        WriteLabelled(columns.text);
    }
}

// ---- NOAZI rows ----

tAtxRecNoAziRow::tAtxRecNoAziRow(int typeId) : tAntexRecord(typeId), values_() {}

bool tAtxRecNoAziRow::IsRecordType(int id) const { return id == GetType() || id == atxIdNoAziLine; }

void tAtxRecNoAziRow::Transfer(int direction) {
    if (direction == kRead) {
        values_.Clear();
        if (std::strncmp(Column(1), kNoAziMark, kRowField) != 0 || !ReadRowValues(*this, values_))
            SetError(atxBadField);
    } else if (direction == kWrite) {
        char *line = NewLine(RowLength(values_));
        std::memcpy(line, kNoAziMark, kRowField);
        if (!WriteRowValues(line, values_)) SetError(atxBadValue);
    }
}

// ---- Azimuth rows ----

tAtxRecAzimuthRow::tAtxRecAzimuthRow(int typeId) : tAntexRecord(typeId), azimuth_(0.0), values_() {}

bool tAtxRecAzimuthRow::IsRecordType(int id) const {
    return id == GetType() || id == atxIdAzimuthLine;
}

void tAtxRecAzimuthRow::Transfer(int direction) {
    if (direction == kRead) {
        azimuth_ = 0.0;
        values_.Clear();
        float azimuth = 0.0f;
        if (!ReadRowAzimuth(Column(1), GetLineLength(), azimuth)) {
            SetError(atxBadField);
            return;
        }
        azimuth_ = azimuth;
        if (!ReadRowValues(*this, values_)) SetError(atxBadField);
    } else if (direction == kWrite) {
        char *line = NewLine(RowLength(values_));
        if (!atxio::PutFixed(line, kRowField, 1, azimuth_)) {
            atxio::PutFixed(line, kRowField, 1, 0.0);
            SetError(atxBadValue);
        }
        if (!WriteRowValues(line, values_)) SetError(atxBadValue);
    }
}
