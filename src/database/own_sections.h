// The sections that hold the database's own structure rather than a group or
// an antenna: the group list, the phase-correction sets and the file's
// description.
#pragma once

// 1 when the name (without regard to case) is one of them, else 0.
int db_IsOwnSection(const char *name);
