#include "PatternEditor/Shape2D.h"

#include "PatternEditor/Fabric.h"
#include "PatternEditor/ParametricChalkPoint.h"
#include "PatternEditor/Pattern.h"
#include "Support/GarmentRecordTestFile.h"
#include "Support/GermanNumbers.h"

#include <gtest/gtest.h>

#include <string>

using namespace Tessaly;
using namespace Tessaly::Test;

namespace {

constexpr uint32_t kCurrent = 272;

const std::vector<Vector2> kSquare { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } };

std::string Written(Shape2D& shape)
{
    RecordFile out("");
    EXPECT_TRUE(shape.WriteBinary(out.file));
    const long size = std::ftell(out.file);
    std::string bytes(size_t(size), '\0');
    std::rewind(out.file);
    EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), out.file), bytes.size());
    return bytes;
}

// A shape carrying every field of the record.
void Decorate(Shape2D& shape)
{
    shape.isHole = true;
    shape.renderFold = false;
    shape.innerBKScale = 0.5f;
    shape.foldAngle = 0.25f;
    shape.bendingWingIndices = { 3, 9 };
    shape.localMatrix.m[6] = 12.5f;
    shape.lineWidth = 2.0f;
    shape.lineStyle = 1;
    shape.hidePoints = true;
    shape.isCommentLeader = true;
    shape.commentIndex = 4;
    shape.lines[1]->meshPointIndices = { 7, 8 };
    shape.lines[1]->meshPointFlags = { true, false };
    shape.lines[1]->springIndices = { 11 };
    shape.lines[1]->notches.push_back({ shape.lines[1], 0.5f });
    shape.lines[2]->elastic = true;
    shape.lines[2]->elasticStrength = 500.0f;
    auto* pin = new Pin(0.25f, 4, 30, 0);
    pin->attachedToAvatar = true;
    pin->triangleIndex = 8;
    shape.lines[2]->pins.push_back(pin);
    shape.lines[2]->ownedPins.push_back(pin);
    shape.fabric = new Fabric();
    shape.fabric->name = QStringLiteral("skive");
    shape.fabric->physicalProperty.density = 0.125f;
    shape.isBond = false;
    shape.skivePercent = 30;
}

TEST(ShapeRecordTest, CurrentRecordRoundTripsByteForByte)
{
    Shape2D shape({ { 0, 0 }, { 5, 3 }, { 10, 0 }, { 10, 10 }, { 0, 10 } }, { 0, 2, 0, 0, 0 }, nullptr, true, false,
                  false);
    Decorate(shape);
    const std::string bytes = Written(shape);
    RecordFile in(bytes);
    Shape2D read;
    ASSERT_TRUE(read.ReadBinary(in.file, kCurrent, nullptr, QString(), 0));
    EXPECT_EQ(in.Position(), long(bytes.size()));
    EXPECT_EQ(Written(read), bytes);
    EXPECT_TRUE(read.isHole);
    EXPECT_EQ(read.bendingWingIndices, (std::vector<uint32_t> { 3, 9 }));
    ASSERT_EQ(read.lines.size(), 4u);
    EXPECT_EQ(read.lines[0]->curveType, 2);
    EXPECT_EQ(read.lines[1]->meshPointFlags, (std::vector<bool> { true, false }));
    ASSERT_NE(read.fabric, nullptr);
    EXPECT_EQ(read.fabric->name, QStringLiteral("skive"));
    EXPECT_FALSE(read.isBond);
    EXPECT_EQ(read.skivePercent, 30);
    EXPECT_EQ(read.pointPool.size(), read.points.size());
    EXPECT_TRUE(read.pointPool.owns && read.linePool.owns);
}

TEST(ShapeRecordTest, LinePinsComeBackOwnedByTheLineForTheReadingPatternAndRaiseTheGroupCounter)
{
    Shape2D shape(kSquare, nullptr, true, false, false);
    for (uint32_t group : { 30u, 31u }) {
        auto* pin = new Pin(0.5f, int32_t(group), group, 0);
        shape.lines[1]->pins.push_back(pin);
        shape.lines[1]->ownedPins.push_back(pin);
    }
    const std::string bytes = Written(shape);
    Pattern owner;
    Pin::nextPinGroupId = 5;
    RecordFile in(bytes);
    Shape2D read;
    ASSERT_TRUE(read.ReadBinary(in.file, kCurrent, &owner, QString(), 0));
    EXPECT_EQ(Pin::nextPinGroupId, 32u);
    const Line& line = *read.lines[1];
    ASSERT_EQ(line.pins.size(), 2u);
    EXPECT_TRUE(line.ownedPins.owns);
    EXPECT_EQ(std::vector<Pin*>(line.ownedPins), std::vector<Pin*>(line.pins));
    for (size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(line.pins[k]->patternId, owner.id);
        EXPECT_EQ(line.pins[k]->groupId, 30u + k);
        EXPECT_EQ(line.pins[k]->vertexIndex, int32_t(30 + k));
    }
    EXPECT_EQ(Written(read), bytes);

    // A record cut inside the pins fails and leaves the counter alone.
    Pin::nextPinGroupId = 5;
    RecordFile pinFile("");
    ASSERT_TRUE(line.pins[1]->WriteBinary(pinFile.file));
    std::string pinBytes(49, '\0');
    std::rewind(pinFile.file);
    ASSERT_EQ(std::fread(pinBytes.data(), 1, 49, pinFile.file), 49u);
    const size_t second = bytes.find(pinBytes);
    ASSERT_NE(second, std::string::npos);
    RecordFile cut(bytes.substr(0, second + 20));
    Shape2D partial;
    EXPECT_FALSE(partial.ReadBinary(cut.file, kCurrent, &owner, QString(), 0));
    EXPECT_EQ(Pin::nextPinGroupId, 5u);
}

TEST(ShapeRecordTest, AShapeWithoutWingsOrFabricWritesACountOfZeroAndEndsWithOneZeroByte)
{
    Shape2D shape(kSquare, nullptr, true, false, false);
    const std::string bytes = Written(shape);
    EXPECT_EQ(bytes.substr(10, 4), std::string(4, '\0'));
    EXPECT_EQ(bytes.back(), '\0');
    // Before the fabric byte: colour, style, two flags.
    RecordFile in(bytes);
    Shape2D read;
    ASSERT_TRUE(read.ReadBinary(in.file, kCurrent, nullptr, QString(), 0));
    EXPECT_EQ(read.fabric, nullptr);
}

// One straight line from point 0 to point 1, in the line record of the version.
std::string StraightLineList(uint32_t version)
{
    std::string bytes;
    AppendU32(bytes, 1);
    AppendU32(bytes, 0); // straight
    if (version >= 64)
        AppendU32(bytes, 21);
    AppendU32(bytes, 0);
    AppendU32(bytes, 1);
    AppendU32(bytes, 0); // mesh points
    AppendU32(bytes, 0); // springs
    bytes.push_back(0);
    AppendF32(bytes, 1e7f);
    AppendF32(bytes, 0.8f);
    if (version >= 70)
        AppendU32(bytes, 0);
    if (version >= 85) {
        bytes.push_back(0);
        if (version <= 225)
            AppendU32(bytes, 0);
        AppendU32(bytes, 0);
    }
    if (version >= 214)
        AppendU32(bytes, 0);
    if (version >= 241)
        bytes.push_back(0);
    if (version >= 242) {
        AppendU32(bytes, uint32_t(-1));
        AppendU32(bytes, 0);
    }
    if (version >= 253) {
        AppendU32(bytes, 80);
        AppendU32(bytes, 0);
    }
    if (version >= 258)
        bytes.push_back(0);
    if (version >= 260) {
        AppendF32(bytes, 10.0f);
        if (version >= 261) {
            AppendU32(bytes, 0); // fabric name
            bytes.push_back(0);
            bytes.push_back(0);
            AppendU32(bytes, 0); // colourway index and count
            AppendU32(bytes, 0);
        }
        AppendU32(bytes, 0); // physical block: name, kind, seven values, buckling and friction
        AppendU32(bytes, 0);
        for (int k = 0; k < 12; ++k)
            AppendF32(bytes, 1.0f);
    }
    return bytes;
}

// Builds a record of an older version by hand: header, matrix, points, lines; the test adds the rest.
struct OldRecord
{
    explicit OldRecord(uint32_t version)
    {
        bytes.push_back(0);
        bytes.push_back(1);
        AppendF32(bytes, 0.75f);
        AppendF32(bytes, 0.0f);
        AppendU32(bytes, 1);
        AppendU32(bytes, 5);
        for (float m : { 1.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f })
            AppendF32(bytes, m);
        AppendU32(bytes, 2);
        for (const Vector2& p : { Vector2 { 0, 0 }, Vector2 { 10, 0 } }) {
            AppendF32(bytes, p.x);
            AppendF32(bytes, p.y);
            if (version >= 91)
                AppendU32(bytes, 0);
        }
        bytes += StraightLineList(version);
    }
    std::string bytes;
};

TEST(ShapeRecordTest, Version264CarriesNotchRecordsAfterTheLinesAnd265DoesNot)
{
    for (uint32_t version : { 264u, 265u }) {
        OldRecord record(version);
        if (version == 264) {
            AppendU32(record.bytes, 1);
            AppendU32(record.bytes, 2);
            record.bytes += "n1";
            for (int k = 0; k < 4; ++k)
                AppendF32(record.bytes, 1.0f);
            AppendU32(record.bytes, uint32_t(-1));
        }
        AppendU32(record.bytes, 0); // legacy stitch lines
        AppendU32(record.bytes, 0); // stitch lines
        AppendF32(record.bytes, 3.0f);
        for (int k = 0; k < 4; ++k)
            AppendF32(record.bytes, 1.0f);
        AppendU32(record.bytes, 0);
        record.bytes.push_back(0);
        record.bytes.push_back(0);
        record.bytes.push_back(0);
        RecordFile in(record.bytes);
        Shape2D read;
        ASSERT_TRUE(read.ReadBinary(in.file, version, nullptr, QString(), 10)) << version;
        EXPECT_EQ(in.Position(), long(record.bytes.size()));
        EXPECT_EQ(read.bendingWingIndices, std::vector<uint32_t> { 15 });
        EXPECT_EQ(read.lineWidth, 3.0f);
        EXPECT_EQ(read.lines.size(), 1u);
    }
}

TEST(ShapeRecordTest, OldBinaryRecordsStopAtTheirVersionGates)
{
    // Version 82 ends after the legacy stitch list: no look fields, no comment flag, no fabric.
    OldRecord record(82);
    AppendU32(record.bytes, 0); // notches
    AppendU32(record.bytes, 0); // legacy stitch lines
    RecordFile in(record.bytes);
    Shape2D read;
    ASSERT_TRUE(read.ReadBinary(in.file, 82, nullptr, QString(), 0));
    EXPECT_EQ(in.Position(), long(record.bytes.size()));
    EXPECT_EQ(read.lineWidth, 1.0f);
    EXPECT_TRUE(read.renderFold);
    EXPECT_EQ(read.lines[0]->label.subGid, 21);
}

TEST(ShapeRecordTest, DummyShapesReadPlainPointsUpTo262AndChalkPointsFrom263)
{
    Pattern pattern;
    for (uint32_t version : { 262u, 263u }) {
        std::string bytes;
        bytes.push_back(0);
        bytes.push_back(1);
        AppendF32(bytes, 1.0f);
        AppendF32(bytes, 0.0f);
        AppendU32(bytes, 0);
        for (float m : { 1.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f })
            AppendF32(bytes, m);
        AppendU32(bytes, 2);
        for (float x : { 0.0f, 10.0f }) {
            AppendF32(bytes, x);
            AppendF32(bytes, 0.0f);
            AppendU32(bytes, 0);
            if (version >= 263) {
                AppendU32(bytes, uint32_t(-1));
                bytes += std::string(8, '\0'); // reserved before version 272
                for (int k = 0; k < 3; ++k)
                    AppendF32(bytes, 0.0f);
            }
        }
        bytes += StraightLineList(version);
        AppendU32(bytes, 0); // notches
        AppendU32(bytes, 0);
        AppendU32(bytes, 0);
        AppendF32(bytes, 1.0f);
        for (int k = 0; k < 4; ++k)
            AppendF32(bytes, 1.0f);
        AppendU32(bytes, 0);
        bytes.push_back(0);
        bytes.push_back(0);
        bytes.push_back(0);
        RecordFile in(bytes);
        Shape2D dummy;
        dummy.Init(false, 31);
        ASSERT_TRUE(dummy.ReadBinary(in.file, version, &pattern, QString(), 0)) << version;
        EXPECT_EQ(in.Position(), long(bytes.size())) << version;
        auto* chalk = dynamic_cast<ParametricChalkPoint*>(dummy.points[1]);
        ASSERT_NE(chalk, nullptr);
        EXPECT_EQ(chalk->owner, &pattern);
        EXPECT_EQ(chalk->triangle, -1);
    }
}

const char kTextRecord37[] = "Color: 0.1 0.2 0.3\n"
                             "IsHole: 1\n"
                             "Bending 0.5 0.25\n"
                             "BendingWingIndexCount: 2\n"
                             "3 4 \n"
                             "Transformer: 1 0 5.5 0 1 6.25\n"
                             "PointCount: 3\n"
                             "0 0 10.5 0 10 10 \n"
                             "LineCount: 3\n"
                             "LINE 0 1 0 0 0 10000000 0.8 \n"
                             "LINE 1 2 0 0 0 10000000 0.8 \n"
                             "STRAIGHT 2 0 0 0 0 10000000 0.8 \n";

TEST(ShapeRecordTest, TextRecordsReadTheSameUnderAGermanLocale)
{
    const auto readText = [](uint32_t version) {
        RecordFile in(kTextRecord37);
        auto shape = std::make_unique<Shape2D>();
        EXPECT_TRUE(shape->ReadBinary(in.file, version, nullptr, QString(), 0)) << version;
        return shape;
    };
    const auto plain = readText(37);
    EXPECT_TRUE(plain->isHole);
    EXPECT_EQ(plain->innerBKScale, 1.0f);
    EXPECT_EQ(plain->foldAngle, 0.25f);
    EXPECT_EQ(plain->localMatrix.m[6], 5.5f);
    EXPECT_EQ(plain->localMatrix.m[7], 6.25f);
    ASSERT_EQ(plain->points.size(), 3u);
    EXPECT_EQ(plain->points[1]->position.x, 10.5f);
    ASSERT_EQ(plain->lines.size(), 3u);
    EXPECT_TRUE(plain->lines.IsClosed());
    EXPECT_EQ(readText(38)->innerBKScale, 0.5f);

    GERMAN_NUMBERS_OR_SKIP(german);
    const auto underGerman = readText(37);
    EXPECT_EQ(underGerman->points[1]->position.x, 10.5f);
    EXPECT_EQ(underGerman->localMatrix.m[7], 6.25f);
    EXPECT_EQ(underGerman->foldAngle, 0.25f);
}

TEST(ShapeRecordTest, TruncatedOrOversizedRecordsFailWithoutChangingTheShape)
{
    Shape2D shape({ { 0, 0 }, { 5, 3 }, { 10, 0 }, { 10, 10 } }, { 0, 2, 0, 0 }, nullptr, true, false, false);
    Decorate(shape);
    const std::string bytes = Written(shape);
    for (size_t cut : { size_t(1), size_t(20), bytes.size() / 2, bytes.size() - 1 }) {
        RecordFile in(bytes.substr(0, cut));
        Shape2D read(kSquare, nullptr, true, false, false);
        const std::string before = Written(read);
        EXPECT_FALSE(read.ReadBinary(in.file, kCurrent, nullptr, QString(), 0)) << cut;
        EXPECT_EQ(Written(read), before) << cut;
    }
    std::string huge = bytes;
    huge[10] = char(0xFF);
    huge[11] = char(0xFF);
    huge[12] = char(0xFF);
    huge[13] = char(0x0F);
    RecordFile in(huge);
    Shape2D read;
    EXPECT_FALSE(read.ReadBinary(in.file, kCurrent, nullptr, QString(), 0));
    EXPECT_TRUE(read.points.empty());
}

TEST(ShapeRecordTest, ALinePointingPastThePointListIsRefused)
{
    OldRecord record(265);
    // The line's end point index is the 8th word after the two points (the straight geometry).
    const size_t endIndexAt = 18 + 36 + 4 + 2 * 12 + 4 + 4 + 4 + 4;
    record.bytes[endIndexAt] = 9;
    record.bytes += std::string(40, '\0');
    RecordFile in(record.bytes);
    Shape2D read;
    EXPECT_FALSE(read.ReadBinary(in.file, 265, nullptr, QString(), 0));
    EXPECT_TRUE(read.lines.empty());
}

TEST(ShapeRecordTest, InternalShapeIndexIsThePositionInThePatternsList)
{
    Pattern pattern;
    Shape2D first;
    Shape2D second;
    pattern.AddChild(&first);
    pattern.AddChild(&second);
    pattern.internalShapes.assign({ &first, &second });
    EXPECT_EQ(second.GetInternalShapeIndex(), 1);
    Shape2D parent;
    Shape2D loose;
    parent.AddChild(&loose);
    EXPECT_EQ(loose.GetInternalShapeIndex(), -1);
    parent.RemoveChild(&loose);
    pattern.RemoveChild(&first);
    pattern.RemoveChild(&second);
}

} // namespace
