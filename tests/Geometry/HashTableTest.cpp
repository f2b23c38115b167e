#include "Geometry/HashTable.h"

#include "Geometry/Mesh.h"
#include "Support/MessageSpy.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Tessaly;

TEST(HashTableTest, PairsAreUnorderedKeys)
{
    HashTable table;
    ElementInfo out;
    EXPECT_FALSE(table.Find(1, 2, out)); // no buckets
    EXPECT_FALSE(table.Remove(1, 2));
    EXPECT_EQ(table.GetEntryCount(), 0u);

    table.SetBucketCount(7);
    table.Insert(9, 4, 42);
    ASSERT_TRUE(table.Find(4, 9, out));
    EXPECT_EQ(out.smaller, 4u);
    EXPECT_EQ(out.larger, 9u);
    EXPECT_EQ(out.value, 42);
    ASSERT_TRUE(table.Find(9, 4, out));
    EXPECT_EQ(out.value, 42);
    EXPECT_EQ(table.buckets[(4u * 33u + 9u + 5859909u) % 7u].size(), 1u);
}

TEST(HashTableTest, DuplicatesAreKeptAndRemovedOneAtATime)
{
    HashTable table;
    table.SetBucketCount(5);
    table.Insert(1, 2, 10);
    table.Insert(2, 1, 20);
    EXPECT_EQ(table.GetEntryCount(), 2u);
    ElementInfo out;
    ASSERT_TRUE(table.Find(1, 2, out));
    EXPECT_EQ(out.value, 10); // the first

    EXPECT_FALSE(table.Remove(3, 4));
    EXPECT_EQ(table.GetEntryCount(), 2u);
    EXPECT_TRUE(table.Remove(1, 2));
    EXPECT_EQ(table.GetEntryCount(), 1u);
    ASSERT_TRUE(table.Find(1, 2, out));
    EXPECT_EQ(out.value, 20);
}

TEST(HashTableTest, CollidingPairsShareABucketAndAreBothFound)
{
    HashTable table;
    table.SetBucketCount(1);
    table.Insert(0, 1, 1);
    table.Insert(5, 8, 2);
    table.Insert(3, 3, 3);
    ElementInfo out;
    for (const auto& [a, b, v] : { std::tuple { 1u, 0u, 1 }, { 8u, 5u, 2 }, { 3u, 3u, 3 } }) {
        ASSERT_TRUE(table.Find(a, b, out));
        EXPECT_EQ(out.value, v);
    }
    EXPECT_FALSE(table.Find(0, 5, out));
}

TEST(HashTableTest, InsertIntoATableWithoutBucketsIsRefusedNotACrash)
{
    Tessaly::Test::MessageSpy spy;
    HashTable table;
    table.Insert(1, 2, 3);
    EXPECT_EQ(table.GetEntryCount(), 0u);
    EXPECT_EQ(spy.messages().size(), 1);
}

TEST(HashTableTest, BuildFromTrianglesNumbersEdgesInOrderOfFirstAppearance)
{
    const std::vector<uint32_t> indices { 0, 1, 2, 2, 1, 3, 4, 4, 5 };
    HashTable table;
    table.BuildFromTriangles(3, indices.data());
    EXPECT_EQ(table.GetBucketCount(), 9u);
    struct Case
    {
        uint32_t a, b;
        int edge;
    };
    const Case cases[] = { { 0, 1, 0 }, { 1, 2, 1 }, { 2, 0, 2 }, { 1, 3, 3 }, { 3, 2, 4 }, { 4, 4, 5 }, { 4, 5, 6 } };
    ElementInfo out;
    for (const Case& c : cases) {
        ASSERT_TRUE(table.Find(c.a, c.b, out)) << c.a << "-" << c.b;
        EXPECT_EQ(out.value, c.edge) << c.a << "-" << c.b;
    }
    EXPECT_EQ(table.GetEntryCount(), 7u); // the equal pair is numbered too
}
