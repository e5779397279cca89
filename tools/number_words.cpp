#include "number_words.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

bool parse_double(const std::string &text, double &value) {
    if (text.empty()) return false;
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
