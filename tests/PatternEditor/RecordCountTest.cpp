// Counts read from pattern records are bounded by what is left of the file before anything is allocated.

#include "../Geometry/GarmentRecordTestFile.h"
#include "PatternEditor/GrainLineInfo.h"
#include "PatternEditor/Memo.h"
#include "PatternEditor/Point.h"
#include "PatternEditor/PointList.h"
#include "Support/AllocationProbe.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace Tessaly;
using namespace Tessaly::Test;

namespace {

constexpr unsigned kVersion = 273;
// Far more entries than the one record that follows; reserving room for them would be tens of megabytes.
constexpr uint32_t kWildCount = 1u << 22;
constexpr size_t kSmallAllocation = 1u << 20;

std::string PointRecord(uint32_t sizeCount)
{
    std::string bytes;
    AppendF32(bytes, 1.0f);
    AppendF32(bytes, 2.0f);
    AppendU32(bytes, sizeCount);
    AppendF32(bytes, 3.0f);
    AppendF32(bytes, 4.0f);
    return bytes;
}

std::string CountThen(uint32_t count, const std::string& record)
{
    std::string bytes;
    AppendU32(bytes, count);
    return bytes + record;
}

std::string MemoRecord()
{
    std::string bytes;
    AppendU32(bytes, 0); // empty text
    for (float value : { 1.5f, -2.0f, 0.25f, 0.5f })
        AppendF32(bytes, value);
    AppendU32(bytes, 7);
    return bytes;
}

std::string GrainLineRecord()
{
    std::string bytes;
    for (float value : { 1.0f, 2.0f, 30.0f })
        AppendF32(bytes, value);
    return bytes;
}

struct ReaderCase
{
    const char* name;
    // The record with the given count in front of a single entry.
    std::function<std::string(uint32_t)> record;
    // Reads the record; on success checks what was read.
    std::function<bool(FILE*)> read;
};

const ReaderCase kReaders[] = {
    { "point sizes", [](uint32_t n) { return PointRecord(n); },
      [](FILE* file) {
          Point point;
          if (!point.ReadBinary(file, kVersion, nullptr))
              return false;
          EXPECT_EQ(point.sizePositions, (std::vector<Vector2> { { 3.0f, 4.0f } }));
          return true;
      } },
    { "point list", [](uint32_t n) { return CountThen(n, PointRecord(1)); },
      [](FILE* file) {
          PointList points(true);
          if (!points.Read(file, kVersion, nullptr))
              return false;
          EXPECT_EQ(points.size(), 1u);
          return true;
      } },
    { "memo list", [](uint32_t n) { return CountThen(n, MemoRecord()); },
      [](FILE* file) {
          MemoList memos(true);
          if (!memos.Read(file, kVersion, nullptr))
              return false;
          EXPECT_EQ(memos.size(), 1u);
          EXPECT_EQ(memos.empty() ? 0 : memos[0]->triangleIndex, 7);
          return true;
      } },
    { "grain lines", [](uint32_t n) { return CountThen(n, GrainLineRecord()); },
      [](FILE* file) {
          GrainLineInfoList grainLines;
          if (!grainLines.Read(file, 1))
              return false;
          EXPECT_EQ(grainLines.entries.size(), 1u);
          EXPECT_EQ(grainLines.entries.empty() ? 0.0f : grainLines.entries[0].angle, 30.0f);
          return true;
      } },
};

TEST(RecordCountTest, ValidRecordsStillRead)
{
    for (const ReaderCase& reader : kReaders) {
        RecordFile in(reader.record(1));
        EXPECT_TRUE(reader.read(in.file)) << reader.name;
        EXPECT_EQ(in.Position(), long(reader.record(1).size())) << reader.name;
    }
}

TEST(RecordCountTest, ACountBeyondTheFileIsRefusedWithoutAllocating)
{
    for (const ReaderCase& reader : kReaders) {
        const std::string bytes = reader.record(kWildCount);
        {
            RecordFile known(bytes);
            AllocationProbe probe;
            EXPECT_FALSE(reader.read(known.file)) << reader.name;
            EXPECT_LT(probe.Largest(), kSmallAllocation) << reader.name;
        }
        {
            UnsizedRecordFile unknown(bytes);
            ASSERT_NE(unknown.file, nullptr);
            AllocationProbe probe;
            EXPECT_FALSE(reader.read(unknown.file)) << reader.name << " (size unknown)";
            EXPECT_LT(probe.Largest(), kSmallAllocation) << reader.name << " (size unknown)";
        }
    }
}

} // namespace
