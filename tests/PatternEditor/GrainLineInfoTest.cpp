#include "PatternEditor/GrainLineInfo.h"

#include <cstdint>
#include <cstdio>
#include <limits>
#include <utility>

#include <gtest/gtest.h>

using namespace Tessaly;

namespace {

TEST(GrainLineInfoTest, AnglesNormaliseOnceAndKeepTheSignOfLargeNegatives)
{
    for (const auto& [angle, expected] :
         { std::pair { 725.5f, 5.5f }, { -30.0f, 330.0f }, { 360.0f, 0.0f }, { -400.0f, -40.0f }, { 45.0f, 45.0f },
           // Beyond the integer range: 2^32 and 2^40 degrees.
           { 4294967296.0f, 256.0f }, { 1099511627776.0f, 16.0f } })
        EXPECT_FLOAT_EQ(NormalizeGrainLineAngle(angle), expected) << angle;
}

GrainLineInfo Entry(float x, float y, float angle)
{
    GrainLineInfo info;
    info.offsetX = x;
    info.offsetY = y;
    info.angle = angle;
    return info;
}

class GrainLineRecordTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        file = std::tmpfile();
        ASSERT_NE(file, nullptr);
    }
    void TearDown() override { std::fclose(file); }

    GrainLineInfoList Written(unsigned count)
    {
        GrainLineInfoList list;
        for (unsigned i = 0; i < count; ++i)
            list.entries.push_back(Entry(float(i) + 1.0f, float(i) * 2.0f, float(i) * 10.0f));
        EXPECT_TRUE(list.Write(file));
        std::rewind(file);
        return list;
    }

    FILE* file = nullptr;
};

TEST_F(GrainLineRecordTest, ShortBlockFillsLaterColorwaysFromTheFirstEntry)
{
    const GrainLineInfoList written = Written(3);
    GrainLineInfoList read;
    ASSERT_TRUE(read.Read(file, 5));
    ASSERT_EQ(read.entries.size(), 5u);
    for (unsigned i = 0; i < 5; ++i) {
        const GrainLineInfo& expected = written.entries[i < 3 ? i : 0];
        EXPECT_EQ(read.entries[i].offsetX, expected.offsetX) << i;
        EXPECT_EQ(read.entries[i].angle, expected.angle) << i;
    }
}

TEST_F(GrainLineRecordTest, LongBlockKeepsTheFirstColorwaysAndIsReadToItsEnd)
{
    const GrainLineInfoList written = Written(5);
    const int32_t marker = 77;
    std::fseek(file, 0, SEEK_END);
    std::fwrite(&marker, sizeof(marker), 1, file);
    std::rewind(file);
    GrainLineInfoList read;
    ASSERT_TRUE(read.Read(file, 3));
    ASSERT_EQ(read.entries.size(), 3u);
    EXPECT_EQ(read.entries[2].offsetY, written.entries[2].offsetY);
    int32_t next = 0;
    ASSERT_EQ(std::fread(&next, sizeof(next), 1, file), 1u);
    EXPECT_EQ(next, marker);
}

TEST_F(GrainLineRecordTest, DamagedBlockFailsWithoutChangingTheList)
{
    GrainLineInfoList list;
    list.entries = { Entry(4, 5, 6) };
    const int32_t counts[] = { -1, 1000000 };
    for (const int32_t count : counts) {
        std::rewind(file);
        std::fwrite(&count, sizeof(count), 1, file);
        const float partial[3] = { 1, 2, 3 };
        std::fwrite(partial, sizeof(partial), 1, file);
        std::rewind(file);
        EXPECT_FALSE(list.Read(file, 2)) << count;
        ASSERT_EQ(list.entries.size(), 1u);
        EXPECT_EQ(list.entries[0].angle, 6.0f);
    }
}

TEST_F(GrainLineRecordTest, AnAngleThatIsNotFiniteIsADamagedBlock)
{
    GrainLineInfoList list;
    list.entries = { Entry(4, 5, 6) };
    for (const float angle : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity() }) {
        std::rewind(file);
        const int32_t count = 1;
        const float entry[3] = { 1, 2, angle };
        std::fwrite(&count, sizeof(count), 1, file);
        std::fwrite(entry, sizeof(entry), 1, file);
        std::rewind(file);
        EXPECT_FALSE(list.Read(file, 1)) << angle;
        ASSERT_EQ(list.entries.size(), 1u);
        EXPECT_EQ(list.entries[0].angle, 6.0f);
    }
}

TEST(GrainLineInfoListTest, InsertEraseAndCopyKeepOneEntryPerColorway)
{
    GrainLineInfoList list;
    list.Reset(2);
    list.Insert(2, Entry(1, 1, 90));
    list.Insert(0, Entry(2, 2, 45));
    ASSERT_EQ(list.entries.size(), 4u);
    EXPECT_EQ(list.entries[0].angle, 45.0f);
    EXPECT_EQ(list.entries[3].angle, 90.0f);
    list.Erase(0);
    EXPECT_EQ(list.entries.size(), 3u);
    EXPECT_EQ(list.entries[2].angle, 90.0f);

    GrainLineInfoList source;
    source.entries = { Entry(7, 8, 30) };
    list.CopyFrom(source, 3);
    for (const GrainLineInfo& info : list.entries)
        EXPECT_EQ(info.angle, 30.0f);
}

} // namespace
