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
// check and scan then decide. The field must have `width` characters before
// any terminator: the point is looked for at its end first.
inline bool ReadPlainFixed(const char *field, int width, int precision, float &value,
                           bool &leadingBlanks) {
    if (field == nullptr || width < 3 || width > 8 || precision < 1 || precision > 2) return false;
    // The point stands before the last one or two columns.
    int point;
    if (precision == 2 && field[width - 3] == '.')
        point = width - 3;
    else if (field[width - 2] == '.')
        point = width - 2;
    else
        return false;
    unsigned fraction = 0;
    for (int k = point + 1; k < width; ++k) {
        const unsigned digit = static_cast<unsigned char>(field[k]) - static_cast<unsigned>('0');
        if (digit > 9) return false;
        fraction = fraction * 10 + digit;
    }
    // The whole part from the point leftwards: digits, a minus sign, blanks.
    unsigned whole = 0, scale = 1;
    int k = point - 1;
    for (; k >= 0; --k) {
        const unsigned digit = static_cast<unsigned char>(field[k]) - static_cast<unsigned>('0');
        if (digit > 9) break;
        whole += digit * scale;
        scale *= 10;
    }
    if (scale == 1) return false;
    const bool negative = k >= 0 && field[k] == '-';
    if (negative) --k;
    leadingBlanks = k >= 0;
    for (; k >= 0; --k)
        if (field[k] != ' ') return false;
    const bool hundredths = point == width - 3;
    const unsigned digits = whole * (hundredths ? 100u : 10u) + fraction;
    // At most seven digits: n is exact as a float, and so are 10 and 100, and
    // a float division gives the float nearest to the exact quotient, which
    // is the float nearest to the decimal.
    const float result = static_cast<float>(digits) / (hundredths ? 100.0f : 10.0f);
    value = negative ? -result : result;
    return true;
}
