// Lookups of an antenna by type code, character code, DCID and RINEX name, and
// of an antenna's entry in a group. Bodies of the exported lookups without the
// argument and state checks.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gnssant.h"

struct KeyedNode;

// The antenna name that an index entry holds, terminated within 41 bytes
// (`name`); the empty text for an entry without data.
void db_IndexedName(KeyedNode *node, char *name);

// The antenna name stored in the type / code / RINEX-name / DCID index for the
// key, into `name` (41 bytes). 0, or -5 when the key is not in the index.
int db_NameByType(int16_t type, char *name);
int db_NameByCode(const char *code, char *name);
int db_NameByRinexName(const char *rinexName, char *name);
int db_NameByDcid(int16_t dcid, char *name);

// Finds an antenna's entry in a group (group null: among all antennas by type).
// kind 0: by entry->name; kind 7: by the low 16 bits of entry->type. 0 with the
// entry filled as the group offers it; -2 other kind; -5 not listed (entry's key
// field put back); another negative status of the enumeration passed on.
int db_GetDescriptor(const char *group, int32_t kind, AntNextEntry *entry);

// The type code of the antenna whose CharCode is `code` (any case), or
// ANT_E_NO_ANTENNA (ant_GetTypeByCode's one channel).
int db_TypeByCode(const char *code);

// Direction 1 sets *type from the antenna whose DCID is *dcid, direction 2 sets
// *dcid from the antenna whose type is *type; a number without counterpart
// maps to itself. ANT_OK, or ANT_E_ARGUMENT for another direction.
int db_MapTypeAlias(int16_t *type, int16_t *dcid, int16_t direction);

// The CharCode (text 2) of the antenna with this RINEX name. ANT_OK or
// ANT_E_NO_ANTENNA.
int db_CodeByRinexName(const char *rinexName, char *code);
