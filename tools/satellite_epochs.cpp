/*
 * Converts epochs between text and Modified Julian Date, a double whose whole part counts days and
 * whose fraction is the time of day. Calendar dates pass through two integer routines that count
 * days from 1970-01-01, and kUnixEpochMjd shifts that count to the Julian scale.
 */
#include "satellite_epochs.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "number_words.h"

namespace {

// Days from 1970-01-01 of a date of the proleptic Gregorian calendar.
long days_from_civil(long year, long month, long day) {
    // Years run from March here, which puts the leap day last; January and February belong to the
    // year before.
    year -= month <= 2 ? 1 : 0;
    // Integer division truncates toward zero, so 399 is taken off a negative year to round down.
    const long era = (year >= 0 ? year : year - 399) / 400;
    const long yoe = year - era * 400;
    // The term in 153 gives the days before a month counted from March: 31 for April, 61 for May.
    const long doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 era is 4 and doe 135080, so 584388 + 135080 - 719468 gives 0.
    return era * 146097 + doe - 719468;
}

void civil_from_days(long z, long &year, long &month, long &day) {
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    day = doy - (153 * mp + 2) / 5 + 1;
    month = mp < 10 ? mp + 3 : mp - 9;
    year = yoe + era * 400 + (month <= 2 ? 1 : 0);
}

int days_in_month(long year, long month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// Reads `count` digits at `at` into `value`.
bool digits(const std::string &text, size_t &at, size_t count, long &value) {
    // at moves past each digit accepted and stops on the character that fails.
    value = 0;
    for (size_t k = 0; k < count; ++k, ++at) {
        if (at >= text.size() || text[at] < '0' || text[at] > '9') return false;
        value = value * 10 + (text[at] - '0');
    }
    return true;
}

constexpr double kUnixEpochMjd = 40587.0;

}  // namespace

bool parse_epoch(const std::string &text, double &mjd) {
    // A leading '-' is the sign of a number; one further on marks a date.
    if (text.find('-') == std::string::npos || text.find('-') == 0) {
        return parse_double(text, mjd) && std::isfinite(mjd);
    }
    size_t at = 0;
    long year, month, day, hour = 0, minute = 0;
    double second = 0.0;
    if (!digits(text, at, 4, year) || at >= text.size() || text[at++] != '-' ||
        !digits(text, at, 2, month) || at >= text.size() || text[at++] != '-' ||
        !digits(text, at, 2, day))
        return false;
    // The month is tested first, because days_in_month uses it as an index.
    if (month < 1 || month > 12 || day < 1 || day > days_in_month(year, month)) return false;
    if (at < text.size() && (text[at] == 'T' || text[at] == ' ')) {
        ++at;
        if (!digits(text, at, 2, hour) || at >= text.size() || text[at++] != ':' ||
            !digits(text, at, 2, minute))
            return false;
        if (at < text.size() && text[at] == ':') {
            ++at;
            size_t end = at;
            while (end < text.size() &&
                   ((text[end] >= '0' && text[end] <= '9') || text[end] == '.'))
                ++end;
            if (end - at < 2 || !parse_double(text.substr(at, end - at), second)) return false;
            at = end;
        }
        // Seconds up to just below 61 leave room for a leap second.
        if (hour > 23 || minute > 59 || !(second >= 0.0 && second < 61.0)) return false;
    }
    if (at < text.size() && text[at] == 'Z') ++at;
    // Anything left over, such as a zone offset, refuses the text.
    if (at != text.size()) return false;
    // 1970-01-01T12:00 gives 0 + 40587 + 0.5.
    mjd = static_cast<double>(days_from_civil(year, month, day)) + kUnixEpochMjd +
          (static_cast<double>(hour * 3600 + minute * 60) + second) / 86400.0;
    return true;
}

double epoch_now() { return static_cast<double>(std::time(nullptr)) / 86400.0 + kUnixEpochMjd; }

std::string epoch_text(double mjd) {
    double whole = std::floor(mjd);
    long seconds = std::lround((mjd - whole) * 86400.0);
    // Rounding can reach a full day: a fraction of 0.999999 is 86399.9 seconds, which rounds to
    // 86400. The carry turns that into 00:00:00 of the next day.
    if (seconds >= 86400) {
        seconds -= 86400;
        whole += 1.0;
    }
    long year, month, day;
    civil_from_days(static_cast<long>(whole - kUnixEpochMjd), year, month, day);
    char text[160];
    std::snprintf(text, sizeof text, "%04ld-%02ld-%02ldT%02ld:%02ld:%02ld", year, month, day,
                  seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}
