#include "Ingredient/Arrangement.h"

#include "Support/GarmentRecordTestFile.h"

#include <gtest/gtest.h>

#include <string>

using namespace Tessaly;
using namespace Tessaly::Test;

namespace {

Arrangement Placed()
{
    Arrangement a;
    a.name = QStringLiteral("Front Chest");
    a.panName = QStringLiteral("Torso");
    a.type = Arrangement::Flat;
    a.positionX = -0.25f;
    a.positionY = 0.125f;
    a.offset = 12.0f;
    a.orientation = 90.0f;
    a.upDownReverse = true;
    a.leftRightReverse = false;
    a.wrapDirection = 2;
    return a;
}

std::string Written(const Arrangement& a)
{
    RecordFile out("");
    EXPECT_TRUE(a.Write(out.file));
    std::string bytes(size_t(std::ftell(out.file)), '\0');
    std::rewind(out.file);
    EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), out.file), bytes.size());
    return bytes;
}

void ExpectPlacedFields(const Arrangement& read, int32_t wrapDirection)
{
    EXPECT_EQ(read.name, QStringLiteral("Front Chest"));
    EXPECT_EQ(read.panName, QStringLiteral("Torso"));
    EXPECT_EQ(read.type, Arrangement::Flat);
    EXPECT_EQ(read.positionX, -0.25f);
    EXPECT_EQ(read.positionY, 0.125f);
    EXPECT_EQ(read.offset, 12.0f);
    EXPECT_EQ(read.orientation, 90.0f);
    EXPECT_TRUE(read.upDownReverse);
    EXPECT_FALSE(read.leftRightReverse);
    EXPECT_EQ(read.wrapDirection, wrapDirection);
}

} // namespace

TEST(ArrangementTest, RecordHoldsItsFieldsInOrder)
{
    const std::string bytes = Written(Placed());
    std::string expected;
    AppendU32(expected, 11);
    expected += "Front Chest";
    AppendU32(expected, 5);
    expected += "Torso";
    AppendU32(expected, 0);
    for (float v : { -0.25f, 0.125f, 12.0f, 90.0f })
        AppendF32(expected, v);
    expected.push_back(1);
    expected.push_back(0);
    AppendU32(expected, 2);
    EXPECT_EQ(bytes, expected);
}

TEST(ArrangementTest, BinaryRecordsReadTheWrapDirectionFromVersion88)
{
    const std::string current = Written(Placed());
    for (unsigned version : { 274u, 88u, 87u, 50u }) {
        const std::string bytes = version >= 88 ? current : current.substr(0, current.size() - 4);
        RecordFile in(bytes);
        Arrangement read;
        read.SetDefaults(Arrangement::Curved);
        read.shown = false;
        ASSERT_TRUE(read.Read(in.file, version)) << version;
        EXPECT_EQ(in.Position(), long(bytes.size())) << version;
        ExpectPlacedFields(read, version >= 88 ? 2 : 1);
        EXPECT_FALSE(read.shown);
    }
}

TEST(ArrangementTest, TextRecordsReadTheReverseFlagsFromVersion40)
{
    struct Case
    {
        unsigned version;
        const char* text;
        bool upDown;
        bool leftRight;
    };
    const Case cases[] = {
        { 49, "\"Back\" \"Torso\" 1 0.5 -0.25 4 180 0 7\r\nnext", false, true },
        { 40, "\"Back\" \"Torso\" 1 0.5 -0.25 4 180 1 0\nnext", true, false },
        { 39, "\"Back\" \"Torso\" 1 0.5 -0.25 4 180\nnext", false, false },
    };
    for (const Case& c : cases) {
        RecordFile in(c.text);
        Arrangement read;
        ASSERT_TRUE(read.Read(in.file, c.version)) << c.version;
        EXPECT_EQ(read.name, QStringLiteral("Back"));
        EXPECT_EQ(read.panName, QStringLiteral("Torso"));
        EXPECT_EQ(read.type, Arrangement::Curved);
        EXPECT_EQ(read.positionX, 0.5f);
        EXPECT_EQ(read.positionY, -0.25f);
        EXPECT_EQ(read.offset, 4.0f);
        EXPECT_EQ(read.orientation, 180.0f);
        EXPECT_EQ(read.upDownReverse, c.upDown) << c.version;
        EXPECT_EQ(read.leftRightReverse, c.leftRight) << c.version;
        EXPECT_EQ(read.wrapDirection, 1);
        char rest[5] = {};
        EXPECT_EQ(std::fread(rest, 1, 4, in.file), 4u) << c.version;
        EXPECT_STREQ(rest, "next") << c.version;
    }
}

TEST(ArrangementTest, ShortOrDamagedRecordFailsWithoutChangingThePoint)
{
    const std::string bytes = Written(Placed());
    struct Case
    {
        unsigned version;
        std::string bytes;
    };
    const Case cases[] = {
        { 274, bytes.substr(0, 3) },
        { 274, bytes.substr(0, 30) },
        { 274, bytes.substr(0, bytes.size() - 1) },
        { 45, "\"Back\" \"Torso\" 1 0.5 x 4 180 0 1\n" },
        { 45, "\"Back\" \"Torso\" 1 0.5" },
    };
    for (const Case& c : cases) {
        RecordFile in(c.bytes);
        Arrangement read;
        read.SetDefaults(Arrangement::Curved);
        EXPECT_FALSE(read.Read(in.file, c.version)) << c.bytes.size();
        EXPECT_EQ(read.name, QStringLiteral("Arrangement Point"));
        EXPECT_TRUE(read.panName.isEmpty());
        EXPECT_EQ(read.positionY, 0.0f);
        EXPECT_FALSE(read.upDownReverse);
    }
}
