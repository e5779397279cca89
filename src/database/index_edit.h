// Keeping the in-memory indexes in step with the database when antennas and
// their attributes change. An entry is removed only when it names the antenna
// in question, so that an antenna never takes another antenna's entry with it.
#pragma once

#include <cstdint>

struct KeyedTable;

// True when the index holds the key and its entry names `antenna` (compared
// without regard to case, the antenna name cut to 40 characters).
bool db_IndexNames(KeyedTable *index, const char *key, const char *antenna);
bool db_IndexNames(KeyedTable *index, int32_t key, const char *antenna);

// Removes the key's entry when it names `antenna`; nothing happens otherwise.
void db_RemoveIndexEntry(KeyedTable *index, const char *key, const char *antenna);
void db_RemoveIndexEntry(KeyedTable *index, int32_t key, const char *antenna);

// Enters the key with the antenna name (cut to 40 characters, 41 bytes stored).
// 0, or -1 when memory runs out (traced).
int db_InsertIndexEntry(KeyedTable *index, const char *key, const char *antenna);
int db_InsertIndexEntry(KeyedTable *index, int32_t key, const char *antenna);

// Removes from the RINEX-name index every entry that the antenna's RINEXName
// lines in the current database can have made: each value and its second form,
// with the antenna's serial number appended and without it, where the entry
// names this antenna.
void db_RemoveRinexEntries(const char *antenna);
