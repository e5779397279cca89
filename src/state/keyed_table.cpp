// Keyed lookup tables.
#include "state/keyed_table.h"

#include <cstring>

#include "platform/platform.h"

// A node and its copies of the data and the text key share one heap block:
// the node, its release routine (only when it has one), the data, the key.
struct KeyedNode {
    KeyedNode *next;
    uint32_t size;       // bytes of data (0: none); the top bit: a release routine follows
    int32_t integerKey;  // integer tables
};

const uint32_t kHasRelease = 0x80000000u;
const size_t kHeader = (sizeof(KeyedNode) + 7) & ~size_t(7);

size_t DataOffset(const KeyedNode *node) {
    return kHeader + ((node->size & kHasRelease) ? sizeof(KeyedFree) : 0);
}

uint32_t DataSize(const KeyedNode *node) { return node->size & ~kHasRelease; }

void *DataOf(KeyedNode *node) {
    return DataSize(node) > 0 ? reinterpret_cast<char *>(node) + DataOffset(node) : nullptr;
}

KeyedFree ReleaseOf(const KeyedNode *node) {
    if (!(node->size & kHasRelease)) return nullptr;
    KeyedFree release;
    memcpy(&release, reinterpret_cast<const char *>(node) + kHeader, sizeof release);
    return release;
}

// The key copy of a text table's node, after the data.
const char *TextKeyOf(const KeyedNode *node) {
    return reinterpret_cast<const char *>(node) + DataOffset(node) + DataSize(node);
}

struct KeyedTable {
    uint32_t bucketCount;
    uint32_t createdCount;  // the bucket count the table was created with
    int16_t kind;
    KeyedNode **buckets;
    uint32_t count;  // entries in the table
    uint64_t stamp;  // changes with every change of the entries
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

// A table that has grown spreads its keys over all its buckets with a mixing
// hash; the bytewise one leaves most buckets of a large array empty (small
// integer keys reach only the first few thousand).
bool Grown(const KeyedTable *table) { return table->bucketCount != table->createdCount; }

// The bytewise hash h = (h * 32 + lower(c)) mod buckets over the key's bytes.
// The remainder is taken once every six bytes: a remainder below 2^32 times
// 32^6 still fits 64 bits, and the remainder of the whole is the same.
uint32_t BucketOf(const KeyedTable *table, const char *key) {
    const unsigned char *p = reinterpret_cast<const unsigned char *>(key);
    if (Grown(table)) {
        uint32_t hash = 2166136261u;
        for (; *p != '\0'; ++p) hash = (hash ^ LowerByte(*p)) * 16777619u;
        return hash % table->bucketCount;
    }
    const uint64_t buckets = table->bucketCount;
    uint64_t h = 0;
    for (;;) {
        for (int k = 0; k < 6; ++k, ++p) {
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
    if (Grown(table)) return (static_cast<uint32_t>(key) * 2654435761u) % table->bucketCount;
    uint32_t h = 0;
    uint32_t rest = static_cast<uint32_t>(key);
    while (rest != 0) {
        h = (h * 32u + (rest & 255u)) % table->bucketCount;
        rest >>= 8;
    }
    return h;
}

void ReleaseNode(KeyedNode *node) {
    KeyedFree release = ReleaseOf(node);
    if (DataSize(node) > 0 && release != nullptr) release(DataOf(node));
    plat_Free(node);
}

// A new node holding a copy of the data and of the text key (may be null),
// or null when memory runs out.
KeyedNode *NewNode(const void *data, uint32_t size, KeyedFree release, const char *textKey) {
    size_t dataSize = data != nullptr && size > 0 ? (size & ~kHasRelease) : 0;
    size_t keySize = textKey != nullptr ? strlen(textKey) + 1 : 0;
    size_t releaseSize = release != nullptr ? sizeof release : 0;
    auto *block = static_cast<char *>(plat_Alloc(kHeader + releaseSize + dataSize + keySize));
    if (block == nullptr) return nullptr;
    KeyedNode *node = reinterpret_cast<KeyedNode *>(block);
    *node = KeyedNode{};
    node->size = static_cast<uint32_t>(dataSize) | (release != nullptr ? kHasRelease : 0u);
    if (release != nullptr) memcpy(block + kHeader, &release, sizeof release);
    char *rest = block + DataOffset(node);
    if (dataSize > 0) memcpy(rest, data, dataSize);
    if (textKey != nullptr) memcpy(rest + dataSize, textKey, keySize);
    return node;
}

void Append(KeyedTable *table, uint32_t bucket, KeyedNode *node) {
    KeyedNode **link = &table->buckets[bucket];
    while (*link != nullptr) link = &(*link)->next;
    *link = node;
}

KeyedNode *Found(KeyedNode *node, void *out) {
    if (node != nullptr && DataSize(node) > 0 && out != nullptr)
        memcpy(out, DataOf(node), DataSize(node));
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
            uint32_t bucket = table->kind == KTAB_TEXT ? BucketOf(&grown, TextKeyOf(node))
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
    table->createdCount = buckets;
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
    KeyedNode *node = NewNode(data, size, release, key);
    if (node == nullptr) return -1;
    Append(table, BucketOf(table, key), node);
    ++table->count;
    Touch(table);
    Grow(table);
    return 0;
}

int ktab_Insert(KeyedTable *table, int32_t key, const void *data, uint32_t size,
                KeyedFree release) {
    if (table == nullptr || table->kind != KTAB_INTEGER) return -1;
    KeyedNode *node = NewNode(data, size, release, nullptr);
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
    while (node != nullptr && !SameText(TextKeyOf(node), key)) node = node->next;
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

void *ktab_NodeData(KeyedNode *node) { return node != nullptr ? DataOf(node) : nullptr; }

uint64_t ktab_Stamp(const KeyedTable *table) { return table != nullptr ? table->stamp : 0; }

uint32_t ktab_NodeSize(const KeyedNode *node) { return node != nullptr ? DataSize(node) : 0; }
