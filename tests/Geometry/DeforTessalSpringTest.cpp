#include "Geometry/DeforTessalSpring.h"

#include "Support/GarmentRecordTestFile.h"

#include "Support/GermanNumbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

using namespace Tessaly;
using Tessaly::Test::AppendF32;
using Tessaly::Test::AppendU32;
using Tessaly::Test::RecordFile;

namespace {

std::string BinarySpring(int version)
{
    std::string bytes;
    AppendU32(bytes, 3);
    AppendU32(bytes, 11);
    AppendU32(bytes, 12);
    AppendF32(bytes, 250.f);
    AppendF32(bytes, 0.25f);
    AppendF32(bytes, 1.5f);
    bytes.push_back(1);
    AppendF32(bytes, 42.f);
    AppendF32(bytes, 0.5f);
    if (version >= 75)
        bytes.push_back(char(0x7F));
    if (version >= 241)
        bytes.push_back(1);
    return bytes;
}

} // namespace

TEST(DeforTessalSpringTest, OldestTextSpringScalesTheRestLengthOfTypeTwoUpToVersionFourteen)
{
    const struct
    {
        int version;
        float rest;
    } cases[] = { { 10, 3.f }, { 14, 3.f }, { 15, 0.003f }, { 19, 0.003f } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        RecordFile f("2 4 7 100 0.5 0.003 0 0 0\n9");
        DeforTessalSpring spring;
        ASSERT_TRUE(spring.ReadFromFile(f.file, c.version));
        EXPECT_EQ(spring.type, 2);
        EXPECT_EQ(spring.vertexA, 4);
        EXPECT_EQ(spring.vertexB, 7);
        EXPECT_FLOAT_EQ(spring.stiffness, 100.f);
        EXPECT_FLOAT_EQ(spring.damping, 0.5f);
        EXPECT_FLOAT_EQ(spring.restLength, c.rest);
        // The three trailing integers are consumed, the next record is not.
        EXPECT_EQ(std::fgetc(f.file), '\n');
    }
}

TEST(DeforTessalSpringTest, TextSpringBeforeVersionThirtyFiveKeepsLimitScaleAndFlags)
{
    RecordFile f("1 2 3 10 0.1 0.02 7 1e3 0.5 ");
    DeforTessalSpring spring;
    ASSERT_TRUE(spring.ReadFromFile(f.file, 30));
    EXPECT_FLOAT_EQ(spring.restLength, 0.02f);
    EXPECT_FLOAT_EQ(spring.springLimit, 1e7f);
    EXPECT_FLOAT_EQ(spring.restScale, 0.8f);
    EXPECT_FALSE(spring.useScaledRest);
    EXPECT_FALSE(spring.useScaledRest2);
}

TEST(DeforTessalSpringTest, TextSpringFromVersionThirtyFiveReadsFlagLimitAndScale)
{
    RecordFile f("1 2 3 10 0.1 0.02 7 1e3 0.5 ");
    DeforTessalSpring spring;
    ASSERT_TRUE(spring.ReadFromFile(f.file, 35));
    EXPECT_TRUE(spring.useScaledRest);
    EXPECT_FLOAT_EQ(spring.springLimit, 1000.f);
    EXPECT_FLOAT_EQ(spring.restScale, 0.5f);
    EXPECT_FALSE(spring.useScaledRest2);
}

TEST(DeforTessalSpringTest, BinarySpringConsumesTheRecordSizeOfItsVersion)
{
    const struct
    {
        int version;
        long size;
        bool secondFlag;
    } cases[] = { { 50, 33, false }, { 74, 33, false }, { 75, 34, false }, { 240, 34, false }, { 241, 35, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        RecordFile f(BinarySpring(c.version) + "next");
        DeforTessalSpring spring;
        ASSERT_TRUE(spring.ReadFromFile(f.file, c.version));
        EXPECT_EQ(f.Position(), c.size);
        EXPECT_EQ(spring.type, 3);
        EXPECT_EQ(spring.vertexA, 11);
        EXPECT_EQ(spring.vertexB, 12);
        EXPECT_FLOAT_EQ(spring.stiffness, 250.f);
        EXPECT_FLOAT_EQ(spring.damping, 0.25f);
        EXPECT_FLOAT_EQ(spring.restLength, 1.5f);
        EXPECT_TRUE(spring.useScaledRest);
        EXPECT_FLOAT_EQ(spring.springLimit, 42.f);
        EXPECT_FLOAT_EQ(spring.restScale, 0.5f);
        EXPECT_EQ(spring.useScaledRest2, c.secondFlag);
    }
}

TEST(DeforTessalSpringTest, ShortOrMalformedRecordsFail)
{
    const struct
    {
        std::string bytes;
        int version;
    } cases[] = {
        { BinarySpring(241).substr(0, 34), 241 },
        { BinarySpring(75).substr(0, 20), 75 },
        { "", 50 },
        { "1 2 3 10 0.1", 40 },
        { "1 2 3 10 0.1 0.2 1 5", 40 },
        { "1 2 x 10 0.1 0.2 0 0 0", 10 },
        { "1 2 3 10 0.1 0.2 0 0", 10 },
        { "1 2 3 1,5 0.1 0.2", 25 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        RecordFile f(c.bytes);
        DeforTessalSpring spring;
        EXPECT_FALSE(spring.ReadFromFile(f.file, c.version));
    }
}

TEST(DeforTessalSpringTest, TextSpringReadsTheSameUnderAGermanLocale)
{
    bool read = false;
    DeforTessalSpring spring;
    {
        GERMAN_NUMBERS_OR_SKIP(german);
        RecordFile f("1 2 3 10.5 0.25 0.125 1 2.5 0.75 ");
        read = spring.ReadFromFile(f.file, 40);
    }
    ASSERT_TRUE(read);
    EXPECT_FLOAT_EQ(spring.stiffness, 10.5f);
    EXPECT_FLOAT_EQ(spring.restLength, 0.125f);
    EXPECT_FLOAT_EQ(spring.springLimit, 2.5f);
    EXPECT_FLOAT_EQ(spring.restScale, 0.75f);
}
