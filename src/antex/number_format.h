// The check that a fixed-column field holds a number of a printf-style form
// ("%8.1f", "%6u", ...) before it is scanned.
#pragma once

// True when the first W characters of `text` (W the width of `format`) are a
// number of the format's kind with at most P digits after the point. False for
// a null text or format, for a text that is blank up to its terminator, and for
// an unknown kind letter. Never reads past the text's terminator.
bool MatchesNumberFormat(const char *text, const char *format);

// The common shape of a fixed-point field, recognised without the general
// check: `width` characters of blanks, an optional minus sign, digits, a point
// and 1 to `precision` digits (precision 1 or 2) that end at the field's last
// column. Such a field passes MatchesNumberFormat with "%<width>.<precision>f".
// On true, `value` is the field's number as read in single precision (the
// float nearest to the decimal), and `leadingBlanks` tells whether the number
// starts after blanks. Fields of any other shape give false; the general
// check and scan then decide.
inline bool ReadPlainFixed(const char *field, int width, int precision, float &value,
                           bool &leadingBlanks) {
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (field == nullptr || width <= 0 || width > 8 || precision < 1 || precision > 2) return false;
    int k = 0;
    while (k < width && field[k] == ' ') ++k;
    leadingBlanks = k > 0;
    const bool negative = k < width && field[k] == '-';
    if (negative) ++k;
    long digits = 0;
    int whole = 0;
    for (; k < width && isDigit(field[k]); ++k, ++whole) digits = digits * 10 + (field[k] - '0');
    if (whole == 0 || k >= width - 1 || field[k] != '.') return false;
    int fraction = 0;
    for (++k; k < width && isDigit(field[k]); ++k, ++fraction) digits = digits * 10 + (field[k] - '0');
    if (k != width || fraction == 0 || fraction > precision) return false;
    // At most seven digits, so n / 10 or n / 100 lies at least a tenth or a
    // fiftieth of a float spacing away from the midpoint of two floats; n
    // times 0.1 or 0.01 in double precision is off by far less than that, so
    // its float is the float nearest to the decimal.
    const float result =
        static_cast<float>(static_cast<double>(digits) * (fraction == 1 ? 0.1 : 0.01));
    value = negative ? -result : result;
    return true;
}
