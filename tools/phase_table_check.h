// Where a phase table file breaks its format, for 'gnssant check': the line
// and column of the first setting, value or block that the format does not
// allow. The library's reader decides whether a file loads; this only says
// where the first fault lies once it has refused one.
#pragma once

#include <string>

// "line N, column C: what is wrong" (or "line N: ...", or "the file ...") for
// the first fault of the file's text; "" when none is found.
std::string phase_table_fault(const std::string &text);
