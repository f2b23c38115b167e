#include "DXF/DXFLoader.h"
#include "PatternEditor/DummyShape2D.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/Point.h"
#include "Support/MeshInputBuilder.h"
#include "Support/MessageSpy.h"
#include "Support/PatternFixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace Tessaly {
namespace {

class PatternDXFTest : public Test::PatternFixture
{
protected:
    void TearDown() override
    {
        for (Pattern* piece : editor.patterns)
            piece->DetachFromParent();
        editor.patterns.clear();
        PatternFixture::TearDown();
    }

    bool Import(const QString& path, bool autoTrace = false, float scale = 1.0f)
    {
        DXFLoadOptions options;
        options.path = path;
        options.autoTrace = autoTrace;
        options.scale = scale;
        loader = LoadGarmentDXF(options, false);
        if (!loader)
            return false;
        return editor.patterns.ImportDxf(&editor, *loader, uint32_t(editor.patterns.size()), false);
    }

    Pattern* Find(const QString& name)
    {
        for (Pattern* piece : editor.patterns)
            if (piece->GetName() == name)
                return piece;
        return nullptr;
    }

    static size_t CountNotches(const Pattern& piece)
    {
        size_t count = 0;
        for (const Line* line : piece.lines)
            count += line->notches.size();
        return count;
    }

    static size_t CountDummies(const Pattern& piece, int32_t kind)
    {
        size_t count = 0;
        for (const DummyShape2D* dummy : piece.dummyShapes)
            count += dummy->dummyKind == kind;
        return count;
    }

    static QString Fixture(const char* name) { return QStringLiteral(TESSALYNE_DXF_FIXTURE_DIR "/") + name; }

    ::Tessaly::Test::MessageSpy spy;
    PatternEditor editor;
    std::unique_ptr<DXFLoader> loader;
};

TEST_F(PatternDXFTest, PatternProgramFileBecomesClosedMeshedPieces)
{
    ASSERT_TRUE(Import(Fixture("pattern_program.dxf")));
    EXPECT_TRUE(spy.messages().isEmpty());
    ASSERT_EQ(editor.patterns.size(), 3u);
    Pattern* front = Find(QStringLiteral("Front"));
    ASSERT_TRUE(front);
    EXPECT_EQ(front->quantity, 2);
    EXPECT_EQ(front->lines.size(), 5u) << "five corners; the two curve points make one line a curve";
    EXPECT_EQ(front->lines.front()->startPoint, front->lines.back()->endPoint) << "closed";
    EXPECT_EQ(CountNotches(*front), 2u);
    EXPECT_EQ(CountDummies(*front, DummyShape2D::Marker), 1u);
    for (const DummyShape2D* dummy : front->dummyShapes)
        if (dummy->dummyKind == DummyShape2D::Marker) {
            size_t count = dummy->points.size();
            for (const Line* line : dummy->lines)
                count += line->curvePoints.size();
            EXPECT_EQ(count, 16u) << "a drill hole is a 16-point circle";
        }
    // Another program's file: its contours are kept as base lines.
    EXPECT_EQ(CountDummies(*front, DummyShape2D::BaseLine), 3u);
    EXPECT_TRUE(front->internalShapes.empty());
    EXPECT_FLOAT_EQ(front->GetGrainDirection(), 0.0f);
    front->UpdateBoundingBox(true);
    EXPECT_NEAR(front->boundingRectangle.minX, 0.0f, 1e-3f);
    EXPECT_NEAR(front->boundingRectangle.maxY, 300.0f, 1e-3f);
    Pattern* back = Find(QStringLiteral("Back"));
    ASSERT_TRUE(back);
    back->UpdateBoundingBox(true);
    EXPECT_NEAR(back->boundingRectangle.minX, 300.0f, 1e-3f) << "placed at its INSERT";
    EXPECT_TRUE(Find(QString::fromUtf8("\xc3\x84rmel")));
    EXPECT_TRUE(front->GetTag().key == Fixture("pattern_program.dxf"));

    front->MeshResolution = 20.0f;
    ::Tessaly::Test::PrepareForMeshing(*front);
    front->GenerateMesh(false, false);
    EXPECT_GT(front->Mesh2D::triangleCount, 0u);
}

TEST_F(PatternDXFTest, AutoTraceMakesInternalShapesAndHoles)
{
    ASSERT_TRUE(Import(Fixture("pattern_program.dxf"), true));
    Pattern* front = Find(QStringLiteral("Front"));
    ASSERT_TRUE(front);
    ASSERT_EQ(front->internalShapes.size(), 3u);
    size_t holes = 0;
    for (const Shape2D* shape : front->internalShapes)
        holes += shape->isHole;
    EXPECT_EQ(holes, 1u);
    // The internal line lies where the file drew it.
    const Shape2D* line = front->internalShapes[1];
    const Vector2 start = TransformPoint2D(line->GetWorldMatrix(), line->points.front()->position);
    EXPECT_NEAR(start.x, 50.0f, 1e-3f);
    EXPECT_NEAR(start.y, 100.0f, 1e-3f);
}

TEST_F(PatternDXFTest, RuleFileGivesTheSizes)
{
    QTemporaryDir folder;
    for (const char* name : { "graded.dxf", "graded.RUL" })
        ASSERT_TRUE(QFile::copy(Fixture(name), folder.filePath(QString::fromLatin1(name))));
    ASSERT_TRUE(Import(folder.filePath(QStringLiteral("graded.dxf"))));
    EXPECT_EQ(editor.patterns.sizeNames, (std::vector<QString> { "S", "M", "L" }));
    EXPECT_EQ(editor.patterns.currentSizeIndex, 1);
    ASSERT_EQ(editor.patterns.size(), 1u);
    Pattern* yoke = editor.patterns[0];
    ASSERT_EQ(yoke->points.size(), 4u);
    for (const Point* point : yoke->points)
        EXPECT_EQ(point->sizePositions.size(), 3u);
}

TEST_F(PatternDXFTest, HugeDrawingIsRefused)
{
    ASSERT_FALSE(Import(Fixture("pattern_program.dxf"), false, 100.0f));
    EXPECT_TRUE(editor.patterns.empty());
    ASSERT_EQ(spy.messages().size(), 1);
    EXPECT_EQ(spy.messages()[0].text,
              QStringLiteral("The pattern size is extremely large. Please check the units of the patterns."));
}

TEST_F(PatternDXFTest, InchFileImportsInMillimetres)
{
    ASSERT_TRUE(Import(Fixture("inch.dxf"), false, DXFLoader::ScaleForLengthUnit(2)));
    ASSERT_EQ(editor.patterns.size(), 1u);
    Pattern* cuff = editor.patterns[0];
    cuff->UpdateBoundingBox(true);
    EXPECT_NEAR(cuff->boundingRectangle.maxX - cuff->boundingRectangle.minX, 254.0f, 1e-2f);
}

TEST_F(PatternDXFTest, RefreshMovesOutlinesInPlaceAndAddsNewPieces)
{
    const QString path = Fixture("pattern_program.dxf");
    ASSERT_TRUE(Import(path));
    Pattern* back = Find(QStringLiteral("Back"));
    ASSERT_TRUE(back);
    back->UpdateBoundingBox(true);
    const Vector2 centre = back->GetBoundingBoxCenter();

    QFile original(path);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    QByteArray bytes = original.readAll();
    bytes.replace("180.0", "200.0");
    bytes.replace("Piece name: \xc4rmel", "Piece name: Cuff");
    QTemporaryDir folder;
    const QString changedPath = folder.filePath(QStringLiteral("changed.dxf"));
    QFile changed(changedPath);
    ASSERT_TRUE(changed.open(QIODevice::WriteOnly));
    changed.write(bytes);
    changed.close();

    DXFLoadOptions options;
    options.path = changedPath;
    auto refreshed = LoadGarmentDXF(options, false);
    ASSERT_TRUE(refreshed);
    std::vector<Pattern*> added;
    std::vector<Pattern*> seen;
    editor.patterns.RefreshFromDxf(&editor, *refreshed, changedPath, added,
                                   [&](Pattern* piece) { seen.push_back(piece); });
    ASSERT_EQ(added.size(), 1u) << "the renamed piece is new";
    EXPECT_EQ(added[0]->GetName(), QStringLiteral("Cuff"));
    EXPECT_EQ(editor.patterns.size(), 4u);
    EXPECT_EQ(seen.size(), 2u) << "Front and Back are updated in place";
    back->UpdateBoundingBox(true);
    EXPECT_NEAR(back->boundingRectangle.maxX - back->boundingRectangle.minX, 200.0f, 1e-3f);
    EXPECT_NEAR(back->boundingRectangle.maxY - back->boundingRectangle.minY, 200.0f + 80.0f, 1e-3f);
    EXPECT_NEAR(back->GetBoundingBoxCenter().x, centre.x, 1e-3f) << "the piece stays where it was";
    EXPECT_NEAR(back->GetBoundingBoxCenter().y, centre.y, 1e-3f);
    Pattern* front = Find(QStringLiteral("Front"));
    ASSERT_TRUE(front);
    EXPECT_EQ(CountNotches(*front), 2u);
}

} // namespace
} // namespace Tessaly
