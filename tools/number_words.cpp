#include "number_words.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

// A plain decimal, an optional sign, digits and a point with digits, of at
// most 15 digits: the quotient of its digits by a power of ten, both exact in
// double precision, which is what strtod gives. False for any other text.
bool parse_plain_decimal(const std::string &text, double &value) {
    static const double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    size_t at = 0;
    const bool negative = text[0] == '-';
    if (negative || text[0] == '+') ++at;
    unsigned long long digits = 0;
    int count = 0, decimals = -1;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '.' && decimals < 0) {
            decimals = 0;
            continue;
        }
        if (c < '0' || c > '9' || ++count > 15) return false;
        digits = digits * 10 + static_cast<unsigned>(c - '0');
        if (decimals >= 0) ++decimals;
    }
    if (count == 0) return false;
    const double magnitude = static_cast<double>(digits) / kPowers[decimals > 0 ? decimals : 0];
    value = negative ? -magnitude : magnitude;
    return true;
}

}  // namespace

bool parse_double(const std::string &text, double &value) {
    if (text.empty()) return false;
    if (parse_plain_decimal(text, value)) return true;
    char *end = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    // The whole word, measured by its length: a NUL byte inside is no end.
    if (errno != 0 || end == text.c_str() || end != text.c_str() + text.size() || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

bool parse_long(const std::string &text, long &value) {
    if (text.empty()) return false;
    char *end = nullptr;
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || end == text.c_str() || end != text.c_str() + text.size()) return false;
    value = v;
    return true;
}

bool parse_int16(const std::string &text, int16_t &value) {
    long number = 0;
    if (!parse_long(text, number) || number < INT16_MIN || number > INT16_MAX) return false;
    value = static_cast<int16_t>(number);
    return true;
}
