// Epochs of the satellite command: ISO times in GPS time, and the modified
// Julian dates in days that the library takes.
#pragma once

#include <string>

// An ISO time, "2009-03-24", "2009-03-24T12:00", "2009-03-24T12:00:30.5"
// (T or a blank between date and time, a trailing Z allowed), or a modified
// Julian date as a number ("55000.5"). False for any other text.
bool parse_epoch(const std::string &text, double &mjd);

// Now, by the system clock.
double epoch_now();

// The epoch as an ISO time to the second, "2009-03-24T12:00:00".
std::string epoch_text(double mjd);
