// Editing antenna groups: creating and deleting a group, writing an antenna's
// entry in a group, and removing an antenna from a group. Read-only groups
// (ReadOnly not 0) protect their section and their entries.
#pragma once

#include <functional>

#include "gnssant.h"

// Calls `visit` for every antenna group of the databases, as the group cursor
// delivers them. A non-zero result of `visit` ends the walk and is returned;
// 0 when every group has been visited.
int db_ForEachGroup(const std::function<int(const char *group)> &visit);

// The group's read-only flag (ReadOnly not 0). Reading it makes the group's
// database current; a group without a section counts as writable.
bool db_GroupIsReadOnly(const char *group);

// Whether the group lists the antenna (found by its name cut to 40 characters);
// when it does, *entry holds the entry as the group offers it.
bool db_GroupLists(const char *group, const char *antenna, AntNextEntry *entry);

// The group's own entry for the antenna as written in its section in the
// current database: 1 found (*entry parsed from the value, method slots and
// default as written), 0 not there.
int db_ReadWrittenEntry(const char *group, const char *antenna, AntNextEntry *entry);

// Bodies of the exported functions after the argument and state checks.
int db_CreateAntennaGroup(const char *group);

// True when the text can name a new group: a section name that keeps its ends,
// read back whole from a Group%d value (at most 40 characters), and not "none",
// which would end the list of groups.
bool db_IsNewGroupName(const char *group);
int db_DeleteAntennaGroup(const char *group);

// Writes the entry's written form under the Ant%d key that names the antenna,
// or under the first free number. With `strictDefault` a default method that
// is not among the slots of an entry that lists methods is refused (-2);
// without it the entry is written as it is (an entry that follows a change of
// the antenna's methods keeps whatever default it had).
// 0; -2; -4 no group section in the current database; -9; -10 read-only group.
int db_UpdateGroupEntry(const char *group, const AntNextEntry *entry, bool strictDefault);

// Deletes every Ant%d key of the group that names the antenna (names cut to 40
// characters, compared without regard to case), renumbering the later ones.
// 0 also when the antenna was not listed; -9; -10 read-only group.
int db_RemoveAntennaFromGroup(const char *group, const char *antenna);

// The argument checks of ant_UpdateGroupEntry: 0, or -2 when the entry's
// written form would not read back (an empty name, a name with a line break,
// a ",", white space at an end or enclosing quotes; more than 159 characters).
int db_CheckGroupEntry(const AntNextEntry *entry);
