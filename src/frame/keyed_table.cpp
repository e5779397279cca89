// Keyed lookup tables.
#include "frame/keyed_table.h"

#include <cstring>

#include "platform/platform.h"

struct KeyedNode {
    char *textKey;        // owned copy (text tables)
    int32_t integerKey;   // integer tables
    void *data;           // owned copy, or null
    uint32_t size;
    KeyedFree release;
    KeyedNode *next;
};

struct KeyedTable {
    uint32_t bucketCount;
    int16_t kind;
    KeyedNode **buckets;
    uint32_t count;       // entries in the table
    uint64_t stamp;       // changes with every change of the entries
};

namespace {

// Lower-casing of a byte in the C locale.
uint32_t LowerByte(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<uint32_t>(c - 'A' + 'a') : c;
}

bool SameText(const char *a, const char *b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b)
        if (LowerByte(static_cast<unsigned char>(*a)) != LowerByte(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}

// The hash h = (h * 32 + lower(c)) mod buckets over the key's bytes. The
// remainder is taken once every eight bytes: a product of the remainder by
// 32^8 still fits 64 bits, and the remainder of the whole is the same.
uint32_t BucketOf(const KeyedTable *table, const char *key) {
    const uint64_t buckets = table->bucketCount;
    uint64_t h = 0;
    const unsigned char *p = reinterpret_cast<const unsigned char *>(key);
    for (;;) {
        for (int k = 0; k < 8; ++k, ++p) {
            if (*p == '\0') return static_cast<uint32_t>(h % buckets);
            h = h * 32u + LowerByte(*p);
        }
        h %= buckets;
    }
}

// Stamps are never given twice, so that a stamp tells one state of one table
// from every state of any other table.
uint64_t g_lastStamp = 0;

void Touch(KeyedTable *table) { table->stamp = ++g_lastStamp; }

uint32_t BucketOf(const KeyedTable *table, int32_t key) {
    uint32_t h = 0;
    uint32_t rest = static_cast<uint32_t>(key);
    while (rest != 0) {
        h = (h * 32u + (rest & 255u)) % table->bucketCount;
        rest >>= 8;
    }
    return h;
}

void ReleaseNode(KeyedNode *node) {
    plat_Free(node->textKey);
    if (node->data != nullptr && node->release != nullptr) node->release(node->data);
    plat_Free(node->data);
    plat_Free(node);
}

// A new node holding a copy of the data, or null when memory runs out.
KeyedNode *NewNode(const void *data, uint32_t size, KeyedFree release) {
    KeyedNode *node = static_cast<KeyedNode *>(plat_Calloc(1, sizeof(KeyedNode)));
    if (node == nullptr) return nullptr;
    if (data != nullptr && size > 0) {
        node->data = plat_Alloc(size);
        if (node->data == nullptr) {
            plat_Free(node);
            return nullptr;
        }
        memcpy(node->data, data, size);
        node->size = size;
    }
    node->release = release;
    return node;
}

void Append(KeyedTable *table, uint32_t bucket, KeyedNode *node) {
    KeyedNode **link = &table->buckets[bucket];
    while (*link != nullptr) link = &(*link)->next;
    *link = node;
}

KeyedNode *Found(KeyedNode *node, void *out) {
    if (node != nullptr && node->data != nullptr && out != nullptr)
        memcpy(out, node->data, node->size);
    return node;
}

int Unlink(KeyedTable *table, uint32_t bucket, KeyedNode *node) {
    for (KeyedNode **link = &table->buckets[bucket]; *link != nullptr; link = &(*link)->next) {
        if (*link == node) {
            *link = node->next;
            ReleaseNode(node);
            --table->count;
            Touch(table);
            return 0;
        }
    }
    return -1;
}

// Bucket counts a table grows through (primes, so that every byte of a key
// counts in the bucket).
const uint32_t kGrowthSizes[] = {211, 853, 3407, 13627, 54503, 218017, 872071, 3488287};

// Keeps the chains short as a table fills: past two entries per bucket the
// nodes move to a larger bucket array, each chain walked in order, so that the
// entries of one key keep their order and a lookup still finds the first. A
// growth that gets no memory is skipped; the table stays as it was.
void Grow(KeyedTable *table) {
    if (table->count < 2u * table->bucketCount) return;
    uint32_t size = 0;
    for (uint32_t candidate : kGrowthSizes) {
        if (candidate > table->bucketCount) {
            size = candidate;
            break;
        }
    }
    if (size == 0) return;
    KeyedNode **buckets = static_cast<KeyedNode **>(plat_Calloc(size, sizeof(KeyedNode *)));
    if (buckets == nullptr) return;
    KeyedTable grown = *table;
    grown.bucketCount = size;
    grown.buckets = buckets;
    for (uint32_t b = 0; b < table->bucketCount; ++b) {
        KeyedNode *node = table->buckets[b];
        while (node != nullptr) {
            KeyedNode *next = node->next;
            node->next = nullptr;
            uint32_t bucket = table->kind == KTAB_TEXT ? BucketOf(&grown, node->textKey)
                                                       : BucketOf(&grown, node->integerKey);
            Append(&grown, bucket, node);
            node = next;
        }
    }
    plat_Free(table->buckets);
    table->buckets = buckets;
    table->bucketCount = size;
}

}  // namespace

KeyedTable *ktab_Create(uint32_t buckets, int16_t kind) {
    if (buckets == 0 || (kind != KTAB_TEXT && kind != KTAB_INTEGER)) return nullptr;
    KeyedTable *table = static_cast<KeyedTable *>(plat_Calloc(1, sizeof(KeyedTable)));
    if (table == nullptr) return nullptr;
    table->buckets = static_cast<KeyedNode **>(plat_Calloc(buckets, sizeof(KeyedNode *)));
    if (table->buckets == nullptr) {
        plat_Free(table);
        return nullptr;
    }
    table->bucketCount = buckets;
    table->kind = kind;
    Touch(table);
    return table;
}

void ktab_Destroy(KeyedTable *table) {
    if (table == nullptr) return;
    for (uint32_t b = 0; b < table->bucketCount; ++b) {
        KeyedNode *node = table->buckets[b];
        while (node != nullptr) {
            KeyedNode *next = node->next;
            ReleaseNode(node);
            node = next;
        }
    }
    plat_Free(table->buckets);
    plat_Free(table);
}

int ktab_Insert(KeyedTable *table, const char *key, const void *data, uint32_t size,
                KeyedFree release) {
    if (table == nullptr || key == nullptr || table->kind != KTAB_TEXT) return -1;
    KeyedNode *node = NewNode(data, size, release);
    if (node == nullptr) return -1;
    size_t length = strlen(key);
    node->textKey = static_cast<char *>(plat_Alloc(length + 1));
    if (node->textKey == nullptr) {
        plat_Free(node->data);
        plat_Free(node);
        return -1;
    }
    memcpy(node->textKey, key, length + 1);
    Append(table, BucketOf(table, key), node);
    ++table->count;
    Touch(table);
    Grow(table);
    return 0;
}

int ktab_Insert(KeyedTable *table, int32_t key, const void *data, uint32_t size,
                KeyedFree release) {
    if (table == nullptr || table->kind != KTAB_INTEGER) return -1;
    KeyedNode *node = NewNode(data, size, release);
    if (node == nullptr) return -1;
    node->integerKey = key;
    Append(table, BucketOf(table, key), node);
    ++table->count;
    Touch(table);
    Grow(table);
    return 0;
}

KeyedNode *ktab_Lookup(KeyedTable *table, const char *key, void *out) {
    if (table == nullptr || key == nullptr || table->kind != KTAB_TEXT) return nullptr;
    KeyedNode *node = table->buckets[BucketOf(table, key)];
    while (node != nullptr && !SameText(node->textKey, key)) node = node->next;
    return Found(node, out);
}

KeyedNode *ktab_Lookup(KeyedTable *table, int32_t key, void *out) {
    if (table == nullptr || table->kind != KTAB_INTEGER) return nullptr;
    KeyedNode *node = table->buckets[BucketOf(table, key)];
    while (node != nullptr && node->integerKey != key) node = node->next;
    return Found(node, out);
}

int ktab_Remove(KeyedTable *table, const char *key, KeyedNode *node) {
    if (table == nullptr || key == nullptr || node == nullptr || table->kind != KTAB_TEXT)
        return -1;
    return Unlink(table, BucketOf(table, key), node);
}

int ktab_Remove(KeyedTable *table, int32_t key, KeyedNode *node) {
    if (table == nullptr || node == nullptr || table->kind != KTAB_INTEGER) return -1;
    return Unlink(table, BucketOf(table, key), node);
}

void *ktab_NodeData(KeyedNode *node) { return node != nullptr ? node->data : nullptr; }

uint64_t ktab_Stamp(const KeyedTable *table) { return table != nullptr ? table->stamp : 0; }

uint32_t ktab_NodeSize(const KeyedNode *node) { return node != nullptr ? node->size : 0; }
