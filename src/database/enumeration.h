// The group and entry cursors behind ant_GetNextAntennaGroup and
// ant_GetNextAntennaEntry, without the argument and state checks.
#pragma once

#include <cstdint>

#include "gnssant.h"

// Next group name (41 bytes). 0 delivered, 1 no more, -3 the database has no group.
int db_NextGroup(uint16_t *cursor, char *groupName);

// Next antenna of a group, or with a null group the next antenna by type code.
// The entry must have been cleared (db_ClearEntry). 0 delivered, 1 no more,
// -3 no group; errors of the attribute and method reads passed on.
int db_NextEntry(const char *group, uint16_t *cursor, AntNextEntry *entry);

// Delivers the antenna of one group entry value (an Ant%d value) into a cleared
// entry: name, display name, type and methods, from the antenna's database.
// 0, or the error of the attribute and method reads.
int db_ReadEntry(const char *value, AntNextEntry *entry);
