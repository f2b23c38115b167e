#include "DXF/DXFLoader.h"
#include "DXF/GradeRuleTable.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace Tessaly {
namespace {

QString Fixture(const char* name)
{
    return QStringLiteral(TESSALYNE_DXF_FIXTURE_DIR "/") + name;
}

std::unique_ptr<DXFLoader> LoadFixture(const char* name, float scale = 1.0f)
{
    DXFLoadOptions options;
    options.path = Fixture(name);
    options.scale = scale;
    return LoadGarmentDXF(options, false);
}

const DXFPiece* FindPiece(const DXFLoader& loader, const QString& name)
{
    for (const DXFPiece& piece : loader.pieces)
        if (piece.name == name)
            return &piece;
    return nullptr;
}

TEST(DXFLoader, PatternProgramFileBecomesItsPieces)
{
    auto loader = LoadFixture("pattern_program.dxf");
    ASSERT_TRUE(loader);
    loader->ApplySizes(nullptr);
    loader->FinalizePieces();
    ASSERT_EQ(loader->pieces.size(), 3u);
    EXPECT_FALSE(loader->ownFile);
    EXPECT_EQ(loader->sampleSize, QStringLiteral("M"));
    EXPECT_TRUE(loader->UsesInsertPositions());

    const DXFPiece* front = FindPiece(*loader, QStringLiteral("Front"));
    ASSERT_TRUE(front);
    const DXFBlock& block = front->blocks.front();
    EXPECT_EQ(block.sizeName, QStringLiteral("M"));
    EXPECT_EQ(block.quantity, 2);
    EXPECT_EQ(block.category.trimmed(), QStringLiteral("Body"));
    EXPECT_TRUE(block.outline.valid);
    EXPECT_EQ(block.outline.layer, 1);
    const std::vector<int32_t> kinds { 0, 0, 0, 2, 2, 0, 0 };
    EXPECT_EQ(block.outline.kinds, kinds) << "the layer-3 points are the curve points of the outline";
    ASSERT_EQ(block.notches.size(), 2u) << "a notch POINT and a notch LINE";
    EXPECT_FLOAT_EQ(block.notches[0].angle, 90.0f);
    EXPECT_FLOAT_EQ(block.notches[1].position.x, 0.0f) << "the line's end on the outline";
    EXPECT_FLOAT_EQ(block.notches[1].position.y, 150.0f);
    EXPECT_FLOAT_EQ(block.grainAngle, 0.0f);
    ASSERT_EQ(block.drillHoles.size(), 1u);
    // The sew line, the internal line and the cut-out.
    ASSERT_EQ(block.internalLines.size(), 3u);
    EXPECT_EQ(block.internalLines[0].layer, 14);
    EXPECT_EQ(block.internalLines[1].layer, 8);
    EXPECT_FALSE(block.internalLines[1].closed);
    EXPECT_EQ(block.internalLines[2].layer, 11);
    EXPECT_TRUE(block.internalLines[2].closed);

    const DXFPiece* back = FindPiece(*loader, QStringLiteral("Back"));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->blocks.front().outline.valid) << "two open halves join into one outline";
    EXPECT_EQ(back->blocks.front().outline.points.size(), 4u);
    EXPECT_FLOAT_EQ(back->blocks.front().insertPosition.x, 300.0f);

    const DXFPiece* sleeve = FindPiece(*loader, QString::fromUtf8("\xc3\x84rmel"));
    ASSERT_TRUE(sleeve) << "the name is decoded by the drawing's code page";
    EXPECT_TRUE(sleeve->blocks.front().outline.valid);
    EXPECT_EQ(sleeve->blocks.front().outline.points.size(), 4u);
}

TEST(DXFLoader, RuleFileGradesTheLabelledPoints)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char* name : { "graded.dxf", "graded.RUL" })
        ASSERT_TRUE(QFile::copy(Fixture(name), folder.filePath(QString::fromLatin1(name))));
    DXFLoadOptions options;
    options.path = folder.filePath(QStringLiteral("graded.dxf"));
    options.scale = 10.0f;
    auto loader = LoadGarmentDXF(options, false);
    ASSERT_TRUE(loader);
    const QString rul = FindRulFile(options.path, loader->gradeRuleTableName);
    ASSERT_FALSE(rul.isEmpty()) << "the rule file is found whatever the case of its extension";
    GradeRuleTable table;
    ASSERT_TRUE(ReadRulFile(table, rul));
    EXPECT_EQ(table.Sizes(), QStringList({ "S", "M", "L" }));
    EXPECT_EQ(table.SampleSizeIndex(), 1);
    ASSERT_EQ(table.rules.size(), 4u);
    EXPECT_FLOAT_EQ(table.FindRule(4)->Delta("L").y, -1.0f) << "a rule spread over several lines";
    loader->ApplySizes(&table);
    loader->FinalizePieces();
    ASSERT_EQ(loader->pieces.size(), 1u);
    const DXFPolyline& outline = loader->pieces[0].blocks[0].outline;
    ASSERT_EQ(outline.points.size(), 4u);
    ASSERT_EQ(outline.gradedPositions.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        ASSERT_EQ(outline.gradedPositions[i].size(), 3u) << i;
    // Rule 1 on the corner (0, 0): S is (-2, -1), scaled like the drawing.
    EXPECT_FLOAT_EQ(outline.gradedPositions[0][0].x, -20.0f);
    EXPECT_FLOAT_EQ(outline.gradedPositions[0][0].y, -10.0f);
    EXPECT_FLOAT_EQ(outline.gradedPositions[0][1].x, 0.0f);
}

TEST(DXFLoader, RuleNamesFromTheDrawingStayInItsFolder)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile rule(folder.filePath(QStringLiteral("rules.rul")));
    ASSERT_TRUE(rule.open(QIODevice::WriteOnly));
    rule.close();
    const QString dxf = folder.filePath(QStringLiteral("sub/piece.dxf"));
    EXPECT_TRUE(FindRulFile(dxf, QStringLiteral("../rules")).isEmpty());
    EXPECT_TRUE(FindRulFile(dxf, folder.filePath(QStringLiteral("rules"))).isEmpty());
    EXPECT_EQ(FindRulFile(folder.filePath(QStringLiteral("piece.dxf")), QStringLiteral("rules")),
              folder.filePath(QStringLiteral("rules.rul")));
}

TEST(DXFLoader, InchFileScalesToMillimetres)
{
    auto loader = LoadFixture("inch.dxf", DXFLoader::ScaleForLengthUnit(2));
    ASSERT_TRUE(loader);
    loader->ApplySizes(nullptr);
    loader->FinalizePieces();
    ASSERT_EQ(loader->pieces.size(), 1u);
    const DXFBlock& block = loader->pieces[0].blocks[0];
    EXPECT_EQ(block.outline.layer, 1) << "vertices without a layer keep the polyline's";
    Vector2 low, high;
    DXFPolylineBounds(block.outline.points, low, high);
    EXPECT_NEAR(high.x - low.x, 254.0f, 1e-3f);
    EXPECT_NEAR(high.y - low.y, 63.5f, 1e-3f);
    EXPECT_FLOAT_EQ(DXFLoader::ScaleForLengthUnit(0), 1000.0f) << "a metre is 1000 mm";
}

TEST(DXFLoader, KeyTexts)
{
    DXFLoadOptions options;
    DXFLoader loader(options);
    struct Case
    {
        const char* text;
        const char* pieceName;
        const char* sizeName;
        int quantity;
        size_t annotations;
        size_t labels;
    };
    const Case cases[] = {
        { "Piece Name: Front", "Front", "", 0, 0, 0 },
        { "SIZE: 10", "", "10", 0, 0, 0 },
        { "SAMPLE SIZE: 12", "", "", 0, 0, 0 },
        { "Quantity: 3", "", "", 3, 0, 0 },
        { "ANNOTATION: Cut 2 : lined", "", "", 0, 1, 0 },
        { "#12", "", "", 0, 0, 1 },
        { "1#2", "", "", 0, 0, 0 },
        { "A: #12", "", "", 0, 0, 0 },
    };
    for (const Case& c : cases) {
        DXFBlock block;
        DXFEntityRecord record;
        record.header.kind = DXFKindText;
        record.data.text = c.text;
        DXFDrawing drawing;
        drawing.blocks.push_back({});
        drawing.blocks[0].id = 16;
        drawing.blocks[0].name = "B";
        drawing.blocks[0].entities.records.push_back(record);
        DXFLoader one(options);
        *one.drawing = drawing;
        one.Load();
        ASSERT_EQ(one.pieces.size(), 1u) << c.text;
        const DXFBlock& read = one.pieces[0].blocks[0];
        EXPECT_EQ(read.pieceName, QString::fromLatin1(c.pieceName)) << c.text;
        EXPECT_EQ(read.sizeName, QString::fromLatin1(c.sizeName)) << c.text;
        EXPECT_EQ(read.quantity, c.quantity) << c.text;
        EXPECT_EQ(read.annotations.size(), c.annotations) << c.text;
        EXPECT_EQ(read.gradeLabels.size(), c.labels) << c.text;
        if (c.annotations)
            EXPECT_EQ(read.annotations[0].text, QStringLiteral(" Cut 2 "));
    }
}

TEST(DXFRecords, PiecesJoinBlocksBySizeIgnoringCase)
{
    DXFPiece piece;
    DXFBlock m;
    m.pieceName = QStringLiteral("Back");
    m.sizeName = QStringLiteral("M");
    piece.AddBlock(m);
    DXFBlock m2 = m;
    m2.sizeName = QStringLiteral("m");
    EXPECT_FALSE(piece.AcceptsBlock(m2));
    DXFBlock none = m;
    none.sizeName.clear();
    EXPECT_TRUE(piece.AcceptsBlock(none));
    EXPECT_FALSE(piece.BlocksCorrespond()) << "no sample size yet";
}

TEST(DXFRecords, SegmentListsOfASquareAndACircle)
{
    DXFBlock block;
    block.outline = MakeDXFPolyline({ { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } }, true, 1, 2);
    block.circles.push_back({ { 50, 50 }, 4.9f });
    block.CollectInternalLines(false);
    ASSERT_EQ(block.internalLines.size(), 1u);
    EXPECT_EQ(block.internalLines[0].points.size(), 12u);
    std::vector<std::vector<DXFSegment>> lists;
    block.BuildSegmentLists(lists);
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[0].size(), 4u);
    EXPECT_EQ(lists[0].back().id, 4);
    ASSERT_EQ(lists[1].size(), 4u);
    for (const DXFSegment& segment : lists[1])
        EXPECT_EQ(segment.curvePoints.size(), 2u);
    EXPECT_EQ(lists[1].front().id, 5) << "ids run on over the sources";
}

TEST(DXFRecords, ReductionKeepsGradedSizesInStep)
{
    DXFPiece piece;
    for (float grow : { -5.0f, 0.0f, 5.0f }) {
        DXFBlock block;
        block.pieceName = QStringLiteral("P");
        std::vector<Vector2> points;
        // One edge digitised densely.
        for (int i = 0; i < 50; ++i)
            points.push_back({ i * 0.2f, 0.0f });
        points.push_back({ 100 + grow, 0 });
        points.push_back({ 100 + grow, 50 + grow });
        points.push_back({ 0, 50 + grow });
        block.outline = MakeDXFPolyline(points, true, 1, 2);
        block.outline.valid = true;
        piece.AddBlock(block);
    }
    piece.sampleIndex = 1;
    piece.graded = piece.BlocksCorrespond();
    ASSERT_TRUE(piece.graded);
    piece.Finalize();
    const size_t count = piece.blocks[1].outline.points.size();
    EXPECT_LE(count, 21u) << "the 50 dense points keep one per 0.55";
    for (const DXFBlock& block : piece.blocks) {
        EXPECT_EQ(block.outline.points.size(), count);
        EXPECT_EQ(block.outline.kinds, piece.blocks[1].outline.kinds);
        EXPECT_TRUE(block.outline.valid);
    }
    for (size_t i = 1; i < count; ++i)
        EXPECT_GE(std::fabs(piece.blocks[1].outline.points[i].x - piece.blocks[1].outline.points[i - 1].x)
                      + std::fabs(piece.blocks[1].outline.points[i].y - piece.blocks[1].outline.points[i - 1].y),
                  0.55f);
}

TEST(DXFRecords, SpikeIsTakenOutOfTheOutline)
{
    // A V notch drawn into the bottom edge: B (40, 0), tip (50, -10), back at (40.05, 0).
    std::vector<Vector2> points { { 0, 0 }, { 40, 0 }, { 50, -10 }, { 40.05f, 0 }, { 100, 0 }, { 100, 50 }, { 0, 50 } };
    std::vector<int32_t> kinds(points.size(), 0);
    DXFMask mask;
    const auto spikes = DXFPiece::ExtractSpikes(points, kinds, mask);
    EXPECT_TRUE(mask[2]);
    EXPECT_TRUE(mask[3]);
    EXPECT_FALSE(mask[1]);
    EXPECT_FALSE(mask[4]);
    ASSERT_EQ(spikes.size(), 1u);
    EXPECT_EQ(spikes[0].points.size(), 2u);
}

} // namespace
} // namespace Tessaly
