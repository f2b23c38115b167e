#include "PatternEditor/Pin.h"

#include "Support/GarmentRecordTestFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tessaly;
using namespace Tessaly::Test;

namespace {

std::string Written(const Pin& pin)
{
    RecordFile out("");
    EXPECT_TRUE(pin.WriteBinary(out.file));
    std::string bytes(size_t(std::ftell(out.file)), '\0');
    std::rewind(out.file);
    EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), out.file), bytes.size());
    return bytes;
}

Pin AttachedPin()
{
    Pin pin(0.375f, Vector2 { 12.5f, -3.0f }, 41, 9, 77);
    pin.attachedToAvatar = true;
    pin.solidIndex = 2;
    pin.triangleIndex = 1234;
    pin.barycentric = { 0.25f, 0.5f, 0.25f };
    pin.solidTriangleCount = 5000;
    pin.solidVertexCount = 2600;
    return pin;
}

} // namespace

TEST(PinTest, RecordHoldsTheTenFieldsInOrderInFortyNineBytes)
{
    const std::string bytes = Written(AttachedPin());
    std::string expected;
    AppendF32(expected, 0.375f);
    AppendF32(expected, 12.5f);
    AppendF32(expected, -3.0f);
    AppendU32(expected, 41);
    expected.push_back(1);
    AppendU32(expected, 2);
    AppendU32(expected, 1234);
    AppendF32(expected, 0.25f);
    AppendF32(expected, 0.5f);
    AppendF32(expected, 0.25f);
    AppendU32(expected, 5000);
    AppendU32(expected, 2600);
    AppendU32(expected, 9);
    EXPECT_EQ(bytes.size(), 49u);
    EXPECT_EQ(bytes, expected);
}

TEST(PinTest, ReadingTheCurrentRecordGivesBackEveryStoredFieldAndTakesThePatternFromTheReader)
{
    const Pin source = AttachedPin();
    RecordFile in(Written(source));
    uint32_t counter = 0;
    Pin read(in.file, 272, counter, 5);
    EXPECT_EQ(in.Position(), 49);
    EXPECT_EQ(read.type, 35);
    EXPECT_EQ(read.patternId, 5u);
    EXPECT_EQ(read.groupId, 9u);
    EXPECT_EQ(read.lineParameter, 0.375f);
    EXPECT_EQ(read.localPosition.x, 12.5f);
    EXPECT_EQ(read.localPosition.y, -3.0f);
    EXPECT_EQ(read.vertexIndex, 41);
    EXPECT_TRUE(read.attachedToAvatar);
    EXPECT_EQ(read.solidIndex, 2);
    EXPECT_EQ(read.triangleIndex, 1234);
    EXPECT_EQ(read.barycentric.y, 0.5f);
    EXPECT_EQ(read.solidTriangleCount, 5000);
    EXPECT_EQ(read.solidVertexCount, 2600);
    EXPECT_EQ(Written(read), Written(source));
}

TEST(PinTest, GroupCounterFollowsTheFileVersion)
{
    struct Case
    {
        unsigned version;
        std::vector<uint32_t> storedGroups;
        uint32_t counterBefore;
        std::vector<uint32_t> expectedGroups;
        uint32_t counterAfter;
    };
    const Case cases[] = {
        // Old pins carry no group: each takes the counter and raises it.
        { 208, { 0, 0, 0 }, 5, { 5, 6, 7 }, 8 },
        { 209, { 12 }, 5, { 12 }, 13 },
        { 209, { 12 }, 20, { 12 }, 20 },
        { 209, { 12 }, 12, { 12 }, 13 },
        // The comparison is unsigned: a group with the top bit set is above a small counter.
        { 272, { 0x80000000u }, 3, { 0x80000000u }, 0x80000001u },
    };
    for (const Case& c : cases) {
        std::string bytes;
        for (uint32_t group : c.storedGroups) {
            std::string one = Written(Pin(0.0f, 3, group, 1));
            if (c.version < 209)
                one.resize(45);
            bytes += one;
        }
        RecordFile in(bytes);
        uint32_t counter = c.counterBefore;
        std::vector<uint32_t> groups;
        for (size_t k = 0; k < c.storedGroups.size(); ++k) {
            Pin pin;
            ASSERT_TRUE(pin.ReadBinary(in.file, c.version, counter)) << c.version;
            groups.push_back(pin.groupId);
        }
        EXPECT_EQ(in.Position(), long(bytes.size())) << c.version;
        EXPECT_EQ(groups, c.expectedGroups) << c.version;
        EXPECT_EQ(counter, c.counterAfter) << c.version;
    }
}

TEST(PinTest, TruncatedRecordFailsWithoutChangingThePinOrTheCounter)
{
    const std::string bytes = Written(AttachedPin());
    for (size_t cut : { size_t(0), size_t(12), size_t(48) }) {
        RecordFile in(bytes.substr(0, cut));
        uint32_t counter = 4;
        Pin pin(0.5f, 7, 3, 1);
        EXPECT_FALSE(pin.ReadBinary(in.file, 272, counter)) << cut;
        EXPECT_EQ(counter, 4u);
        EXPECT_EQ(pin.lineParameter, 0.5f);
        EXPECT_EQ(pin.vertexIndex, 7);
        EXPECT_EQ(pin.groupId, 3u);
        EXPECT_FALSE(pin.attachedToAvatar);
    }
}

TEST(PinTest, CopyIsANewElementWithEveryField)
{
    Pin source = AttachedPin();
    source.hasRecordedPosition = true;
    source.recordedPosition = { 1.0f, 2.0f, 3.0f };
    const Pin copy(source);
    EXPECT_NE(copy.id, source.id);
    EXPECT_EQ(Written(copy), Written(source));
    EXPECT_EQ(copy.patternId, 77u);
    EXPECT_TRUE(copy.hasRecordedPosition);
    EXPECT_EQ(copy.recordedPosition.z, 3.0f);
}
