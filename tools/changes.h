// What an editing command changed. A table shows one sentence a change, as the
// commands always did; CSV and JSON give every change as a row of the same
// columns (JSON: an array of objects), the sentence under "message".
#pragma once

#include <string>

#include "commands.h"
#include "output.h"

class Changes {
public:
    Changes();

    // One change: what was done ("created", "deleted", "set", "added",
    // "changed", "removed", "unchanged"), to which antenna, group and attribute
    // (empty when none), the value it now has, and the sentence that says it.
    void add(const std::string &action, const std::string &antenna, const std::string &group,
             const std::string &attribute, const Cell &value, const std::string &message);

    // Prints the changes in the command line's format; returns exit status 0.
    int print(const Context &context) const;

private:
    Listing listing_;
    std::vector<std::string> messages_;
};
