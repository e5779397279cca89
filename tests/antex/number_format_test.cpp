#include <gtest/gtest.h>

#include "antex/number_format.h"

namespace {

struct NumberCase {
    const char *text;
    const char *format;
    bool matches;
};

void PrintTo(const NumberCase &c, std::ostream *os) {
    *os << '"' << (c.text ? c.text : "(null)") << "\" with " << (c.format ? c.format : "(null)");
}

class MatchesNumberFormatTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(MatchesNumberFormatTest, ChecksTheField) {
    const NumberCase &c = GetParam();
    EXPECT_EQ(MatchesNumberFormat(c.text, c.format), c.matches);
}

const NumberCase kCases[] = {
    // The version field and its precision.
    {"     1.4", "%8.1f", true},
    {"    1.40", "%8.1f", false},              // two digits after the point
    {"     1.4            M", "%8.1f", true},  // what follows the field does not matter
    {"    -1.4", "%8.1f", true},
    {"    +1.4", "%8.1f", true},
    // Blank fields: rejected only when blank up to the terminator.
    {"        ", "%8.1f", false},
    {"", "%8.1f", false},
    {" \t\r ", "%8.1f", false},
    {"            x", "%8.1f", true},  // eight blanks, something later in the line
    {"      ", "%6.1f", false},
    {"      7", "%6.1f", true},  // six blanks pass when text follows
    // Unsigned fields.
    {"    -1", "%6u", false},
    {"    12", "%6u", true},
    {"  12.5", "%6u", true},  // one digit after a point is tolerated
    {" 12.55", "%6u", false},
    {"    +1", "%6u", true},
    {"01", "%2u", true},
    {"1a", "%2u", false},
    // A point needs a digit or a sign before it.
    {"    .5", "%6.1f", false},
    {"   -.5", "%6.1f", true},
    {"   5.", "%6.1f", false},    // the terminator inside the width is illegal
    {"   5.  ", "%6.1f", false},  // a blank after the point
    // Blanks after the number, inside the field.
    {"  5    ", "%6.1f", true},
    {"5.0   x", "%6.1f", false},  // blank in the fraction
    // Characters that are not part of a number.
    {"   abc", "%6.1f", false},
    {"  1,5 ", "%6.1f", false},
    {"    \t5", "%6.1f", false},  // only the blank is allowed before a number
    // Signed integers refuse a point, fixed point refuses an exponent.
    {"    12", "%6d", true},
    {"   -12", "%6d", true},
    {"   1.2", "%6d", false},
    {"1.5E+02", "%8.1f", false},
    {"1.5E+02", "%7.1e", true},
    {"1.5E+02 ", "%8.1e", false},   // no blank after the exponent
    {"1.5e-0023", "%9.1e", false},  // more than three exponent digits
    {"1.5E+002", "%8.1g", true},
    {"1.5E", "%4.1E", true},  // the state at the end does not matter
    {"E5", "%2.1e", false},   // an exponent needs a fraction before it
    // Signs: a second sign in the integer part passes, one after the point fails.
    {" 1-2", "%4.1f", true},
    {" 1.-", "%4.1f", false},
    // Precision of the offsets and rows.
    {"   -0.32", "%8.2f", true},
    {"  -0.325", "%8.2f", false},
    {"   +0.00", "%8.2f", true},
    {"      61.04", "%10.2f", true},
    {"   59.9999999", "%13.7f", true},
    {"  59.99999999", "%13.7f", false},
    // Formats: unknown kind, no width, null arguments.
    {"    12", "%6s", false},
    {"    12", "%6x", false},
    {"12.5", "%f", true},    // without a width the whole text is examined
    {"12.55", "%f", false},  // without a precision only one fraction digit
    {"12.5", "%.1f", true},
    {"12.5 z", "%f", false},
    {"12", "%u", true},
    {"    12", "%6u  ", true},  // the kind is the last non-blank character
    {nullptr, "%6u", false},
    {"    12", nullptr, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, MatchesNumberFormatTest, ::testing::ValuesIn(kCases));

}  // namespace
