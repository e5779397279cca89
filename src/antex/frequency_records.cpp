#include "antex/frequency_records.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

#if defined(__SSE2__)
inline std::uint32_t ByteMask(__m128i m) {
    return static_cast<std::uint32_t>(_mm_movemask_epi8(m));
}

// Four whole fields of the commonest shape of the files read at once:
// blanks, an optional minus sign, one to five digits, a point and two digits,
// which ReadPlainField takes as they are. True, with their values in
// `values`, when all four have that shape; false, with nothing read, when
// any has not. The 33rd character of `fields` must be readable.
inline bool ReadHundredthsQuad(const char *fields, float values[4]) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(fields));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(fields + 16));
    const __m128i below = _mm_set1_epi8('0' - 1), above = _mm_set1_epi8('9' + 1);
    const __m128i digitA = _mm_and_si128(_mm_cmpgt_epi8(a, below), _mm_cmplt_epi8(a, above));
    const __m128i digitB = _mm_and_si128(_mm_cmpgt_epi8(b, below), _mm_cmplt_epi8(b, above));
    const __m128i blank = _mm_set1_epi8(' '), point = _mm_set1_epi8('.');
    const __m128i minusA = _mm_cmpeq_epi8(a, _mm_set1_epi8('-'));
    const __m128i minusB = _mm_cmpeq_epi8(b, _mm_set1_epi8('-'));
    // Bit k of each mask: column k % 8 + 1 of field k / 8.
    const std::uint32_t D = ByteMask(digitA) | ByteMask(digitB) << 16;
    const std::uint32_t B = ByteMask(_mm_cmpeq_epi8(a, blank)) | ByteMask(_mm_cmpeq_epi8(b, blank))
                                                                     << 16;
    const std::uint32_t M = ByteMask(minusA) | ByteMask(minusB) << 16;
    const std::uint32_t P = ByteMask(_mm_cmpeq_epi8(a, point)) | ByteMask(_mm_cmpeq_epi8(b, point))
                                                                     << 16;
    // What follows each field: the next field's first column, or the 33rd.
    const char after = fields[32];
    const std::uint32_t carries =
        (D >> 8) | static_cast<std::uint32_t>(IsDigit(after) || after == 'e' || after == 'E') << 24;
    // In each field: only blanks, minus signs, digits and the point, the
    // point in column 6 and digits in columns 5, 7 and 8; the digits of
    // columns 1 to 5 in one run, blanks only before anything else, a minus sign
    // only right before a digit; and a field that begins with a blank (a number
    // scanned from its first digit) not followed by a digit or an exponent.
    const std::uint32_t faults = ~(D | B | M | P) | (P ^ 0x20202020u) |
                                 ((D & 0xD0D0D0D0u) ^ 0xD0D0D0D0u) | (D & ~(D >> 1) & 0x0F0F0F0Fu) |
                                 ((B >> 1) & ~B & 0x07070707u) | (M & ~(D >> 1) & 0x0F0F0F0Fu) |
                                 (B & carries & 0x01010101u);
    if (faults != 0) return false;
    // Each field's digits in pairs, d1 * 10 + d2 ..., then weighted into the
    // whole number of hundredths, exact in single precision (below 2^24), and
    // divided by 100 once: the float nearest to the decimal.
    const __m128i zero = _mm_setzero_si128();
    const __m128i tens = _mm_set_epi16(1, 10, 1, 10, 1, 10, 1, 10);
    const __m128 weights = _mm_set_ps(1.0f, 10.0f, 1000.0f, 100000.0f);
    const __m128i ones = _mm_set1_epi8('0');
    const __m128i valuesA = _mm_and_si128(_mm_sub_epi8(a, ones), digitA);
    const __m128i valuesB = _mm_and_si128(_mm_sub_epi8(b, ones), digitB);
    const auto weighted = [&](__m128i digits) {
        return _mm_mul_ps(_mm_cvtepi32_ps(_mm_madd_epi16(digits, tens)), weights);
    };
    const __m128 f0 = weighted(_mm_unpacklo_epi8(valuesA, zero));
    const __m128 f1 = weighted(_mm_unpackhi_epi8(valuesA, zero));
    const __m128 f2 = weighted(_mm_unpacklo_epi8(valuesB, zero));
    const __m128 f3 = weighted(_mm_unpackhi_epi8(valuesB, zero));
    const __m128 t0 = _mm_add_ps(_mm_unpacklo_ps(f0, f1), _mm_unpackhi_ps(f0, f1));
    const __m128 t1 = _mm_add_ps(_mm_unpacklo_ps(f2, f3), _mm_unpackhi_ps(f2, f3));
    const __m128 sums = _mm_add_ps(_mm_movelh_ps(t0, t1), _mm_movehl_ps(t1, t0));
    // The sign of a field with a minus sign, from the sums of its bytes.
    const __m128i minusSums = _mm_castps_si128(
        _mm_shuffle_ps(_mm_castsi128_ps(_mm_sad_epu8(minusA, zero)),
                       _mm_castsi128_ps(_mm_sad_epu8(minusB, zero)), _MM_SHUFFLE(2, 0, 2, 0)));
    const __m128i signs =
        _mm_and_si128(_mm_cmpgt_epi32(minusSums, zero), _mm_set1_epi32(INT32_MIN));
    _mm_storeu_ps(values,
                  _mm_xor_ps(_mm_div_ps(sums, _mm_set1_ps(100.0f)), _mm_castsi128_ps(signs)));
    return true;
}
#endif

// Reads the values of a row, 8-column fields from column 9 on, up to the
// first field that is not a number of the form F8.2 (the end of the data
// among them), handing each to `store`. False when a field that passed the
// check scans nothing.
template <bool plain = true, class Store>
bool ReadRowFields(const char *line, std::size_t length, Store &&store) {
    std::size_t offset = kRowField;
#if defined(__SSE2__)
    // Four whole fields of the commonest shape at a time, while there are.
    for (float four[4];
         plain && offset + 4 * kRowField <= length && ReadHundredthsQuad(line + offset, four);
         offset += 4 * kRowField)
        for (float value : four) store(value);
#endif
    for (; offset < length; offset += kRowField) {
        float value = 0.0f;
        // A whole field lies before the line's terminator.
        if (plain && offset + kRowField <= length && ReadPlainField(line + offset, 2, value)) {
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

bool atxrow::ReadValuesByFormat(const char *line, std::size_t length, float *values,
                                std::size_t capacity, std::size_t &count) {
    count = 0;
    return ReadRowFields<false>(line, length, [&](float value) {
        if (count < capacity) values[count] = value;
        ++count;
    });
}

bool atxrow::ReadPlainValues(const char *line, std::size_t length, float *values,
                             std::size_t capacity, std::size_t &count) {
    count = 0;
    if (length < kRowField || (length - kRowField) % kRowField != 0) return false;
    const std::size_t fields = (length - kRowField) / kRowField;
    if (fields > capacity) return false;
    std::size_t field = 0;
#if defined(__SSE2__)
    for (; field + 4 <= fields; field += 4)
        if (!ReadHundredthsQuad(line + kRowField * (field + 1), values + field)) break;
    // The last few fields as the last four, the ones read before read again.
    if (field < fields && fields >= 4 && field + 4 > fields &&
        ReadHundredthsQuad(line + kRowField * (fields - 3), values + fields - 4))
        field = fields;
#endif
    for (; field < fields; ++field)
        if (!ReadPlainField(line + kRowField * (field + 1), 2, values[field])) return false;
    count = fields;
    return true;
}

bool atxrow::ReadPlainAzimuth(const char *line, std::size_t length, float &azimuth) {
    return length > kRowField && ReadPlainField(line, 1, azimuth);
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
