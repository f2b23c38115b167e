#include "Common/SliderLevels.h"

#include <gtest/gtest.h>

using namespace Tessaly;

TEST(SliderLevelsTest, PhysicalValuesMapToTheirBandedLevels)
{
    struct Case
    {
        float value;
        int channel;
        int level;
    };
    const Case cases[] = {
        { 1000.0f, 0, 0 },    { 1000.5f, 0, 0 },      { 10000.0f, 0, 9 },    { 100000.0f, 1, 27 }, { 1e7f, 2, 99 },
        { 2e7f, 0, 99 },      { 1700000.0f, 3, 98 },  { 1700001.0f, 3, 99 }, { 0.0f, 4, 0 },       { 100.0f, 3, 10 },
        { 1.5f, 7, 150 },     { 1.5f, 5, 99 },        { -0.2f, 6, 0 },       { 0.5f, 9, 99 },      { 0.0001f, 9, 1 },
        { 0.00003f, 10, 0 },  { 0.0009f, 10, 87 },    { 0.0021f, 10, 99 },   { 0.01f, 10, 99 },    { -0.5f, 12, -1 },
        { 1500.0f, 12, 100 }, { -1500.0f, 12, -100 }, { 100.0f, 12, 70 },    { -100.0f, 12, -70 }, { 75.0f, 12, 60 },
        { 2.5f, 13, 12 },     { 3.0f, 14, 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(PhysicalValueToLevel(c.value, c.channel), c.level) << c.value << " on channel " << c.channel;
}

TEST(SliderLevelsTest, LevelsMapBackToTheirPhysicalValues)
{
    struct Case
    {
        int level;
        int channel;
        float value;
    };
    const Case cases[] = {
        { 0, 0, 1000.0f },      { 27, 0, 100000.0f }, { 28, 0, 110000.0f }, { 100, 2, 1e7f },     { 99, 3, 2000000.0f },
        { 98, 4, 1700000.0f },  { 0, 3, 0.0f },       { 50, 5, 0.5f },      { 150, 7, 1.5f },     { 99, 9, 0.0099f },
        { 0, 10, 0.00003f },    { 100, 10, 0.0021f }, { 70, 12, 100.0f },   { -70, 12, -100.0f }, { 100, 12, 1500.0f },
        { -100, 12, -1500.0f }, { 12, 13, 2.4f },     { 5, 20, 0.0f },
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(LevelToPhysicalValue(c.level, c.channel), c.value) << c.level << " on channel " << c.channel;
}

TEST(SliderLevelsTest, BandedChannelsRoundTripEveryLevel)
{
    for (int channel : { 0, 3, 5, 9 })
        for (int level = 1; level <= 98; ++level)
            EXPECT_EQ(PhysicalValueToLevel(LevelToPhysicalValue(level, channel), channel), level)
                << "level " << level << " on channel " << channel;
}
