// The antenna a subcommand works on, as the command line names it.
#pragma once

#include <string>

#include "commands.h"

// The antenna that the command line names: --type N, --code C, --rinex NAME, or
// else the next of the subcommand's words (taken from the front of arguments).
// Returns an exit status; on success the antenna exists, unless mustExist is
// false and the name was given as a word.
int resolve_antenna(Context &context, std::string &name, bool mustExist = true);
