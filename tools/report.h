// Messages of the gnssant command: one line on standard error per failure.
#pragma once

#include <string>

// What a status of the library means, in words.
const char *status_words(int status);

// Prints "gnssant: WHAT (status N)" and returns exit status 1.
int fail(int status, const std::string &what);

// Prints "gnssant: WHAT: <status in words> (status N)" and returns 1.
int fail_with_reason(int status, const std::string &what);

// A command line that cannot be used: prints the message and a hint, returns 2.
int usage_error(const std::string &message);

// A notice on standard error that does not change the exit status.
void notice(const std::string &text);

// The text in double quotes, for messages.
std::string quoted(const std::string &text);
