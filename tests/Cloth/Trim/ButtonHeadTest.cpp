#include "Cloth/Trim/ButtonBase.h"

#include "../../Geometry/GarmentRecordTestFile.h"
#include "Common/GarmentFileVersion.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/Point.h"
#include "Support/MessageSpy.h"
#include "TrimFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tessaly::Test {
namespace {

class ButtonHeadTest : public TrimFixture
{
protected:
    ButtonHead* MakeHead(Pattern* piece, ButtonHeadStyle* style)
    {
        auto* head = new ButtonHead();
        head->SetStyle(style);
        head->label = QStringLiteral("Top button");
        head->threadLength = 2.5f;
        head->ButtonBase::points = { Entry(piece, 1, 5.0f, 5.0f) };
        head->Mesh3D::positions = { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } };
        head->Mesh3D::vertexCount = 3;
        head->arrangementMatrix.m[12] = 40.0f;
        head->arrangementMatrix.m[13] = 1200.0f;
        return head;
    }

    static std::string Saved(ButtonHead& head)
    {
        RecordFile out("");
        EXPECT_TRUE(head.Save(out.file));
        return out.Written();
    }

    static bool Load(ButtonHead& head, const std::string& bytes, int version, int32_t start = 0, long* left = nullptr)
    {
        RecordFile in(bytes);
        std::vector<Fabric*> fabrics;
        const bool ok = head.Load(in.file, version, QString(), start, false, fabrics, 0, 0, 0, 0, false);
        if (left) {
            const long here = std::ftell(in.file);
            std::fseek(in.file, 0, SEEK_END);
            *left = std::ftell(in.file) - here;
        }
        return ok;
    }

    // The head record without its vertices and matrix (older files), keeping the vertex count.
    static std::string WithoutMesh(const std::string& bytes, size_t vertexCount)
    {
        return bytes.substr(0, bytes.size() - 12 * vertexCount - 64);
    }
};

TEST_F(ButtonHeadTest, HeadRecordRoundTripsStyleThreadLengthMeshAndMatrix)
{
    Pattern* piece = AddPiece();
    AddHeadStyle();
    ButtonHeadStyle* style = AddHeadStyle();
    ButtonHead* head = MakeHead(piece, style);
    editor.patterns.AddPattern(head, &editor);
    const std::string bytes = Saved(*head);
    // Style, a base record of one entry with an 10-character label, thread length, V, the
    // vertices and the matrix.
    EXPECT_EQ(bytes.size(), 4u + (4 + 10 + 1 + 1 + 4 + 4 + 121) + 4 + 4 + 3 * 12 + 64);
    EXPECT_EQ(ButtonHead::savedButtonHeads, std::vector<ButtonHead*> { head });

    ButtonHead read;
    long left = -1;
    ASSERT_TRUE(Load(read, bytes, kGarmentFileVersion, 0, &left));
    EXPECT_EQ(left, 0);
    EXPECT_EQ(read.GetStyle(), style);
    EXPECT_EQ(read.label, QStringLiteral("Top button"));
    EXPECT_FLOAT_EQ(read.threadLength, 2.5f);
    EXPECT_EQ(read.Mesh3D::vertexCount, 3u);
    ASSERT_EQ(read.Mesh3D::positions.size(), 3u);
    EXPECT_FLOAT_EQ(read.Mesh3D::positions[2].y, 1.0f);
    EXPECT_FLOAT_EQ(read.arrangementMatrix.m[13], 1200.0f);
    EXPECT_EQ(ButtonHead::loadedButtonHeads, std::vector<ButtonHead*> { &read });
    ASSERT_EQ(read.ButtonBase::points.size(), 1u);
    read.ResolveAfterLoad(kGarmentFileVersion);
    EXPECT_EQ(read.ButtonBase::points[0].point.pattern, piece);
    EXPECT_EQ(Saved(read), bytes);
    // The name follows the element id, not the file.
    EXPECT_EQ(read.name, QStringLiteral("ButtonHead_%1").arg(read.id));
}

TEST_F(ButtonHeadTest, OlderRecordsReadWhatTheirVersionStored)
{
    Pattern* piece = AddPiece();
    ButtonHeadStyle* style = AddHeadStyle();
    ButtonHead* head = MakeHead(piece, style);
    editor.patterns.AddPattern(head, &editor);
    const std::string bytes = Saved(*head);
    const std::string noMesh = WithoutMesh(bytes, 3);
    // Before 244 the record ends with the base record.
    const std::string noThread = noMesh.substr(0, noMesh.size() - 8);
    const struct
    {
        int version;
        std::string record;
        float thread;
        uint32_t vertices;
    } cases[] = {
        { 255, bytes, 2.5f, 3 },
        { 250, noMesh, 2.5f, 0 },
        { 245, noMesh, 2.5f, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        ButtonHead read;
        long left = -1;
        ASSERT_TRUE(Load(read, c.record, c.version, 0, &left));
        EXPECT_EQ(left, 0);
        EXPECT_FLOAT_EQ(read.threadLength, c.thread);
        EXPECT_EQ(read.Mesh3D::vertexCount, c.vertices);
        EXPECT_EQ(read.GetStyle(), style);
    }
    // Version 244 still has the thread length but its base record has no angle.
    std::string old = noThread;
    old.erase(4 + 4 + 10 + 2, 4);
    AppendF32(old, 7.0f);
    AppendU32(old, 0);
    ButtonHead read;
    long left = -1;
    ASSERT_TRUE(Load(read, old, 244, 0, &left));
    EXPECT_EQ(left, 0);
    EXPECT_FLOAT_EQ(read.threadLength, 7.0f);
    ButtonHead oldest;
    ASSERT_TRUE(Load(oldest, old.substr(0, old.size() - 8), 243, 0, &left));
    EXPECT_EQ(left, 0);
    EXPECT_FLOAT_EQ(oldest.threadLength, 0.0f);
}

TEST_F(ButtonHeadTest, ShortRecordFailsAndTheHeadStaysOutOfTheLoadedTable)
{
    Pattern* piece = AddPiece();
    ButtonHeadStyle* style = AddHeadStyle();
    ButtonHead* head = MakeHead(piece, style);
    editor.patterns.AddPattern(head, &editor);
    std::string bytes = Saved(*head);
    std::string hugeMesh = bytes;
    // V follows the base record and the thread length.
    const size_t vertexCountAt = 4 + (4 + 10 + 1 + 1 + 4 + 4 + 121) + 4;
    hugeMesh.replace(vertexCountAt, 4, std::string("\xff\xff\xff\x0f", 4));
    std::vector<std::string> cases { hugeMesh };
    for (size_t length = 0; length < bytes.size(); length += 9)
        cases.push_back(bytes.substr(0, length));
    for (const std::string& record : cases) {
        SCOPED_TRACE(record.size());
        ButtonHead read;
        read.threadLength = 9.0f;
        EXPECT_FALSE(Load(read, record, kGarmentFileVersion));
        EXPECT_FLOAT_EQ(read.threadLength, 9.0f);
        EXPECT_EQ(read.GetStyle(), nullptr);
        EXPECT_TRUE(read.ButtonBase::points.empty());
        EXPECT_TRUE(ButtonHead::loadedButtonHeads.empty());
    }
}

TEST_F(ButtonHeadTest, GarmentPatternListSavesAndLoadsAButtonSewnOnAPiece)
{
    Pattern* piece = AddPiece();
    piece->name = QStringLiteral("Front");
    ButtonHeadStyle* style = AddHeadStyle();
    ButtonHead* head = MakeHead(piece, style);
    editor.patterns.AddPattern(head, &editor);
    RecordFile out("");
    ASSERT_TRUE(editor.patterns.Save(out.file));
    const std::string bytes = out.Written();

    for (Pattern* pattern : editor.patterns)
        pattern->DetachFromParent();
    editor.patterns.clear();
    MessageSpy spy;
    RecordFile in(bytes);
    std::vector<Fabric*> fabrics;
    ASSERT_TRUE(
        editor.patterns.Load(in.file, kGarmentFileVersion, &editor, QString(), 0, 0, false, fabrics, 0, 0, 0, false));
    EXPECT_TRUE(spy.messages().isEmpty());
    ASSERT_EQ(editor.patterns.size(), 2u);
    EXPECT_EQ(editor.patterns[0]->name, QStringLiteral("Front"));
    auto* loaded = dynamic_cast<ButtonHead*>(editor.patterns[1]);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetStyle(), style);
    loaded->ResolveAfterLoad(kGarmentFileVersion);
    ASSERT_EQ(loaded->ButtonBase::points.size(), 1u);
    EXPECT_EQ(loaded->ButtonBase::points[0].point.pattern, editor.patterns[0]);
    EXPECT_TRUE(loaded->IsPlaced());
}

TEST_F(ButtonHeadTest, AHeadFollowsTheFullSelectionOfThePieceItIsSewnOn)
{
    const auto piece = [&] {
        auto* outlined = new Pattern(std::vector<Vector2> { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } });
        GiveSquareMesh(*outlined);
        editor.patterns.AddPattern(outlined, &editor);
        return outlined;
    };
    // Only one side of a mirrored pair is selected at a time.
    const auto selectOutline = [](Pattern* pattern, bool select) {
        for (Point* point : pattern->points)
            select ? point->Select() : point->Deselect();
        for (Line* line : pattern->lines)
            select ? line->Select() : line->Deselect();
    };
    Pattern* front = piece();
    Pattern* mirror = piece();
    front->SetSymmetricPair(mirror);
    ButtonHeadStyle* style = AddHeadStyle();
    ButtonHead* head = MakeHead(front, style);
    editor.patterns.AddPattern(head, &editor);
    EXPECT_FALSE(head->IsOnFullySelectedPattern(true));
    selectOutline(front, true);
    EXPECT_TRUE(head->IsOnFullySelectedPattern(false));
    selectOutline(front, false);
    selectOutline(mirror, true);
    EXPECT_FALSE(head->IsOnFullySelectedPattern(false));
    EXPECT_TRUE(head->IsOnFullySelectedPattern(true));

    // A button sewn on another button never follows a selection.
    ButtonHead* onButton = MakeHead(front, style);
    onButton->ButtonBase::points[0].point.pattern = head;
    editor.patterns.AddPattern(onButton, &editor);
    EXPECT_FALSE(onButton->IsOnFullySelectedPattern(true));
}

} // namespace
} // namespace Tessaly::Test
