// Messages of the gnssant command: one line on standard error per failure.
// What a status means comes from the library (ant_StatusText).
#pragma once

#include <string>

#include "words.h"  // quoted, for the messages

// "(status N)", as every message that gives a status ends.
std::string status_note(int status);

// "<status in words> (status N)".
std::string status_reason(int status);

// Prints "gnssant: WHAT (status N)" and returns exit status 1.
int fail(int status, const std::string &what);

// Prints "gnssant: WHAT: <status in words> (status N)" and returns 1.
int fail_with_reason(int status, const std::string &what);

// A command line that cannot be used: prints the message and a hint, returns 2.
int usage_error(const std::string &message);

// A notice on standard error that does not change the exit status.
void notice(const std::string &text);
