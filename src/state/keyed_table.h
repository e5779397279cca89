// Keyed lookup tables: chained hash tables mapping a text key (compared without
// regard to case) or a 32-bit integer key to an owned copy of a block of bytes.
#pragma once

#include <cstdint>

enum KeyedKind : int16_t { KTAB_TEXT = 1, KTAB_INTEGER = 2 };

typedef void (*KeyedFree)(void *data);

struct KeyedNode;
struct KeyedTable;

// The table, or null when memory runs out.
KeyedTable *ktab_Create(uint32_t buckets, int16_t kind);
void ktab_Destroy(KeyedTable *table);

// 0, or -1 when memory runs out (the table is then unchanged). data may be null.
int ktab_Insert(KeyedTable *table, const char *key, const void *data, uint32_t size,
                KeyedFree release);
int ktab_Insert(KeyedTable *table, int32_t key, const void *data, uint32_t size, KeyedFree release);

// The node of the first entry with the key, or null. When found and `out` is
// given, the stored bytes are copied into it.
KeyedNode *ktab_Lookup(KeyedTable *table, const char *key, void *out);
KeyedNode *ktab_Lookup(KeyedTable *table, int32_t key, void *out);

// Removes the node found for the key. 0, or -1 when the node is not in the key's chain.
int ktab_Remove(KeyedTable *table, const char *key, KeyedNode *node);
int ktab_Remove(KeyedTable *table, int32_t key, KeyedNode *node);

// A number that changes whenever an entry is inserted or removed, and that no
// other table (nor a later table at the same address) ever has: equal stamps
// mean the same, unchanged table. 0 for no table.
uint64_t ktab_Stamp(const KeyedTable *table);

// The stored data of a node (null when it has none) and its size.
void *ktab_NodeData(KeyedNode *node);
uint32_t ktab_NodeSize(const KeyedNode *node);
