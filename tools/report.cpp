#include "report.h"

#include <cstdio>

#include "commands.h"
#include "gnssant.h"

std::string status_note(int status) { return "(status " + std::to_string(status) + ")"; }

std::string status_reason(int status) {
    return std::string(ant_StatusText(status)) + " " + status_note(status);
}

int fail(int status, const std::string &what) {
    std::fprintf(stderr, "gnssant: %s %s\n", what.c_str(), status_note(status).c_str());
    return 1;
}

int fail_with_reason(int status, const std::string &what) {
    return fail(status, what + ": " + ant_StatusText(status));
}

int usage_error(const std::string &message) {
    const char *name = current_command().name;
    if (name[0] == '\0') {
        std::fprintf(stderr, "gnssant: %s (see 'gnssant --help')\n", message.c_str());
    } else {
        std::fprintf(stderr, "gnssant %s: %s (see 'gnssant %s --help')\n", name, message.c_str(),
                     name);
    }
    return 2;
}

void notice(const std::string &text) { std::fprintf(stderr, "gnssant: %s\n", text.c_str()); }

std::string quoted(const std::string &text) { return "\"" + text + "\""; }
