#include "report.h"

#include <cstdio>

#include "commands.h"
#include "gnssant.h"
#include "output.h"

std::string status_note(int status) { return "(status " + std::to_string(status) + ")"; }

std::string status_reason(int status) {
    return std::string(ant_StatusText(status)) + " " + status_note(status);
}

// Messages carry names from the database and the command line: their control
// bytes are shown as escapes, as in a table, never sent to the terminal.
int fail(int status, const std::string &what) {
    std::fprintf(stderr, "gnssant: %s %s\n", terminal_text(what).c_str(),
                 status_note(status).c_str());
    return 1;
}

int fail_with_reason(int status, const std::string &what) {
    return fail(status, what + ": " + ant_StatusText(status));
}

int usage_error(const std::string &message) {
    const char *name = current_command().name;
    const std::string shown = terminal_text(message);
    if (name[0] == '\0') {
        std::fprintf(stderr, "gnssant: %s (see 'gnssant --help')\n", shown.c_str());
    } else {
        std::fprintf(stderr, "gnssant %s: %s (see 'gnssant %s --help')\n", name, shown.c_str(),
                     name);
    }
    return 2;
}

void notice(const std::string &text) {
    std::fprintf(stderr, "gnssant: %s\n", terminal_text(text).c_str());
}
