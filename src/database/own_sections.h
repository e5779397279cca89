// The sections that hold the database's own structure rather than a group or
// an antenna: the group list, the phase-correction sets and the file's
// description.
#pragma once

// True when the name (without regard to case) is one of them.
bool db_IsOwnSection(const char *name);
