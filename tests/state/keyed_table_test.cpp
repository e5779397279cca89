/*
 * Checks a hash table that maps text or integer keys to copies of the caller's data. Most tests
 * follow one path: insert under a key, look the key up to get the stored bytes and a node, then
 * pass that node with its key to the removal. The fixture gives each test two empty tables, one
 * for each kind of key. A key may be inserted twice, so some results depend on the order of
 * insertion. Injected allocation failures are switched off again before the table is inspected.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/failure_injection.h"
#include "platform/platform.h"
#include "state/keyed_table.h"

namespace {

// Plain data of fixed size, so the table can copy it as bytes: up to 40 characters and the closing
// zero.
struct Name {
    char text[41];
};

// The record starts as zeros and at most 40 characters are copied, so the text always ends in a
// zero; a longer one is cut.
Name MakeName(const char *text) {
    Name name = {};
    strncpy(name.text, text, sizeof name.text - 1);
    return name;
}

class KeyedTableTest : public ::testing::Test {
protected:
    // Runs even after a failed ASSERT has left a test early, so an injection still switched on
    // can't reach the next test. A test that destroys one of these tables itself must put a new
    // one in the member, or it would be destroyed twice.
    void TearDown() override {
        ktab_Destroy(text);
        ktab_Destroy(integer);
        plat_FailAllocation(0);
    }
    KeyedTable *text = ktab_Create(53, KTAB_TEXT);
    KeyedTable *integer = ktab_Create(53, KTAB_INTEGER);
};

TEST_F(KeyedTableTest, StampChangesWithTheEntriesAndIsNeverGivenTwice) {
    const uint64_t empty = ktab_Stamp(text);
    EXPECT_NE(empty, 0u);
    // Two empty tables already differ, so a stamp tells tables apart as well as states of one
    // table.
    EXPECT_NE(empty, ktab_Stamp(integer));
    EXPECT_EQ(ktab_Stamp(nullptr), 0u);
    Name name = MakeName("A");
    ASSERT_EQ(ktab_Insert(text, "key", &name, sizeof name, nullptr), 0);
    const uint64_t one = ktab_Stamp(text);
    EXPECT_NE(one, empty);
    ktab_Lookup(text, "KEY", nullptr);
    EXPECT_EQ(ktab_Stamp(text), one);  // a lookup changes nothing
    ASSERT_EQ(ktab_Remove(text, "key", ktab_Lookup(text, "key", nullptr)), 0);
    EXPECT_NE(ktab_Stamp(text), one);
    // The table is empty again, yet its stamp is not the earlier one: the stamp follows the
    // changes made, not the contents.
    EXPECT_NE(ktab_Stamp(text), empty);
    // A table made again, even at the same address, has a stamp of its own.
    const uint64_t last = ktab_Stamp(text);
    // The last stamp was read before this call, since the old table can't be asked afterwards.
    ktab_Destroy(text);
    text = ktab_Create(53, KTAB_TEXT);
    EXPECT_NE(ktab_Stamp(text), last);
}

TEST_F(KeyedTableTest, TextKeysIgnoreCase) {
    Name stored = MakeName("TRM29659.00");
    ASSERT_EQ(ktab_Insert(text, "Ab", &stored, sizeof stored, nullptr), 0);
    Name found = {};
    EXPECT_NE(ktab_Lookup(text, "aB", &found), nullptr);
    EXPECT_STREQ(found.text, "TRM29659.00");
    EXPECT_NE(ktab_Lookup(text, "AB", nullptr), nullptr);
    // A key must match over its whole length: neither a prefix of the stored key nor an extension
    // of it is found.
    EXPECT_EQ(ktab_Lookup(text, "A", nullptr), nullptr);
    EXPECT_EQ(ktab_Lookup(text, "Abc", nullptr), nullptr);
}

// Bytes above 127 are keys like any other, also in the hash.
TEST_F(KeyedTableTest, HighBytesInTextKeys) {
    // Where char is signed these bytes are negative, which could spoil a bucket index computed
    // from them. The key looked up last lacks the final byte, so it is absent although T matches
    // t.
    const char key[] = "\xe9t\xff\x80";
    int32_t value = 7;
    ASSERT_EQ(ktab_Insert(text, key, &value, sizeof value, nullptr), 0);
    int32_t out = 0;
    EXPECT_NE(ktab_Lookup(text, key, &out), nullptr);
    EXPECT_EQ(out, 7);
    EXPECT_EQ(ktab_Lookup(text, "\xe9T\xff", nullptr), nullptr);
}

TEST_F(KeyedTableTest, IntegerKeysAreDistinct) {
    // Chosen to collide if a key were narrowed or mixed up: -1 and 65535 share their low 16 bits,
    // and 0, 53 and 106 leave the same remainder by 53.
    const int32_t keys[] = {0, -1, 65535, 255, 256, -32768, 2147483647, 53, 106};
    for (int32_t key : keys) {
        // XOR with a constant is one-to-one, so each key has data of its own (0 gives 23130) and a
        // lookup that hit another key's entry would show.
        int32_t data = key ^ 0x5a5a;
        ASSERT_EQ(ktab_Insert(integer, key, &data, sizeof data, nullptr), 0) << key;
    }
    for (int32_t key : keys) {
        int32_t out = 0;
        KeyedNode *node = ktab_Lookup(integer, key, &out);
        ASSERT_NE(node, nullptr) << key;
        EXPECT_EQ(out, key ^ 0x5a5a) << key;
    }
    EXPECT_EQ(ktab_Lookup(integer, 1, nullptr), nullptr);
    EXPECT_EQ(ktab_Lookup(integer, -2, nullptr), nullptr);
}

TEST_F(KeyedTableTest, DuplicateKeyFindsTheFirstUntilItIsRemoved) {
    int32_t first = 1, second = 2;
    ASSERT_EQ(ktab_Insert(text, "KEY", &first, sizeof first, nullptr), 0);
    // The second insertion neither replaces the first nor is refused; it stays hidden behind it
    // until the first is removed.
    ASSERT_EQ(ktab_Insert(text, "key", &second, sizeof second, nullptr), 0);
    int32_t out = 0;
    KeyedNode *node = ktab_Lookup(text, "Key", &out);
    EXPECT_EQ(out, 1);
    // The node, not the key alone, says which of the two entries goes.
    ASSERT_EQ(ktab_Remove(text, "kEY", node), 0);
    ASSERT_NE(ktab_Lookup(text, "key", &out), nullptr);
    EXPECT_EQ(out, 2);
    // The removed node is gone: removing it again is refused.
    EXPECT_EQ(ktab_Remove(text, "key", node), -1);

    ASSERT_EQ(ktab_Insert(integer, 9, &first, sizeof first, nullptr), 0);
    ASSERT_EQ(ktab_Insert(integer, 9, &second, sizeof second, nullptr), 0);
    node = ktab_Lookup(integer, 9, &out);
    EXPECT_EQ(out, 1);
    ASSERT_EQ(ktab_Remove(integer, 9, node), 0);
    ASSERT_NE(ktab_Lookup(integer, 9, &out), nullptr);
    EXPECT_EQ(out, 2);
}

TEST_F(KeyedTableTest, PresenceWithoutCopyingAndEntriesWithoutData) {
    ASSERT_EQ(ktab_Insert(text, "empty", nullptr, 0, nullptr), 0);
    // A value the lookup must leave alone: the entry is found, but there are no bytes to copy.
    int32_t out = 42;
    KeyedNode *node = ktab_Lookup(text, "EMPTY", &out);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(out, 42);
    EXPECT_EQ(ktab_NodeData(node), nullptr);
    EXPECT_EQ(ktab_NodeSize(node), 0u);

    int32_t value = 5;
    ASSERT_EQ(ktab_Insert(text, "full", &value, sizeof value, nullptr), 0);
    // A null output asks only for the node. With an output, the call passes no size, so the
    // caller's buffer must have room for the stored data.
    node = ktab_Lookup(text, "full", nullptr);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(ktab_NodeSize(node), sizeof value);
    EXPECT_EQ(*static_cast<int32_t *>(ktab_NodeData(node)), 5);
    // The table holds its own copy.
    value = 6;
    EXPECT_EQ(*static_cast<int32_t *>(ktab_NodeData(node)), 5);
}

TEST_F(KeyedTableTest, RemoveNeedsTheNodeInTheKeysChain) {
    // Integer keys 1 and 2 lie in different chains of a 53-bucket table.
    ASSERT_EQ(ktab_Insert(integer, 1, nullptr, 0, nullptr), 0);
    ASSERT_EQ(ktab_Insert(integer, 2, nullptr, 0, nullptr), 0);
    KeyedNode *one = ktab_Lookup(integer, 1, nullptr);
    // The key selects the chain to search and the node the entry in it, so a mismatched pair
    // removes nothing, and both keys are still found.
    EXPECT_EQ(ktab_Remove(integer, 2, one), -1);
    EXPECT_NE(ktab_Lookup(integer, 1, nullptr), nullptr);
    EXPECT_NE(ktab_Lookup(integer, 2, nullptr), nullptr);
    EXPECT_EQ(ktab_Remove(integer, 1, one), 0);
    EXPECT_EQ(ktab_Lookup(integer, 1, nullptr), nullptr);
}

// The callback receives only the data pointer, so it records its calls in a global, which the test
// clears first.
std::vector<int> g_released;
void Release(void *data) { g_released.push_back(*static_cast<int *>(data)); }

// Removing "a" releases 1 and destroying the table releases 2. "c" has no callback; "d" has one
// but no data, and Release would read through a null pointer if it were called.
TEST_F(KeyedTableTest, CallbackRunsOncePerEntryWithData) {
    g_released.clear();
    KeyedTable *table = ktab_Create(53, KTAB_TEXT);
    int a = 1, b = 2, c = 3;
    ktab_Insert(table, "a", &a, sizeof a, Release);
    ktab_Insert(table, "b", &b, sizeof b, Release);
    ktab_Insert(table, "c", &c, sizeof c, nullptr);
    ktab_Insert(table, "d", nullptr, 0, Release);
    ktab_Remove(table, "a", ktab_Lookup(table, "a", nullptr));
    EXPECT_EQ(g_released, std::vector<int>{1});
    ktab_Destroy(table);
    EXPECT_EQ(g_released, (std::vector<int>{1, 2}));
}

TEST_F(KeyedTableTest, ManyKeysShareChains) {
    char key[16];
    for (int i = 0; i < 2000; ++i) {
        snprintf(key, sizeof key, "K%d", i);
        ASSERT_EQ(ktab_Insert(text, key, &i, sizeof i, nullptr), 0);
        // Multiples of 53 all leave remainder 0 by the starting bucket count, the worst case for a
        // table that picks buckets by remainder.
        ASSERT_EQ(ktab_Insert(integer, i * 53, &i, sizeof i, nullptr), 0);
    }
    for (int i = 0; i < 2000; ++i) {
        snprintf(key, sizeof key, "k%d", i);
        int out = -1;
        ASSERT_NE(ktab_Lookup(text, key, &out), nullptr);
        EXPECT_EQ(out, i);
        ASSERT_NE(ktab_Lookup(integer, i * 53, &out), nullptr);
        EXPECT_EQ(out, i);
    }
}

// Each allocation of an insertion fails in turn: the insertion reports -1 and
// the table is as before.
TEST_F(KeyedTableTest, OutOfMemoryLeavesTheTableUnchanged) {
    int value = 11;
    ASSERT_EQ(ktab_Insert(text, "kept", &value, sizeof value, nullptr), 0);
    // An entry takes one allocation: the node with its copies of data and key.
    for (long failing = 1; failing <= 1; ++failing) {
        plat_FailAllocation(failing);
        EXPECT_EQ(ktab_Insert(text, "new", &value, sizeof value, nullptr), -1) << failing;
        plat_FailAllocation(0);
        EXPECT_EQ(ktab_Lookup(text, "new", nullptr), nullptr) << failing;
        EXPECT_NE(ktab_Lookup(text, "kept", nullptr), nullptr) << failing;
    }
    // The same insertion now succeeds, so the failed one left nothing behind that blocks the key.
    EXPECT_EQ(ktab_Insert(text, "new", &value, sizeof value, nullptr), 0);
    for (long failing = 1; failing <= 1; ++failing) {
        plat_FailAllocation(failing);
        EXPECT_EQ(ktab_Insert(integer, 5, &value, sizeof value, nullptr), -1);
        plat_FailAllocation(0);
        EXPECT_EQ(ktab_Lookup(integer, 5, nullptr), nullptr);
    }
    // Creation asks for memory at least twice: with the second request failing, the first has
    // succeeded and the result must still be null.
    for (long failing = 1; failing <= 2; ++failing) {
        plat_FailAllocation(failing);
        EXPECT_EQ(ktab_Create(53, KTAB_TEXT), nullptr);
        plat_FailAllocation(0);
    }
}

TEST_F(KeyedTableTest, WrongKindAndNullArgumentsAreRefused) {
    EXPECT_EQ(ktab_Insert(integer, "text", nullptr, 0, nullptr), -1);
    EXPECT_EQ(ktab_Insert(text, 5, nullptr, 0, nullptr), -1);
    // The cast gives the null a type, so that the text form of the call is chosen.
    EXPECT_EQ(ktab_Insert(text, static_cast<const char *>(nullptr), nullptr, 0, nullptr), -1);
    EXPECT_EQ(ktab_Lookup(static_cast<KeyedTable *>(nullptr), "a", nullptr), nullptr);
    EXPECT_EQ(ktab_Lookup(text, static_cast<const char *>(nullptr), nullptr), nullptr);
    EXPECT_EQ(ktab_Create(0, KTAB_TEXT), nullptr);
    EXPECT_EQ(ktab_Create(53, 3), nullptr);
    ktab_Destroy(nullptr);
}

// Tables of many keys move to larger bucket arrays as they fill; entries of
// one key keep their order through every move.
TEST_F(KeyedTableTest, ManyKeysKeepTheFirstEntryOfAKey) {
    Name first = MakeName("first"), second = MakeName("second");
    ASSERT_EQ(ktab_Insert(text, "Dup", &first, sizeof first, nullptr), 0);
    ASSERT_EQ(ktab_Insert(integer, -7, &first, sizeof first, nullptr), 0);
    for (int i = 0; i < 20000; ++i) {
        Name name = MakeName(("key " + std::to_string(i)).c_str());
        ASSERT_EQ(ktab_Insert(text, name.text, &name, sizeof name, nullptr), 0);
        ASSERT_EQ(ktab_Insert(integer, i, &name, sizeof name, nullptr), 0);
        // By now each table holds 102 entries, well above its 53 starting buckets, and thousands
        // more follow. The duplicates thus go in between moves, and their order must survive the
        // later ones. The key -7 lies outside the loop's range.
        if (i == 100) {
            ASSERT_EQ(ktab_Insert(text, "DUP", &second, sizeof second, nullptr), 0);
            ASSERT_EQ(ktab_Insert(integer, -7, &second, sizeof second, nullptr), 0);
        }
    }
    Name found = {};
    // Samples 21 keys, from 0 to 19940, spread over the whole range.
    for (int i = 0; i < 20000; i += 997) {
        ASSERT_NE(ktab_Lookup(text, ("KEY " + std::to_string(i)).c_str(), &found), nullptr);
        EXPECT_EQ(std::string(found.text), "key " + std::to_string(i));
        ASSERT_NE(ktab_Lookup(integer, i, &found), nullptr);
        EXPECT_EQ(std::string(found.text), "key " + std::to_string(i));
    }
    KeyedNode *node = ktab_Lookup(text, "dup", &found);
    EXPECT_STREQ(found.text, "first");
    // Removing the first entry uncovers the second, which shows that both came through the moves
    // in order.
    ASSERT_EQ(ktab_Remove(text, "dup", node), 0);
    ASSERT_NE(ktab_Lookup(text, "dup", &found), nullptr);
    EXPECT_STREQ(found.text, "second");
    node = ktab_Lookup(integer, -7, &found);
    EXPECT_STREQ(found.text, "first");
    ASSERT_EQ(ktab_Remove(integer, -7, node), 0);
    ASSERT_NE(ktab_Lookup(integer, -7, &found), nullptr);
    EXPECT_STREQ(found.text, "second");
}

}  // namespace
