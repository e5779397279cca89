// import: the receiver antennas of an ANTEX file into the catalogue, as one
// editing operation of the library.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "commands.h"
#include "output.h"

// What became of one receiver antenna of the file.
struct ImportOutcome {
    std::string antenna;      // the catalogue's section name
    std::string rinexName;    // the entry's TYPE / SERIAL NO columns 1-20
    std::string serial;       // its serial number; empty for a type mean
    std::string action;       // "created", "updated", "exists" or "failed"
    std::string calibration;  // "imported" (the file's) or "own"; empty when it failed
    std::string message;
    Cell type = Cell::missing();
};

struct ImportRun {
    std::vector<ImportOutcome> outcomes;  // in the file's order; empty when nothing was saved
    size_t satellites = 0;                // satellite antennas of the file
    std::string satelliteFile;            // the set's satellite file they made it ("": none)
    std::string group;                    // the group of the new antennas
    bool groupCreated = false;
    std::vector<std::string> copied;  // the copies of the file beside a database
};

// Imports what the subcommand's words and options ask for (FILE.atx,
// --group, --set, --antenna, --replace), saving everything in one operation.
// Returns the exit status: 0, 1 when the library refused or failed (an entry
// that failed is listed as such; nothing is saved when the save failed), 2
// for a command line it cannot use. Refusals and failures are said on
// standard error.
int import_antennas(Context &context, ImportRun &run);
