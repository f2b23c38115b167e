#include "Common/BinaryFile.h"

#include "../Geometry/GarmentRecordTestFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

using namespace Tessaly;
using namespace Tessaly::Test;

namespace {

// Each field of the fixture with its bytes as stored, lowest byte first.
const std::string kFixture = std::string("\xab"
                                         "\x02\x01"
                                         "\xfe\xff\xff\xff"
                                         "\x44\x33\x22\x11"
                                         "\x00\x00\x80\x3f"
                                         "\x08\x07\x06\x05\x04\x03\x02\x01"
                                         "\x00\x00\x00\x00\x00\x00\x00\xc0"
                                         "\x00\x00\x00\x40\x00\x00\x40\x40",
                                         39);

TEST(BinaryFile, FieldsAreStoredLittleEndianWhateverTheMachine)
{
    RecordFile in(kFixture);
    uint8_t byte = 0;
    uint16_t half = 0;
    int32_t negative = 0;
    uint32_t word = 0;
    float one = 0;
    int64_t wide = 0;
    double minusTwo = 0;
    float pair[2] = {};
    ASSERT_TRUE(ReadValue(in.file, byte) && ReadValue(in.file, half) && ReadI32(in.file, negative)
                && ReadU32(in.file, word) && ReadF32(in.file, one) && ReadValue(in.file, wide)
                && ReadValue(in.file, minusTwo) && ReadValues(in.file, pair));
    EXPECT_EQ(byte, 0xab);
    EXPECT_EQ(half, 0x0102);
    EXPECT_EQ(negative, -2);
    EXPECT_EQ(word, 0x11223344u);
    EXPECT_EQ(one, 1.0f);
    EXPECT_EQ(wide, 0x0102030405060708);
    EXPECT_EQ(minusTwo, -2.0);
    EXPECT_EQ(pair[0], 2.0f);
    EXPECT_EQ(pair[1], 3.0f);
    EXPECT_EQ(in.Position(), long(kFixture.size()));

    RecordFile out("");
    const float writtenPair[2] = { 2.0f, 3.0f };
    ASSERT_TRUE(WriteValue(out.file, uint8_t(0xab)) && WriteValue(out.file, uint16_t(0x0102)) && WriteI32(out.file, -2)
                && WriteU32(out.file, 0x11223344u) && WriteF32(out.file, 1.0f)
                && WriteValue(out.file, int64_t(0x0102030405060708)) && WriteValue(out.file, -2.0)
                && WriteValues(out.file, writtenPair));
    EXPECT_EQ(out.Written(), kFixture);
}

TEST(BinaryFile, ShortFieldsFailAndLeaveTheTargetAsItWas)
{
    RecordFile in(kFixture.substr(0, 3 + 2));
    uint8_t byte = 0;
    uint16_t half = 0;
    int32_t value = 7;
    float pair[2] = { 5.0f, 6.0f };
    ASSERT_TRUE(ReadValue(in.file, byte) && ReadValue(in.file, half));
    EXPECT_FALSE(ReadI32(in.file, value));
    EXPECT_EQ(value, 7);

    RecordFile shortPair(kFixture.substr(31, 6));
    EXPECT_FALSE(ReadValues(shortPair.file, pair));
    EXPECT_EQ(pair[0], 5.0f);
    EXPECT_EQ(pair[1], 6.0f);
}

TEST(BinaryFile, ACountMustFitWhatIsLeft)
{
    const struct
    {
        const char* name;
        uint64_t count;
        uint64_t minimum;
        bool fits;
    } cases[] = {
        { "exactly what is left", 4, 8, true },
        { "one record too many", 5, 8, false },
        { "nothing", 0, 8, true },
        { "records of no stated size take a byte each", 32, 0, true },
        { "a byte too many", 33, 0, false },
        { "a count whose bytes overflow", std::numeric_limits<uint64_t>::max() / 4 + 1, 8, false },
    };
    for (const auto& c : cases) {
        RecordFile known(std::string(36, 'x'));
        uint32_t skipped = 0;
        ASSERT_TRUE(ReadU32(known.file, skipped));
        EXPECT_EQ(CountFits(known.file, c.count, c.minimum), c.fits) << c.name;
        EXPECT_EQ(known.Position(), 4) << c.name << ": the check does not move the read position";

        // A stream that cannot tell what is left holds no count at all.
        UnsizedRecordFile unknown(std::string(36, 'x'));
        ASSERT_NE(unknown.file, nullptr);
        EXPECT_FALSE(CountFits(unknown.file, c.count, c.minimum)) << c.name;
    }
    EXPECT_FALSE(CountFitsIn(1, 1, -1));
    EXPECT_TRUE(CountFitsIn(2, 3, 6));
}

} // namespace
