#include "Solver/DeforTessalProperty.h"

#include "Support/GermanNumbers.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>

#include <clocale>
#include <cstdio>
#include <string>

using namespace Tessaly;

namespace {

const char* const kDefaultLine
    = "0.033333 500000.000000 1.000000 0.000000 500.000000 0.000000 300.000000 0.000000 -9800.000000 "
      "0.000000 50 1 0 0.000100 1 1 1 0 1 1 1 0 1 1 0.000000 0.001000\n";

std::string PrintToString(const DeforTessalProperty& block)
{
    FILE* file = std::tmpfile();
    EXPECT_NE(file, nullptr);
    const int written = block.Print(file);
    std::rewind(file);
    std::string text;
    int c;
    while ((c = std::fgetc(file)) != EOF)
        text.push_back(char(c));
    std::fclose(file);
    EXPECT_EQ(written, int(text.size()));
    return text;
}

bool ScanFromString(DeforTessalProperty& block, const std::string& text, unsigned version)
{
    FILE* file = std::tmpfile();
    EXPECT_NE(file, nullptr);
    std::fwrite(text.data(), 1, text.size(), file);
    std::rewind(file);
    const bool ok = block.Scan(file, version);
    std::fclose(file);
    return ok;
}

} // namespace

TEST(DeforTessalPropertyTest, DefaultLinePrintsExactly)
{
    DeforTessalProperty block;
    EXPECT_EQ(PrintToString(block), kDefaultLine);
}

TEST(DeforTessalPropertyTest, LineIsWrittenAndReadInTheCLocaleUnderAGermanLocale)
{
    GERMAN_NUMBERS_OR_SKIP(german);
    char probe[32];
    std::snprintf(probe, sizeof(probe), "%.1f", 0.5);
    EXPECT_STREQ(probe, "0,5") << "the German numeric locale did not take effect";

    DeforTessalProperty block;
    EXPECT_EQ(PrintToString(block), kDefaultLine);
    DeforTessalProperty read;
    read.airDamping = 7.f;
    ASSERT_TRUE(ScanFromString(read, kDefaultLine, 5));
    EXPECT_FLOAT_EQ(read.airDamping, 1.f);
    EXPECT_FLOAT_EQ(read.avoidanceStiffness, 0.001f);
}

TEST(DeforTessalPropertyTest, RoundTripRestoresEveryFieldButTheWind)
{
    DeforTessalProperty block;
    block.timeStep = 0.01f;
    block.reservedStiffness = 1234.5f;
    block.airDamping = 2.25f;
    block.reservedValues[2] = 7.f;
    block.gravity[1] = -5000.f;
    block.cgIterationCount = 77;
    block.selfCollisionIterationCount = 3;
    block.cgFinishCondition = 1;
    block.cgResidual = 0.002f;
    block.proximityEdgeEdge = false;
    block.intersectionPass = true;
    block.avatarVertexTriangle = true;
    block.layerBasedCollision = false;
    block.groundCollision = false;
    block.groundHeight = 25.5f;
    block.avoidanceStiffness = 0.004f;
    block.wind.windStrength = 5.f;

    DeforTessalProperty read;
    ASSERT_TRUE(ScanFromString(read, PrintToString(block), 5));
    EXPECT_FLOAT_EQ(read.timeStep, 0.01f);
    EXPECT_FLOAT_EQ(read.reservedStiffness, 1234.5f);
    EXPECT_FLOAT_EQ(read.airDamping, 2.25f);
    EXPECT_FLOAT_EQ(read.reservedValues[2], 7.f);
    EXPECT_FLOAT_EQ(read.gravity[1], -5000.f);
    EXPECT_EQ(read.cgIterationCount, 77);
    EXPECT_EQ(read.selfCollisionIterationCount, 3);
    EXPECT_EQ(read.cgFinishCondition, 1);
    EXPECT_FLOAT_EQ(read.cgResidual, 0.002f);
    EXPECT_TRUE(read.proximityVertexTriangle);
    EXPECT_FALSE(read.proximityEdgeEdge);
    EXPECT_TRUE(read.intersectionPass);
    EXPECT_TRUE(read.avatarVertexTriangle);
    EXPECT_FALSE(read.layerBasedCollision);
    EXPECT_FALSE(read.groundCollision);
    EXPECT_FLOAT_EQ(read.groundHeight, 25.5f);
    EXPECT_FLOAT_EQ(read.avoidanceStiffness, 0.004f);
    EXPECT_FLOAT_EQ(read.wind.windStrength, 1000.f);
}

TEST(DeforTessalPropertyTest, OlderLinesReadAsTheirVersionsSay)
{
    // version 1: 22 values, no vertex-triangle avatar flag, no ground values, no avoidance stiffness
    const std::string v1 = "0.02 500000 3 0 500 0 300 0 -9000 0 40 2 0 0.0001 1 0 1 0 1 1 1 0\n";
    DeforTessalProperty block;
    block.avatarVertexTriangle = true;
    block.groundCollision = false;
    block.groundHeight = 9.f;
    block.avoidanceStiffness = 0.5f;
    ASSERT_TRUE(ScanFromString(block, v1, 1));
    EXPECT_FLOAT_EQ(block.airDamping, 3.f);
    EXPECT_EQ(block.cgIterationCount, 40);
    EXPECT_FALSE(block.proximityEdgeEdge);
    EXPECT_FALSE(block.avatarVertexTriangle);
    EXPECT_FALSE(block.layerBasedCollision);
    EXPECT_TRUE(block.groundCollision);
    EXPECT_FLOAT_EQ(block.groundHeight, 0.f);
    EXPECT_FLOAT_EQ(block.avoidanceStiffness, 0.5f);

    // version 3: 23 values then the ground flag and height; the avoidance stiffness is not read
    const std::string v3 = "0.02 500000 1 0 500 0 300 0 -9800 0 50 1 0 0.0001 1 1 1 0 1 1 1 1 1 0 12.5\n";
    ASSERT_TRUE(ScanFromString(block, v3, 3));
    EXPECT_TRUE(block.avatarVertexTriangle);
    EXPECT_TRUE(block.layerBasedCollision);
    EXPECT_FALSE(block.groundCollision);
    EXPECT_FLOAT_EQ(block.groundHeight, 12.5f);
    EXPECT_FLOAT_EQ(block.avoidanceStiffness, 0.5f);
}

TEST(DeforTessalPropertyTest, NonZeroFlagReadsAsOne)
{
    std::string line = kDefaultLine;
    line.replace(line.find(" 1 1 1 0 1 1 1 0 "), 3, " 7 ");
    DeforTessalProperty block;
    block.proximityVertexTriangle = false;
    ASSERT_TRUE(ScanFromString(block, line, 5));
    EXPECT_TRUE(block.proximityVertexTriangle);
}

TEST(DeforTessalPropertyTest, DamagedLineLeavesEveryFieldAsItWas)
{
    const struct
    {
        const char* name;
        std::string line;
    } cases[] = {
        { "empty", "" },
        { "truncated", "0.02 500000 3 0 500 0 300" },
        { "decimal comma", "0,02 500000 3 0 500 0 300 0 -9000 0 40 2 0 0.0001 1 0 1 0 1 1 1 0 1 1 0 0.001\n" },
        { "word", "0.02 500000 three 0 500 0 300 0 -9000 0 40 2 0 0.0001 1 0 1 0 1 1 1 0 1 1 0 0.001\n" },
        { "float for an int", "0.02 500000 3 0 500 0 300 0 -9000 0 4.5 2 0 0.0001 1 0 1 0 1 1 1 0 1 1 0 0.001\n" },
    };
    for (const auto& c : cases) {
        DeforTessalProperty block;
        block.airDamping = 4.f;
        block.timeStep = 0.5f;
        EXPECT_FALSE(ScanFromString(block, c.line, 5)) << c.name;
        EXPECT_FLOAT_EQ(block.airDamping, 4.f) << c.name;
        EXPECT_FLOAT_EQ(block.timeStep, 0.5f) << c.name;
        EXPECT_EQ(block.cgIterationCount, 50) << c.name;
    }
}

TEST(DeforTessalPropertyTest, WindDefaultsAreNormalisedAndCopiedWithTheBlock)
{
    DeforTessalProperty block;
    EXPECT_NEAR(block.wind.windDirection[0], 0.70710677f, 1e-6f);
    EXPECT_NEAR(block.wind.windDirection[2], -0.70710677f, 1e-6f);
    EXPECT_FLOAT_EQ(block.wind.currentWindDirection[2], block.wind.windDirection[2]);
    block.wind.windActivated = true;
    block.wind.currentWindStrength = 12.f;
    DeforTessalProperty copy(block);
    EXPECT_TRUE(copy.wind.windActivated);
    EXPECT_FLOAT_EQ(copy.wind.currentWindStrength, 12.f);
    copy.SetDefaults();
    EXPECT_TRUE(copy.wind.windActivated) << "SetDefaults leaves the wind part alone";
}
