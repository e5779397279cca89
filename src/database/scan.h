// The initialisation scan: reads every database once, the custom database first,
// and fills the indexes, the origin tables, the highest type code, the active
// set name and the phase-correction sets of the library state.
#pragma once

#include <cstddef>

// Runs in state 1, after the keyed tables exist. 0, or -1 when a table
// insertion ran out of memory (the caller then destroys everything).
int db_ScanDatabases();

// Splits a phase-correction set value "model, name[, description]" in place.
// Model and name lose white space at both ends; the description also loses one
// pair of enclosing quotes. Outputs may be null; each is cut to its size-1
// characters. 0 split; 1 not a set value (no comma, empty model or name; outputs
// untouched); -2 null value (traced).
int SplitPhaseCorrSet(char *value, char *model, size_t modelSize, char *name, size_t nameSize,
                      char *description, size_t descriptionSize);
