#include "antex/number_format.h"

#include <cstring>

namespace {

bool IsWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads a decimal number at `p`; advances `p` past it. Saturates far above
// any width a line can hold.
long ReadCount(const char *&p) {
    long value = 0;
    while (IsDigit(*p)) {
        if (value < 1000000000L) value = value * 10 + (*p - '0');
        ++p;
    }
    return value;
}

struct NumberForm {
    long width;      // -1: the whole text
    long precision;  // -1: none given
    char kind;       // 'd', 'u', 'f' or 'e'
};

bool ParseForm(const char *format, NumberForm &form) {
    const char *p = format;
    if (*p == '%') ++p;
    form.width = IsDigit(*p) ? ReadCount(p) : -1;
    form.precision = -1;
    if (*p == '.') {
        ++p;
        form.precision = ReadCount(p);
    }
    // The kind is the last non-blank character of the format.
    char last = '\0';
    for (const char *q = format; *q != '\0'; ++q) {
        if (!IsWhiteSpace(*q)) last = *q;
    }
    switch (last) {
    case 'd':
    case 'u':
    case 'f':
        form.kind = last;
        return true;
    case 'e':
    case 'E':
    case 'g':
    case 'G':
        form.kind = 'e';
        return true;
    default:
        return false;
    }
}

enum State { kBefore, kInteger, kPoint, kFraction, kExponentLetter, kExponent };

}  // namespace

bool MatchesNumberFormat(const char *text, const char *format) {
    if (text == nullptr || format == nullptr) return false;

    // A field that is blank up to the end of the line holds no number.
    const char *p = text;
    while (IsWhiteSpace(*p)) ++p;
    if (*p == '\0') return false;

    // The records ask with a handful of literal formats: the last one read is
    // kept and used again when the same text comes. Plain statics: the records
    // are used from one thread at a time, as the library is, and a
    // thread-local one would be memory that an unload of the library on
    // Windows never gives back.
    static char lastFormat[16] = "";
    static NumberForm lastForm;
    static bool lastKept = false;
    NumberForm form;
    if (lastKept && std::strcmp(format, lastFormat) == 0) {
        form = lastForm;
    } else {
        if (!ParseForm(format, form)) return false;
        const std::size_t length = std::strlen(format);
        lastKept = length < sizeof lastFormat;
        if (lastKept) {
            std::memcpy(lastFormat, format, length + 1);
            lastForm = form;
        }
    }
    long width = form.width;
    if (width < 0) {
        width = 0;
        while (text[width] != '\0') ++width;
    }

    State state = kBefore;
    long digits = 0;
    for (long i = 0; i < width; ++i) {
        const char c = text[i];  // the terminator is refused below, so i never passes it
        if (c == ' ') {
            if (state != kBefore && state != kInteger) return false;
        } else if (c == '+' || c == '-') {
            if (c == '-' && form.kind == 'u') return false;
            if (state == kBefore || state == kInteger) {
                state = kInteger;
            } else if (state == kExponentLetter) {
                state = kExponent;
            } else {
                return false;
            }
        } else if (c == '.') {
            if (form.kind == 'd' || state != kInteger) return false;
            state = kPoint;
            digits = 0;
        } else if (IsDigit(c)) {
            switch (state) {
            case kBefore:
            case kInteger:
                state = kInteger;
                break;
            case kPoint:
                state = kFraction;
                digits = 1;
                break;
            case kFraction:
                if (++digits > form.precision) return false;
                break;
            case kExponentLetter:
                state = kExponent;
                digits = 1;
                break;
            case kExponent:
                if (++digits > 3) return false;
                break;
            }
        } else if (c == 'E' || c == 'e') {
            if (form.kind == 'd' || form.kind == 'f' || state != kFraction) return false;
            state = kExponentLetter;
            digits = 0;
        } else {
            return false;
        }
    }
    return true;
}
