// The database a run of gnssant works on.
#pragma once

#include "commands.h"

// Loads the database the command line names (--db, --no-custom), or the one
// found when the library was loaded, or else the bundled example database, and
// selects the phase-correction set of --model. Returns an exit status.
int open_database(Context &context);
