/*
 * Converts between fixed-column text and values, without consulting the process locale. For
 * reading, a tScanner walks a terminated line: a number conversion skips white space, measures the
 * text that fits its width, converts just that and moves the cursor past it, so successive calls
 * take adjacent fields. TakeTrimmed then turns raw characters into a terminated string. For
 * writing, a blank tColumns is filled by the Put functions, which print to a local buffer and
 * touch the destination only once the length is known to fit.
 */
#include "antex/field_io.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace atxio {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The widest number the scanner takes; the records use at most 13 columns.
constexpr int kMaxNumberWidth = 63;

// Reads sign and digits of an integer conversion at `p`, at most `width`
// characters. Returns the number of characters taken, 0 when no digit.
int TakeInteger(const char *p, int width, bool &negative, std::uint64_t &magnitude) {
    int n = 0;
    negative = false;
    magnitude = 0;
    if (n < width && (p[n] == '+' || p[n] == '-')) {
        negative = p[n] == '-';
        ++n;
    }
    // A sign uses up one column of the width but is no number by itself: a lone "-" leaves n equal
    // to firstDigit and returns 0.
    const int firstDigit = n;
    while (n < width && IsDigit(p[n])) {
        // Below a sixteenth of the maximum, times ten plus a digit cannot overflow. Above it the
        // value sticks at the maximum, far beyond the 32-bit limits both callers clamp to, while
        // the remaining digits are still consumed.
        if (magnitude <= std::numeric_limits<std::uint64_t>::max() / 16)
            magnitude = magnitude * 10 + static_cast<unsigned>(p[n] - '0');
        else
            magnitude = std::numeric_limits<std::uint64_t>::max();
        ++n;
    }
    return n > firstDigit ? n : 0;
}

// Whether a number text that the conversion found out of range is too large
// (rather than too small) for single precision: the decimal exponent of its
// leading non-zero digit is not negative.
bool IsHuge(const char *text, std::size_t length) {
    std::size_t i = 0;
    if (i < length && (text[i] == '+' || text[i] == '-')) ++i;
    long lead = 0;
    bool found = false;
    bool fraction = false;
    long fractionPosition = 0;
    for (; i < length && text[i] != 'e' && text[i] != 'E'; ++i) {
        const char c = text[i];
        if (c == '.') {
            fraction = true;
            continue;
        }
        if (fraction) ++fractionPosition;
        if (!found) {
            if (c != '0') {
                found = true;
                // Whole digits after the leading one raise the exponent, zeros behind the point
                // lower it: "123.4" gives 2, "0.001" gives -3.
                lead = fraction ? -fractionPosition : 0;
            }
        } else if (!fraction) {
            ++lead;
        }
    }
    if (!found) return false;
    long exponent = 0;
    bool exponentNegative = false;
    if (i < length) {
        ++i;  // the exponent letter
        if (i < length && (text[i] == '+' || text[i] == '-')) exponentNegative = text[i++] == '-';
        // The cap keeps a long run of exponent digits from overflowing; the sign of the sum is
        // already settled by then.
        for (; i < length; ++i)
            if (exponent < 100000) exponent = exponent * 10 + (text[i] - '0');
    }
    // "0.00001e50" gives -5 + 50 = 45, so too large; "1e-60" gives -60, so too small.
    return lead + (exponentNegative ? -exponent : exponent) >= 0;
}

}  // namespace

// The range from tab to carriage return also covers line feed, vertical tab and form feed. The
// terminator is outside it, which is what stops SkipWhiteSpace at the end of a line.
bool IsWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The 60 characters carry no terminator, so the text must be handled by its length.
tColumns::tColumns() { std::memset(text, ' ', sizeof text); }

void tScanner::SkipWhiteSpace() {
    while (IsWhiteSpace(*p_)) ++p_;
}

bool tScanner::Unsigned(int width, std::uint32_t &value) {
    SkipWhiteSpace();
    bool negative;
    std::uint64_t magnitude;
    const int n = TakeInteger(p_, width, negative, magnitude);
    if (n == 0) return false;
    if (magnitude > std::numeric_limits<std::uint32_t>::max())
        magnitude = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t result = static_cast<std::uint32_t>(magnitude);
    // Unsigned negation wraps modulo 2^32: "-1" becomes 4294967295.
    value = negative ? 0u - result : result;
    p_ += n;
    return true;
}

bool tScanner::Signed(int width, std::int32_t &value) {
    SkipWhiteSpace();
    bool negative;
    std::uint64_t magnitude;
    const int n = TakeInteger(p_, width, negative, magnitude);
    if (n == 0) return false;
    // The negative range reaches one further than the positive; negating in 64 bits lets
    // -2147483648 through without overflow.
    const std::uint64_t limit = negative ? 2147483648ull : 2147483647ull;
    if (magnitude > limit) magnitude = limit;
    const std::int64_t signedValue =
        negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    value = static_cast<std::int32_t>(signedValue);
    p_ += n;
    return true;
}

template <class T>
bool tScanner::Number(int width, T &value) {
    SkipWhiteSpace();
    if (width > kMaxNumberWidth) width = kMaxNumberWidth;
    const char *s = p_;
    int n = 0;
    if (n < width && (s[n] == '+' || s[n] == '-')) ++n;
    int mantissaDigits = 0;
    while (n < width && IsDigit(s[n])) {
        ++n;
        ++mantissaDigits;
    }
    if (n < width && s[n] == '.') {
        ++n;
        while (n < width && IsDigit(s[n])) {
            ++n;
            ++mantissaDigits;
        }
    }
    // Digits on either side of the point are enough, so ".5" and "5." pass while "." and "-" fail.
    if (mantissaDigits == 0) return false;
    if (n < width && (s[n] == 'e' || s[n] == 'E')) {
        // The exponent is taken only if a digit follows within the width; otherwise "1.5e+" reads
        // as 1.5 and the cursor stops at the "e".
        int m = n + 1;
        if (m < width && (s[m] == '+' || s[m] == '-')) ++m;
        if (m < width && IsDigit(s[m])) {
            while (m < width && IsDigit(s[m])) ++m;
            n = m;
        }
    }

    const char *first = s;
    // std::from_chars accepts a leading minus but not a plus.
    if (*first == '+') ++first;
    T result = 0;
    const auto converted = std::from_chars(first, s + n, result, std::chars_format::general);
    // std::from_chars leaves the result unmodified here and does not tell overflow from underflow,
    // so the value is chosen by hand: in single precision "-1e60" becomes minus infinity and
    // "1e-60" becomes 0.
    if (converted.ec == std::errc::result_out_of_range) {
        const bool negative = *s == '-';
        result = IsHuge(s, static_cast<std::size_t>(n)) ? std::numeric_limits<T>::infinity() : T(0);
        if (negative) result = -result;
    } else if (converted.ec != std::errc()) {
        return false;
    }
    value = result;
    p_ += n;
    return true;
}

bool tScanner::Float(int width, float &value) { return Number(width, value); }

bool tScanner::Double(int width, double &value) { return Number(width, value); }

bool tScanner::Chars(int width, char *out) {
    // Looking for the terminator first keeps the copy inside the line and leaves `out` untouched
    // on failure. The copied characters are not terminated.
    for (int i = 0; i < width; ++i)
        if (p_[i] == '\0') return false;
    std::memcpy(out, p_, static_cast<std::size_t>(width));
    p_ += width;
    return true;
}

bool tScanner::Skip(int width) {
    for (int i = 0; i < width; ++i)
        if (p_[i] == '\0') return false;
    p_ += width;
    return true;
}

bool tScanner::Literal(char c) {
    if (*p_ != c) return false;
    ++p_;
    return true;
}

void TakeTrimmed(const char *src, std::size_t count, char *dest, std::size_t destSize) {
    if (destSize == 0) return;
    std::size_t length = 0;
    while (length < count && src[length] != '\0') ++length;
    std::size_t begin = 0;
    while (begin < length && IsWhiteSpace(src[begin])) ++begin;
    std::size_t end = length;
    while (end > begin && IsWhiteSpace(src[end - 1])) --end;
    std::size_t taken = end - begin;
    // Trimming comes before cutting, so leading blanks take no room from the text; one byte stays
    // reserved for the terminator. An all-blank field gives an empty string.
    if (taken > destSize - 1) taken = destSize - 1;
    std::memcpy(dest, src + begin, taken);
    dest[taken] = '\0';
}

// `dest` needs maxLength + 1 bytes.
bool CopyField(char *dest, std::size_t maxLength, const char *src) {
    if (src == nullptr) src = "";
    std::size_t length = 0;
    while (length < maxLength && src[length] != '\0') ++length;
    std::memcpy(dest, src, length);
    dest[length] = '\0';
    // Stopping at the terminator means everything fitted: with a limit of 20, a text of 20
    // characters returns true and one of 21 returns false.
    return src[length] == '\0';
}

namespace {

void PutRightAligned(char *dest, int width, const char *text, std::size_t length) {
    // The caller must have checked that length does not exceed width, or this unsigned subtraction
    // wraps to a huge count.
    const std::size_t pad = static_cast<std::size_t>(width) - length;
    std::memset(dest, ' ', pad);
    std::memcpy(dest + pad, text, length);
}

}  // namespace

bool PutText(char *dest, int width, const char *text) {
    if (text == nullptr) text = "";
    const std::size_t length = std::strlen(text);
    if (width < 0 || length > static_cast<std::size_t>(width)) return false;
    PutRightAligned(dest, width, text, length);
    return true;
}

bool PutUnsigned(char *dest, int width, std::uint64_t value) {
    // A 64-bit value has at most 20 digits, so this conversion cannot run out of room.
    char buffer[32];
    const auto printed = std::to_chars(buffer, buffer + sizeof buffer, value);
    const std::size_t length = static_cast<std::size_t>(printed.ptr - buffer);
    if (width < 0 || length > static_cast<std::size_t>(width)) return false;
    PutRightAligned(dest, width, buffer, length);
    return true;
}

bool PutFixed(char *dest, int width, int precision, double value) {
    // Infinity and NaN print as words that no reader takes for a number.
    if (!std::isfinite(value)) return false;
    char buffer[64];
    const auto printed =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
    if (printed.ec != std::errc()) return false;  // far wider than any field
    const std::size_t length = static_cast<std::size_t>(printed.ptr - buffer);
    // The length is measured after rounding: 9999.96 with one decimal prints as "10000.0", seven
    // characters, and is refused for a width of 6.
    if (width < 0 || length > static_cast<std::size_t>(width)) return false;
    PutRightAligned(dest, width, buffer, length);
    return true;
}

}  // namespace atxio
