#include "report.h"

#include <cstdio>

#include "commands.h"

const char *status_words(int status) {
    switch (status) {
    case 0: return "success";
    case 1: return "nothing more to enumerate";
    case -1: return "the library is not initialised or its database is missing";
    case -2: return "invalid argument";
    case -3: return "no such value";
    case -4: return "no such group";
    case -5: return "no such antenna";
    case -6: return "the measurement method is not defined or is malformed";
    case -7: return "the measured height cannot be reduced";
    case -8: return "the calibration cannot be opened or read";
    case -9: return "the database file could not be written";
    case -10: return "refused: the group or attribute is read-only";
    case -11: return "already in use";
    default: return "unexpected status";
    }
}

int fail(int status, const std::string &what) {
    std::fprintf(stderr, "gnssant: %s (status %d)\n", what.c_str(), status);
    return 1;
}

int fail_with_reason(int status, const std::string &what) {
    return fail(status, what + ": " + status_words(status));
}

int usage_error(const std::string &message) {
    const char *name = current_command().name;
    if (name[0] == '\0') {
        std::fprintf(stderr, "gnssant: %s (see 'gnssant --help')\n", message.c_str());
    } else {
        std::fprintf(stderr, "gnssant %s: %s (see 'gnssant %s --help')\n", name, message.c_str(), name);
    }
    return 2;
}

void notice(const std::string &text) { std::fprintf(stderr, "gnssant: %s\n", text.c_str()); }

std::string quoted(const std::string &text) { return "\"" + text + "\""; }
