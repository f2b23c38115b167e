#include "PatternEditor/PointList.h"

#include "PatternEditor/LineList.h"

#include <QXmlStreamWriter>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace Tessaly;

namespace {

// An outline of four points and four lines, all owned here; line 1 is a curve with two curve points.
class Outline : public ::testing::Test
{
protected:
    Outline()
    {
        for (const Vector2& p : { Vector2 { 0, 0 }, Vector2 { 10, 0 }, Vector2 { 10, 10 }, Vector2 { 0, 10 } })
            points.push_back(new Point(p, false, 0));
        for (int i = 0; i < 4; ++i)
            lines.push_back(new Line(points[i], points[(i + 1) % 4]));
        lines[1]->curveType = 2;
        lines[1]->curvePoints.owns = true;
        lines[1]->curvePoints.push_back(new Point({ 12, 3 }, false, 2));
        lines[1]->curvePoints.push_back(new Point({ 12, 7 }, false, 2));
    }

    PointList points { true };
    LineList lines { true };
};

// A scratch file that closes itself.
struct ScratchFile
{
    ScratchFile()
        : file(std::tmpfile())
    { }
    ~ScratchFile()
    {
        if (file)
            std::fclose(file);
    }
    void Write(const std::string& bytes)
    {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::rewind(file);
    }
    FILE* file;
};

std::string Bytes(const std::vector<float>& floats, int32_t leadingCount)
{
    std::string bytes(reinterpret_cast<const char*>(&leadingCount), sizeof leadingCount);
    bytes.append(reinterpret_cast<const char*>(floats.data()), floats.size() * sizeof(float));
    return bytes;
}

} // namespace

TEST_F(Outline, AllSelectedNeedsEveryLineAndAtLeastOne)
{
    EXPECT_FALSE(LineList().AreAllSelected());
    for (Line* line : lines)
        line->Select();
    EXPECT_TRUE(lines.AreAllSelected());
    lines[2]->Deselect();
    EXPECT_FALSE(lines.AreAllSelected());
}

TEST_F(Outline, SelectedLinePointsListASharedPointOnce)
{
    lines[0]->Select();
    lines[1]->Select();
    points[3]->Select(); // a selected end point of an unselected line
    PointList collected(true);
    collected.CollectSelectedLinePoints(lines);
    EXPECT_FALSE(collected.owns);
    ASSERT_EQ(collected.size(), 4u);
    for (Point* p : points)
        EXPECT_NE(collected.IndexOf(p), PointList::npos);
}

TEST_F(Outline, LinePointsByMode)
{
    PointList collected;
    // Mode 0: curve points of a curve whose end point is selected.
    points[2]->Select();
    collected.CollectLinePoints(lines, 0);
    EXPECT_EQ(collected, (std::vector<Point*>(lines[1]->curvePoints.begin(), lines[1]->curvePoints.end())));
    // Mode 1 needs the line itself.
    collected.CollectLinePoints(lines, 1);
    EXPECT_TRUE(collected.empty());
    lines[1]->Select();
    collected.CollectLinePoints(lines, 1);
    EXPECT_EQ(collected.size(), 2u);
    // Mode 2: only the first selected curve point.
    for (Point* p : lines[1]->curvePoints)
        p->Select();
    collected.CollectLinePoints(lines, 2);
    ASSERT_EQ(collected.size(), 1u);
    EXPECT_EQ(collected.front(), lines[1]->curvePoints.front());
}

TEST_F(Outline, NearestPointTakesTheFirstOfEqualDistances)
{
    EXPECT_EQ(PointList().FindNearestPoint({ 0, 0 }), nullptr);
    EXPECT_EQ(points.FindNearestPoint({ 9, 1 }), points[1]);
    EXPECT_EQ(points.FindNearestPoint({ 5, 0 }), points[0]);
}

TEST_F(Outline, NumberingAndSizes)
{
    points.RenumberPoints();
    for (size_t i = 0; i < points.size(); ++i)
        EXPECT_EQ(points[i]->outlineIndex, int32_t(i));

    points[2]->sizePositions = { { 10, 10 }, { 11, 11 }, { 12, 12 } };
    EXPECT_TRUE(points.HasSizePosition(2));
    EXPECT_FALSE(points.HasSizePosition(3));
    points.SetSizeIndex(1);
    EXPECT_EQ(points[2]->position, (Vector2 { 11, 11 }));
    EXPECT_EQ(points[0]->position, (Vector2 { 0, 0 })); // past its end: its last stored position
    points.SetSizeIndex(7);
    EXPECT_EQ(points[2]->position, (Vector2 { 12, 12 }));
}

TEST_F(Outline, CopiesAreNewPointsWithTheSamePositions)
{
    PointList copy(true);
    copy.push_back(new Point({ 99, 99 }, false, 0));
    copy.CopyFrom(points, nullptr);
    ASSERT_EQ(copy.size(), points.size());
    for (size_t i = 0; i < copy.size(); ++i) {
        EXPECT_NE(copy[i], points[i]);
        EXPECT_EQ(copy[i]->position, points[i]->position);
        EXPECT_EQ(copy[i]->sizePositions, points[i]->sizePositions);
    }
}

TEST_F(Outline, BinaryRecordRoundTrips)
{
    points[1]->sizePositions = { { 10, 0 }, { 10.5f, -1 } };
    ScratchFile scratch;
    ASSERT_TRUE(points.WriteBinary(scratch.file));
    std::rewind(scratch.file);
    PointList read(true);
    ASSERT_TRUE(read.Read(scratch.file, 100, nullptr));
    ASSERT_EQ(read.size(), points.size());
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i]->position, points[i]->position);
        EXPECT_EQ(read[i]->sizePositions, points[i]->sizePositions);
    }
}

TEST(PointListTest, XmlElementsCarrySixSignificantDigits)
{
    PointList list(true);
    list.push_back(new Point({ 250, 1.23456789f }, false, 0));
    list.push_back(new Point({ -0.5f, 1234567.0f }, false, 0));
    QString text;
    QXmlStreamWriter writer(&text);
    list.WriteXml(writer);
    EXPECT_EQ(text, QStringLiteral("<Point X=\"250\" Y=\"1.23457\"/><Point X=\"-0.5\" Y=\"1.23457e+06\"/>"));
}

TEST(PointListTest, OldRecordsByVersion)
{
    {
        // Version 49: text.
        ScratchFile scratch;
        scratch.Write("PointCount: 2\r\n1.5 -2 3 4 \n\nrest");
        PointList read(true);
        ASSERT_TRUE(read.Read(scratch.file, 49, nullptr));
        ASSERT_EQ(read.size(), 2u);
        EXPECT_EQ(read[0]->position, (Vector2 { 1.5f, -2 }));
        EXPECT_EQ(read[1]->sizePositions, (std::vector<Vector2> { { 3, 4 } }));
    }
    {
        // Version 50: a 4-byte count and bare positions, no per-size positions.
        ScratchFile scratch;
        scratch.Write(Bytes({ 1, 2, 3, 4 }, 2));
        PointList read(true);
        ASSERT_TRUE(read.Read(scratch.file, 50, nullptr));
        ASSERT_EQ(read.size(), 2u);
        EXPECT_EQ(read[1]->position, (Vector2 { 3, 4 }));
        EXPECT_EQ(read[1]->sizePositions.size(), 1u);
    }
    {
        ScratchFile scratch;
        scratch.Write(Bytes({ 1, 2 }, 1));
        PointList read(true);
        EXPECT_FALSE(read.Read(scratch.file, 49, nullptr)); // expects the text line
    }
}

TEST(PointListTest, DamagedRecordsFailAndLeaveTheListUnchanged)
{
    const std::string cases[] = {
        "", // empty
        Bytes({ 1, 2, 3 }, 2), // truncated point
        Bytes({ 1, 2 }, 1000000), // count larger than the file
        Bytes({ 1, 2 }, -1), // negative count
        Bytes({ 1, 2, 0 }, 1).replace(12, 4, std::string("\xff\xff\xff\x7f", 4)), // per-size count too large
        Bytes({ 1, 2, 0, 1 }, 1).replace(12, 4, std::string("\x01\0\0\0", 4)), // per-size position cut short
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        ScratchFile scratch;
        scratch.Write(cases[i]);
        PointList list(true);
        Point* kept = new Point({ 7, 7 }, false, 0);
        list.push_back(kept);
        EXPECT_FALSE(list.Read(scratch.file, 100, nullptr)) << "case " << i;
        ASSERT_EQ(list.size(), 1u) << "case " << i;
        EXPECT_EQ(list.front(), kept);
    }
}
